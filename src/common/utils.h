#pragma once

// Free functions every window and the gateway use: strings, fixed-decimal formatting, amounts in capitals,
// the three message boxes and the one-line input box (shown by the widgets library), the error log, settings-file
// keys and folder operations.

#include <QString>
#include <QStringList>
#include <functional>

class FixedDecimal;
class QWidget;

// Empty text gives no element, a trailing separator adds none, an empty separator never splits.
QStringList SplitStr(const QString &text, const QString &sep);
QString RepeatStr(const QString &text, int count);

// "0." + N zeros, halves away from zero, no separators; N = 0 writes no decimal point. The value is first
// taken to its 15 significant digits, so 1.005 (stored as 1.00499999...) gives "1.01" as typed. Negative
// values that round to zero print without a sign; NaN and infinities print as 0. Where the places asked for
// reach beyond those 15 digits, every digit the double holds is used (922337203685.4775 with 4 decimals stays
// 922337203685.4775).
QString FormatXiaoSu(int decimals, double value);
// The same pattern for an exact amount: formats the exact value, never through a double.
QString FormatXiaoSu(int decimals, FixedDecimal value);
// 金额大写: the amount in Chinese capitals, "零元整" for 0 and for amounts below half a fen.
QString JinEDaXie(double amount);
QString JinEDaXie(FixedDecimal amount);
// 数字大写: one capital numeral for 0..9 (sign ignored); empty text outside that range.
QString SuZiDaXie(int digit);

// Text a name may consist of: no control characters (tabs and line breaks included), no replacement
// character (what undecodable bytes become) and no half of a surrogate pair.
bool IsPrintableText(const QString &text);

// SQL text literal: single quotes doubled, enclosed in single quotes.
QString QuotedStr(const QString &text);
// A list of SQL literals for "in (...)": quoted literals joined by "," pass as they are (the category pickers
// build them so); anything else becomes one quoted literal, so that no text reaches a statement unquoted.
QString QuotedCodeList(const QString &list);

// Message boxes. While a message handler is installed (tests, the command-line companion) every box goes
// to it instead of the screen; `AskYesNo` then takes the handler's answer.
enum class MessageKind
{
    Info,
    Question,
    Error
};
using MessageHandler = std::function<bool(MessageKind kind, const QString &caption, const QString &text)>;
void SetMessageHandler(MessageHandler handler); // empty handler: back to real boxes
void ShowTiShi(const QString &text);
bool AskYesNo(const QString &text);
// A box with a caption of the caller's own (the few boxes that are not one of the standard ones).
void ShowMessageBox(MessageKind kind, const QString &caption, const QString &text);
// Like WriteLog, lets the log's std::runtime_error pass to the caller (after the box was shown).
void ShowErrorAndLog(const QString &message, const QString &detail, const QString &logFile, qint64 errorNo);

// The newest entry on top of the first 100 lines of the old log. Written as UTF-8 with a byte-order mark,
// except that a log already in GBK or UTF-8 without the mark stays so (unless the entry needs characters
// GBK lacks). Throws std::runtime_error with the file error when the log cannot be read or written.
void WriteLog(const QString &detail, const QString &logFile, qint64 errorNo);

// Returns true when confirmed; `text` then holds the edited text, else it is left unchanged.
// passwordChar 0 means plain echo; maxLength 0 means unlimited. Goes through the input handler when set;
// a confirmed answer is then cut to maxLength, as the box would have refused the rest.
bool InputText(const QString &prompt, QString &text, QChar passwordChar = QChar(), int maxLength = 0);
using InputHandler = std::function<bool(const QString &prompt, QString &text)>;
void SetInputHandler(InputHandler handler);

// How a box or the input box reaches the screen when no handler is installed. The widgets library installs
// them (see widgets/messageboxes.h); without them the text goes to standard error and questions are answered no.
struct ScreenPresenters
{
    bool (*box)(MessageKind kind, const QString &caption, const QString &text) = nullptr;
    bool (*input)(const QString &prompt, QString &text, QChar passwordChar, int maxLength) = nullptr;
};
void SetScreenPresenters(ScreenPresenters presenters);

QString IniReadStr(const QString &key, const QString &section, const QString &file, const QString &def);
int IniReadInt(const QString &key, const QString &section, const QString &file, int def);
bool IniReadBool(const QString &key, const QString &section, const QString &file, bool def);
QStringList IniReadStrList(const QString &key, const QString &section, const QString &file, const QStringList &def);
bool IniWriteStr(const QString &key, const QString &section, const QString &value, const QString &file);
bool IniWriteInt(const QString &key, const QString &section, int value, const QString &file);
bool IniWriteBool(const QString &key, const QString &section, bool value, const QString &file);

// Throws std::runtime_error("文件夹删除失败！") on failure. A folder that does not exist counts as deleted;
// a symbolic link is removed itself, never what it points to; an empty path or the root is refused.
void DelFolder(QWidget *owner, const QString &folder);
// Appends folder + "/" + name for every immediate sub-folder (hidden ones too), in name order.
void GetSubFolders(const QString &folder, QStringList &list);
// Copies a folder with its contents (creating the target). False on any failure.
bool CopyFolder(const QString &from, const QString &to);

inline QString IifStr(bool c, const QString &a, const QString &b)
{
    return c ? a : b;
}
inline int IifInt(bool c, int a, int b)
{
    return c ? a : b;
}
inline qint64 IifInt64(bool c, qint64 a, qint64 b)
{
    return c ? a : b;
}

// Pins the process to the system time zone file when TZ is not set. Without TZ the C library looks at
// /etc/localtime again for every local time it converts, which made reading 100,000 timestamps four times
// slower. The program's entry points call it once, before any other work.
void PinLocalTimeZone();
