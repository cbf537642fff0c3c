#pragma once

// Free functions every window and the gateway use: strings, fixed-decimal formatting, amounts in capitals,
// the three message boxes, the one-line input box, the error log, settings-file keys and folder operations.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

QStringList SplitStr(const QString &text, const QString &sep);
QString RepeatStr(const QString &text, int count);

void TrimFormTexts(QWidget *form);
void ClearFormTexts(QWidget *form);
void SetFormReadOnly(QWidget *form);

// "0." + N zeros, halves away from zero, no separators; N = 0 writes no decimal point.
QString FormatXiaoSu(int decimals, double value);
QString JinEDaXie(double amount);
QString SuZiDaXie(int digit);

// SQL text literal: single quotes doubled, enclosed in single quotes.
QString QuotedStr(const QString &text);

// Message boxes. While a message handler is installed (tests, the command-line companion) every box goes
// to it instead of the screen; `AskYesNo` then takes the handler's answer.
enum class MessageKind { Info, Question, Error };
using MessageHandler = std::function<bool(MessageKind kind, const QString &caption, const QString &text)>;
void SetMessageHandler(MessageHandler handler); // empty handler: back to real boxes
void ShowTiShi(const QString &text);
bool AskYesNo(const QString &text);
void ShowErrorAndLog(const QString &message, const QString &detail, const QString &logFile, qint64 errorNo);

// Throws std::runtime_error with the file error when the log cannot be read or written.
void WriteLog(const QString &detail, const QString &logFile, qint64 errorNo);

// Returns true when confirmed; `text` then holds the edited text, else it is left unchanged.
// passwordChar 0 means plain echo; maxLength 0 means unlimited. Goes through the input handler when set.
bool InputText(const QString &prompt, QString &text, QChar passwordChar = QChar(), int maxLength = 0);
using InputHandler = std::function<bool(const QString &prompt, QString &text)>;
void SetInputHandler(InputHandler handler);

QString IniReadStr(const QString &key, const QString &section, const QString &file, const QString &def);
int IniReadInt(const QString &key, const QString &section, const QString &file, int def);
bool IniReadBool(const QString &key, const QString &section, const QString &file, bool def);
QStringList IniReadStrList(const QString &key, const QString &section, const QString &file, const QStringList &def);
bool IniWriteStr(const QString &key, const QString &section, const QString &value, const QString &file);
bool IniWriteInt(const QString &key, const QString &section, int value, const QString &file);
bool IniWriteBool(const QString &key, const QString &section, bool value, const QString &file);

// Throws std::runtime_error("文件夹删除失败！") on failure.
void DelFolder(QWidget *owner, const QString &folder);
void GetSubFolders(const QString &folder, QStringList &list);
// Copies a folder with its contents (creating the target). False on any failure.
bool CopyFolder(const QString &from, const QString &to);

inline QString IifStr(bool c, const QString &a, const QString &b) { return c ? a : b; }
inline int IifInt(bool c, int a, int b) { return c ? a : b; }
inline qint64 IifInt64(bool c, qint64 a, qint64 b) { return c ? a : b; }
