/*
 * Helpers that turn values into display text, SQL literals and log entries, and that read settings
 * and handle folders. Both forms of JinEDaXie reduce the amount to whole fen and share
 * capitalsOfFen, while the floating-point FormatXiaoSu rounds on decimal digits held as text.
 * WriteLog relies on TextFile to keep the encoding of an existing log. The settings functions
 * build an IniFile per call, so nothing is cached here. Failures are reported in two ways:
 * WriteLog and DelFolder throw, whereas CopyFolder and the settings writers return false.
 */
#include "utils.h"

#include "fixeddecimal.h"
#include "inifile.h"
#include "textfile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

QStringList SplitStr(const QString &text, const QString &sep)
{
    if (text.isEmpty())
        return {};
    if (sep.isEmpty() || !text.contains(sep))
        return {text};
    QStringList out;
    QStringView rest(text);
    // Empty elements in the middle are kept, but the loop ends once nothing is left after a
    // separator: "a,,b," gives "a", "" and "b", and "," alone gives one empty element.
    while (!rest.isEmpty()) {
        const qsizetype at = rest.indexOf(sep);
        if (at < 0) {
            out.append(rest.toString());
            break;
        }
        out.append(rest.left(at).toString());
        rest = rest.mid(at + sep.size());
    }
    return out;
}

QString RepeatStr(const QString &text, int count)
{
    return count > 0 ? text.repeated(count) : QString();
}

QString FormatXiaoSu(int decimals, double value)
{
    decimals = std::max(decimals, 0);
    if (!std::isfinite(value))
        value = 0;
    // The double's 15 significant digits are what the user sees of it: 1.005 is 1.00499999999999989...,
    // and rounding that exact binary value would give 1.00 where everybody expects 1.01.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    {
        // When the places asked for reach beyond those 15 digits (922337203685.4775 with 4 decimals), the
        // shortest text that reads back as the same double is used instead: it holds every digit the double
        // holds, where the 15 digits would already have rounded away a digit that is shown.
        const std::string_view first(buf, res.ptr - buf);
        int exp15 = 0;
        const size_t at = first.find('e');
        // from_chars does not accept a leading plus sign, which to_chars writes for exponents that
        // are not negative, so it is stepped over.
        std::from_chars(first.data() + at + 1 + (first[at + 1] == '+' ? 1 : 0), first.data() + first.size(), exp15);
        // exp15 + 1 is the number of digits before the point. For 922337203685.4775 that is 12,
        // and with 4 decimals 16 digits are needed. The second conversion overwrites `buf`, so
        // `first` is not valid after it.
        if (exp15 + 1 + decimals > 15)
            res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    }
    const std::string_view sci(buf, res.ptr - buf);
    const bool negative = sci.front() == '-';
    const std::string_view body = negative ? sci.substr(1) : sci;
    const size_t e = body.find('e');
    QByteArray digits;
    for (char c : body.substr(0, e))
        if (c != '.')
            digits.append(c);
    int exponent = 0;
    std::from_chars(body.data() + e + 1 + (body[e + 1] == '+' ? 1 : 0), body.data() + body.size(), exponent);

    const qsizetype pointPos = exponent + 1; // digits in front of the decimal point
    QByteArray intPart, frac;
    // The value is below 1: 0.00123 has exponent -3, so pointPos is -2 and two zeros go in front
    // of the digits "123".
    if (pointPos <= 0) {
        intPart = "0";
        frac = QByteArray(-pointPos, '0') + digits;
    } else if (pointPos >= digits.size()) {
        intPart = digits + QByteArray(pointPos - digits.size(), '0');
    } else {
        intPart = digits.left(pointPos);
        frac = digits.mid(pointPos);
    }
    // The fraction is padded to one digit more than is shown, so that the rounding digit read
    // below exists even for whole numbers.
    if (frac.size() < decimals + 1)
        frac.append(QByteArray(decimals + 1 - frac.size(), '0'));

    QByteArray all = intPart + frac.left(decimals);
    qsizetype intLen = intPart.size();
    if (frac[decimals] >= '5') {
        qsizetype i = all.size() - 1;
        // The carry runs left through nines across the decimal point. 9.996 with 2 decimals starts
        // as "999", turns into "000" and gets a 1 in front, so the integer part grows to two
        // digits: "10.00".
        while (i >= 0 && all[i] == '9')
            all[i--] = '0';
        if (i >= 0) {
            ++all[i];
        } else {
            all.prepend('1');
            ++intLen;
        }
    }
    qsizetype lead = 0;
    while (lead < intLen - 1 && all[lead] == '0')
        ++lead;
    QString out = QString::fromLatin1(all.mid(lead, intLen - lead));
    if (decimals > 0)
        out += u'.' + QString::fromLatin1(all.mid(intLen));
    // The sign is decided on the rounded digits, so -0.004 with 2 decimals prints as "0.00".
    const bool nonZero = std::any_of(all.begin(), all.end(), [](char c) { return c != '0'; });
    if (negative && nonZero)
        out.prepend(u'-');
    return out;
}

QString FormatXiaoSu(int decimals, FixedDecimal value)
{
    return value.toString(decimals);
}

namespace {

// The capitals of an amount given as its decimal digits in fen.
QString capitalsOfFen(bool negative, const QByteArray &fen)
{
    const qsizetype len = fen.size();
    // Positions count from the right: 0 is fen, 1 jiao, 2 yuan, 6 ten thousand yuan. Positions
    // beyond the left end read as 0, so the range checks need no length test.
    const auto digit = [&](qsizetype k) { return k < len ? fen[len - 1 - k] - '0' : 0; };
    const auto zeros = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k)
            if (digit(k) != 0)
                return false;
        return true;
    };
    if (zeros(0, len))
        return QStringLiteral("零元整");

    static const QString numerals[] = {u"零"_s, u"壹"_s, u"贰"_s, u"叁"_s, u"肆"_s,
                                       u"伍"_s, u"陆"_s, u"柒"_s, u"捌"_s, u"玖"_s};
    // "T mod 10^m = 0" of the yuan amount: the m digits above the fen and jiao are zero.
    const auto yuanEndsInZeros = [&](int m) { return zeros(2, 2 + m); };
    // 元 normally comes with the yuan digit. When that digit is zero, the first non-zero digit
    // above it has to bring 元 along: in 10.05 the ten adds it, giving 壹拾元零伍分整.
    const auto yuanUnit = [&](int m, QString &r) {
        if (yuanEndsInZeros(m))
            r.prepend(u"元"_s);
    };

    // True while another 零 would be superfluous: a run of zeros is written once, and zeros at the
    // very end are not written at all.
    bool zeroFlag = digit(0) == 0;
    QString r;
    // The text grows from the lowest digit to the left, so a unit is prepended before its numeral.
    // 1050 yuan is "105000": the 5 gives 伍拾元, the zero above it 零, the 1 壹仟, together 壹仟零伍拾元整.
    for (qsizetype k = 0; k < len; ++k) {
        const int d = digit(k);
        if (d != 0) {
            switch (k) {
            case 0:
                r.prepend(u"分"_s);
                break;
            case 1:
                r.prepend(u"角"_s);
                break;
            case 2:
                r.prepend(u"元"_s);
                break;
            case 3:
                yuanUnit(1, r);
                r.prepend(u"拾"_s);
                break;
            case 4:
                yuanUnit(2, r);
                r.prepend(u"佰"_s);
                break;
            case 5:
                yuanUnit(3, r);
                r.prepend(u"仟"_s);
                break;
            case 6:
                yuanUnit(4, r);
                r.prepend(u"万"_s);
                break;
            case 7:
                // With a digit in the ten-thousands place 万 is already in the text and only 拾 is
                // missing; otherwise this digit must supply 万 itself, as in 壹拾万元整 for 100000.
                if (digit(6) != 0) {
                    r.prepend(u"拾"_s);
                } else {
                    yuanUnit(5, r);
                    r.prepend(u"拾万"_s);
                }
                break;
            case 8:
                if (digit(7) != 0 && digit(6) != 0) {
                    r.prepend(u"佰"_s);
                } else {
                    yuanUnit(6, r);
                    // 万 may appear only once for the whole group. 1050000 already has it from the
                    // 5 below (壹佰零伍万元整), while in 1000000 both lower places are zero and it is
                    // added here. 元 has to be prepended first, as it stands to the right of 万.
                    if (zeros(6, 8))
                        r.prepend(u"万"_s);
                    r.prepend(u"佰"_s);
                }
                break;
            case 9:
                if (digit(8) != 0 && digit(7) != 0 && digit(6) != 0) {
                    r.prepend(u"仟"_s);
                } else {
                    yuanUnit(7, r);
                    if (zeros(6, 9))
                        r.prepend(u"万"_s);
                    r.prepend(u"仟"_s);
                }
                break;
            case 10:
                yuanUnit(8, r);
                r.prepend(u"亿"_s);
                break;
            case 11:
                // The same rule as for 拾万: 亿 is added here only if the digit below did not bring
                // it.
                if (digit(10) != 0) {
                    r.prepend(u"拾"_s);
                } else {
                    yuanUnit(9, r);
                    r.prepend(u"拾亿"_s);
                }
                break;
            default:
                break;
            }
            r.prepend(numerals[d]);
            zeroFlag = false;
        } else if (!zeroFlag) {
            r.prepend(numerals[0]);
            zeroFlag = true;
        }
    }
    r += u"整"_s;
    if (negative)
        r.prepend(u"负"_s);
    return r;
}

} // namespace

QString JinEDaXie(double amount)
{
    if (amount == 0 || !std::isfinite(amount))
        return QStringLiteral("零元整");
    // nearbyint in the default rounding mode rounds half to even: 12.5 fen becomes 12.
    const double fen = std::nearbyint(std::fabs(amount) * 100);
    // Fixed notation writes out all integer digits, up to 309 for a finite double.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, fen, std::chars_format::fixed, 0);
    return capitalsOfFen(amount < 0, QByteArray(buf, res.ptr - buf));
}

QString JinEDaXie(FixedDecimal amount)
{
    // Fen from the exact value, half to even like the floating-point form.
    const qint64 raw = amount.raw();
    const bool negative = raw < 0;
    // Negated as unsigned, because the magnitude of the smallest qint64 does not fit the signed
    // type.
    quint64 magnitude = negative ? quint64(0) - quint64(raw) : quint64(raw);
    quint64 fen = magnitude / 100;
    const quint64 rest = magnitude % 100;
    // The raw value counts ten-thousandths of a yuan, so `rest` is a hundredth of a fen. 1.2350
    // leaves fen 123 and rest 50 and goes up to 124; 1.2450 is already at the even 124 and stays.
    if (rest > 50 || (rest == 50 && fen % 2 == 1))
        ++fen;
    return capitalsOfFen(negative, QByteArray::number(fen));
}

QString SuZiDaXie(int digit)
{
    static const char16_t *const numerals[] = {u"零", u"壹", u"贰", u"叁", u"肆", u"伍", u"陆", u"柒", u"捌", u"玖"};
    // Checked before the sign is dropped, so that the negation cannot overflow and the index stays
    // within the table.
    if (digit < -9 || digit > 9)
        return {};
    return QString::fromUtf16(numerals[digit < 0 ? -digit : digit]);
}

QString QuotedStr(const QString &text)
{
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

QString QuotedCodeList(const QString &list)
{
    // Inside a literal a quote must be doubled to match. 'a','b' passes unchanged, but a blank
    // after the comma breaks the pattern and the whole text becomes the single literal '''a'',
    // ''b'''.
    static const QRegularExpression quoted(QStringLiteral("^'(?:[^']|'')*'(?:,'(?:[^']|'')*')*$"));
    return quoted.match(list).hasMatch() ? list : QuotedStr(list);
}

void WriteLog(const QString &detail, const QString &logFile, qint64 errorNo)
{
    const auto fail = [&](const QString &error) {
        throw std::runtime_error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(logFile), error).toStdString());
    };
    QStringList lines;
    // A log that never held anything but ASCII says nothing about its encoding; it becomes UTF-8 with a mark.
    TextFile::Encoding encoding = TextFile::Encoding::Utf8Bom;
    if (QFileInfo::exists(logFile)) {
        TextFile::Content content;
        QString error;
        if (!TextFile::read(logFile, content, &error))
            fail(error);
        if (!content.asciiOnly)
            encoding = content.encoding;
        QString text = content.text;
        // Line breaks are unified before splitting, and the final one is dropped so that it does
        // not count as an empty last line. The file is written back with CR LF throughout.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        if (text.endsWith(u'\n'))
            text.chop(1);
        if (!content.text.isEmpty())
            lines = text.split(u'\n');
    }
    // Cut before the new entry is added, so the limit applies to old lines only. An entry takes at
    // least two lines, so at most 50 complete old entries remain.
    if (lines.size() > 100)
        lines.resize(100);
    lines.prepend(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                  QStringLiteral(" 错误号：") + QString::number(errorNo) + QStringLiteral("\r\n    错误内容：") +
                  detail);
    QString error;
    if (!TextFile::write(logFile, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), encoding, &error))
        fail(error);
}

// The key comes before the section here, while IniFile takes the section first; both are strings,
// so the compiler does not notice a swap. The other settings functions follow the same order.
QString IniReadStr(const QString &key, const QString &section, const QString &file, const QString &def)
{
    return IniFile(file).readString(section, key, def);
}

int IniReadInt(const QString &key, const QString &section, const QString &file, int def)
{
    return IniFile(file).readInt(section, key, def);
}

bool IniReadBool(const QString &key, const QString &section, const QString &file, bool def)
{
    return IniFile(file).readBool(section, key, def);
}

QStringList IniReadStrList(const QString &key, const QString &section, const QString &file, const QStringList &def)
{
    const QString joined = def.join(u',');
    const QString value = IniReadStr(key, section, file, joined).trimmed();
    // A value equal to the joined default returns `def` itself instead of splitting it, so a
    // default element that contains a comma stays in one piece. An empty value with a non-empty
    // default gives an empty list.
    return value != joined ? SplitStr(value, QStringLiteral(",")) : def;
}

bool IniWriteStr(const QString &key, const QString &section, const QString &value, const QString &file)
{
    return IniFile(file).writeString(section, key, value);
}

bool IniWriteInt(const QString &key, const QString &section, int value, const QString &file)
{
    return IniFile(file).writeInt(section, key, value);
}

bool IniWriteBool(const QString &key, const QString &section, bool value, const QString &file)
{
    return IniFile(file).writeBool(section, key, value);
}

void DelFolder(QWidget *owner, const QString &folder)
{
    Q_UNUSED(owner);
    const QFileInfo info(folder);
    // An empty name would mean the working folder, and the root is never one of ours to delete.
    if (folder.trimmed().isEmpty() || info.absoluteFilePath() == QDir::rootPath())
        throw std::runtime_error("文件夹删除失败！");
    bool ok;
    // Links are tested first because exists() follows them: a link whose target is gone would
    // otherwise count as already deleted. A plain file ends in the last branch and is refused.
    if (info.isSymLink())
        ok = QFile::remove(folder); // the link only, never what it points to
    else if (!info.exists())
        ok = true; // nothing left to delete
    else
        ok = info.isDir() && QDir(folder).removeRecursively();
    if (!ok)
        throw std::runtime_error("文件夹删除失败！");
}

void GetSubFolders(const QString &folder, QStringList &list)
{
    // One trailing separator is dropped so that the results have a single slash. For "/" the base
    // becomes empty, the root is listed, and names come out as "/usr". Results are added to what
    // `list` already holds.
    QString base = folder;
    if (base.endsWith(u'/') || base.endsWith(u'\\'))
        base.chop(1);
    const QDir dir(base.isEmpty() ? QStringLiteral("/") : base);
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names)
        list.append(base + u'/' + name);
}

bool CopyFolder(const QString &from, const QString &to)
{
    const QFileInfo src(from);
    if (!src.isDir())
        return false;
    const QString srcPath = src.canonicalFilePath();
    // The target may not exist yet, and a canonical path would then be empty. The slash in the
    // comparison keeps "/a/bc" from being taken for a folder inside "/a/b".
    const QString dstPath = QFileInfo(to).absoluteFilePath();
    // Copying a folder into itself would never end.
    if (dstPath == srcPath || dstPath.startsWith(srcPath + u'/'))
        return false;
    if (!QDir().mkpath(dstPath))
        return false;
    const QDir srcDir(srcPath);
    const QFileInfoList entries =
        srcDir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &e : entries) {
        const QString target = dstPath + u'/' + e.fileName();
        // isDir follows links, so a linked folder is copied with its contents, not as a link.
        if (e.isDir()) {
            if (!CopyFolder(e.absoluteFilePath(), target))
                return false;
        } else {
            // QFile::copy never overwrites, so an existing target is removed first. A failure
            // stops the copying and leaves what was copied so far.
            if (QFileInfo::exists(target) && !QFile::remove(target))
                return false;
            if (!QFile::copy(e.absoluteFilePath(), target))
                return false;
        }
    }
    return true;
}

void PinLocalTimeZone()
{
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    // The leading colon marks the value as the name of a zone file.
    qputenv("TZ", ":/etc/localtime");
}

bool IsPrintableText(const QString &text)
{
    if (!text.isValidUtf16())
        return false;
    // Half surrogate pairs are ruled out above, so testing single UTF-16 units is enough here.
    // Empty text passes.
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
            return false;
    }
    return true;
}
