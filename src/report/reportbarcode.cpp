/*
 * Turns text into a string of modules, '1' for bar and '0' for space, as EAN-13 or, for any other
 * type, Code 128. Input is trimmed and checked before the first module is written, so a failed
 * call leaves the module string empty and sets an error text. EAN-13 joins fixed seven-module
 * digit patterns, while Code 128 first collects symbol values, then adds the checksum and stop and
 * expands them from a width table.
 */
#include "reportbarcode.h"

#include <QList>

namespace {

// Indexed by symbol value. Each digit is the width of a bar or space in turn, starting with a bar;
// the last entry, the stop, has a seventh width so that the symbol ends in a bar.
const char *const code128[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

const char *const eanL[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                            "0110001", "0101111", "0111011", "0110111", "0001011"};
const char *const eanG[] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                            "0111001", "0000101", "0010001", "0001001", "0010111"};
// Indexed by the first digit of the number, which gets no modules of its own: it is carried by the
// mix of L and G patterns in the left half.
const char *const eanParity[] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                 "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

// "212222" becomes 11011001100. Starting with a bar fits after any six-width symbol, since that
// ends in a space.
void appendWidths(QString *modules, const char *widths)
{
    bool bar = true;
    for (const char *w = widths; *w; ++w) {
        modules->append(QString(*w - '0', bar ? QLatin1Char('1') : QLatin1Char('0')));
        bar = !bar;
    }
}

// Accepts ASCII digits only, which the callers' subtraction of '0' relies on; an empty string
// gives false.
bool allDigits(const QString &s)
{
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !s.isEmpty();
}

} // namespace

// Needs at least 12 digits and ignores the rest. For 123456789012 the weighted sum is 26 + 3 * 22
// = 92, giving 8; the outer modulo turns 10 into 0.
int ReportBarcode::ean13CheckDigit(const QString &digits)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits.at(i).unicode() - '0') * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

bool ReportBarcode::encode(Type type, const QString &input, QString *modules, QString *humanText, QString *error)
{
    modules->clear();
    const QString data = input.trimmed();
    if (data.isEmpty()) {
        *error = QStringLiteral("条码内容为空");
        return false;
    }
    if (type == Type::Ean13) {
        if (!allDigits(data) || (data.size() != 12 && data.size() != 13)) {
            *error = QStringLiteral("EAN-13 条码需要 12 或 13 位数字：%1").arg(data);
            return false;
        }
        const int check = ean13CheckDigit(data);
        if (data.size() == 13 && data.at(12).unicode() - '0' != check) {
            *error = QStringLiteral("EAN-13 条码校验位错误：%1").arg(data);
            return false;
        }
        const QString full = data.left(12) + QString::number(check);
        const char *parity = eanParity[full.at(0).unicode() - '0'];
        modules->append(QLatin1String("101"));
        for (int i = 1; i <= 6; ++i) {
            const int d = full.at(i).unicode() - '0';
            modules->append(QLatin1String(parity[i - 1] == 'L' ? eanL[d] : eanG[d]));
        }
        modules->append(QLatin1String("01010"));
        for (int i = 7; i <= 12; ++i) {
            const int d = full.at(i).unicode() - '0';
            // The right half uses the L patterns inverted, so 0001101 is written as 1110010.
            for (const char *c = eanL[d]; *c; ++c)
                modules->append(*c == '1' ? QLatin1Char('0') : QLatin1Char('1'));
        }
        modules->append(QLatin1String("101"));
        *humanText = full;
        return true;
    }

    QList<int> values;
    // Two digits share one symbol here, so "1234" gives 105, 12, 34. An odd count can't be paired
    // and takes start B, one symbol per character.
    if (allDigits(data) && data.size() % 2 == 0) {
        values.append(105); // start C: pairs of digits
        for (int i = 0; i < data.size(); i += 2)
            values.append(data.mid(i, 2).toInt());
    } else {
        values.append(104); // start B: printable ASCII
        for (QChar c : data) {
            if (c.unicode() < 32 || c.unicode() > 127) {
                *error = QStringLiteral("Code 128 条码只能包含 ASCII 字符：%1").arg(data);
                return false;
            }
            values.append(c.unicode() - 32);
        }
    }
    // The start value counts once and each later value is multiplied by its position: 105 + 12 * 1
    // + 34 * 2 = 185, and 185 % 103 = 82. The stop is appended afterwards because it isn't part of
    // the sum.
    int check = values.first();
    for (int i = 1; i < values.size(); ++i)
        check += values.at(i) * i;
    values.append(check % 103);
    values.append(106);
    for (int v : std::as_const(values))
        appendWidths(modules, code128[v]);
    *humanText = data;
    return true;
}
