/*
 * Turns the texts of a note's header boxes and grid cells into money figures and into the SQL that
 * stores them. Cell texts pass through toNumber into fixed-point values, RecalcLine derives each
 * amount from price and quantity, and NoteTotals adds the amount texts up and flags a total that
 * left the range. saveBatch puts the header statement first and the line statements after it, all
 * tied together by one key. That key is a placeholder for a new note and the existing lsh for a
 * modified one. Numbers go through a conversion before they are written, and typed text is quoted.
 */
#include "sonhuodan.h"

#include "common/utils.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"

#include <limits>

using namespace Qt::StringLiterals;

// The three settings are matched to the fields by position, so their order here must follow the
// struct's declaration; all are int, and a swap would still compile.
TShdDecimals TShdDecimals::current()
{
    return {CurXtszInfo.DanJiaXiaoSu, CurXtszInfo.SuLiangXiaoSu, CurXtszInfo.JinEXiaoSu};
}

namespace ShdMoney {

FixedDecimal toNumber(QStringView text, bool *outOfRange)
{
    FixedDecimal v;
    const FixedDecimal::Parsed p = FixedDecimal::parse(text, v);
    if (outOfRange)
        *outOfRange = p == FixedDecimal::Parsed::OutOfRange;
    // Only a Number result uses v; otherwise a fresh zero is returned, so nothing parse left
    // behind leaks out. The text is not trimmed here; callers with raw cell text do that.
    return p == FixedDecimal::Parsed::Number ? v : FixedDecimal();
}

QString format(FixedDecimal value, int decimals)
{
    return value.toString(std::max(decimals, 0));
}

// Text that is no number comes back as a formatted zero: with 2 decimals "abc" becomes "0.00", and
// "12.345" becomes "12.35".
QString normalise(QStringView text, int decimals)
{
    return format(toNumber(text.trimmed()), decimals);
}

namespace {

// The exact product of two four-place values rounded once to `decimals` places, half away from zero, in units
// of 10^-decimals.
__int128 roundedProduct(FixedDecimal price, FixedDecimal quantity, int decimals)
{
    // Both raws count 1/10000, so the product counts 10^-8. For 1.25 × 0.5 at 2 decimals it is
    // 12500 × 5000 = 62500000; unit is 10^6, and adding half a unit before dividing gives 63, that
    // is 0.63.
    const __int128 product = __int128(price.raw()) * __int128(quantity.raw());
    __int128 unit = 1;
    for (int i = 0; i < 8 - decimals; ++i)
        unit *= 10;
    // Division truncates toward zero, so rounding is done on the magnitude and the sign put back
    // afterwards; -0.625 thus gives -0.63, mirroring the positive case.
    const __int128 magnitude = product < 0 ? -product : product;
    const __int128 rounded = (magnitude + unit / 2) / unit;
    return product < 0 ? -rounded : rounded;
}

} // namespace

FixedDecimal lineAmount(FixedDecimal price, FixedDecimal quantity, int decimals, bool *outOfRange)
{
    // Four places is all a FixedDecimal holds. With more, the scaling loop below would not run and
    // the raw figure would be read in the wrong unit.
    decimals = std::clamp(decimals, 0, 4);
    __int128 raw = roundedProduct(price, quantity, decimals);
    for (int i = decimals; i < 4; ++i)
        raw *= 10; // back to 1/10000 (at most 2^126: the product of two 64-bit values fits)
    // Tested while still 128 bits wide, because the narrowing to qint64 below would otherwise drop
    // the high bits unnoticed.
    const bool beyond = raw > std::numeric_limits<qint64>::max() || raw < std::numeric_limits<qint64>::min();
    if (outOfRange)
        *outOfRange = beyond;
    if (beyond)
        return raw < 0 ? FixedDecimal::min() : FixedDecimal::max();
    return FixedDecimal::fromRaw(qint64(raw));
}

QString lineAmountText(FixedDecimal price, FixedDecimal quantity, int decimals)
{
    decimals = std::clamp(decimals, 0, 4);
    bool beyond = false;
    const FixedDecimal je = lineAmount(price, quantity, decimals, &beyond);
    if (!beyond)
        return format(je, decimals);
    // Beyond the range: the exact figure, which a save refuses, instead of a capped amount that looks real.
    const __int128 rounded = roundedProduct(price, quantity, decimals);
    unsigned __int128 magnitude = rounded < 0 ? -rounded : rounded;
    QString digits;
    // Digits come off the low end, so each one is prepended; the decimal point is then placed by
    // counting from the right.
    do {
        digits.prepend(QChar(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude > 0);
    if (decimals > 0) {
        digits = digits.rightJustified(decimals + 1, u'0');
        digits.insert(digits.size() - decimals, u'.');
    }
    return rounded < 0 ? u'-' + digits : digits;
}

FixedDecimal receivable(FixedDecimal total, FixedDecimal discount)
{
    return total - discount;
}

} // namespace ShdMoney

// The amount is computed from the rounded texts, so it agrees with what the operator sees: with 2
// decimals a price of 1.005 becomes 1.01, and 100 pieces give 101.00, not 100.50. The order of the
// three assignments matters for this.
void RecalcLine(TShdLineTexts &line, const TShdDecimals &dec)
{
    if (line.spmc.trimmed().isEmpty()) {
        line.dj.clear();
        line.sl.clear();
        line.je.clear();
        return;
    }
    line.dj = ShdMoney::normalise(line.dj, dec.DanJia);
    line.sl = ShdMoney::normalise(line.sl, dec.SuLiang);
    line.je = ShdMoney::lineAmountText(ShdMoney::toNumber(line.dj), ShdMoney::toNumber(line.sl), dec.JinE);
}

TShdTotals NoteTotals(const QStringList &amountCells, QStringView discountText)
{
    TShdTotals t;
    FixedDecimal::Sum sum;
    for (const QString &cell : amountCells) {
        bool out = false;
        const FixedDecimal v = ShdMoney::toNumber(cell.trimmed(), &out);
        // An out-of-range cell comes back as 0 and would silently vanish from the total, so the
        // sum is marked explicitly. This is how the exact figure written by lineAmountText is
        // noticed.
        if (out)
            sum.markOverflow();
        sum.add(v);
    }
    t.djje = sum.value();
    t.djjeOverflow = sum.overflow();
    t.overflow = t.djjeOverflow;
    t.yhje = ShdMoney::toNumber(discountText.trimmed());
    FixedDecimal bdys;
    // The total may fit while total less discount does not, for example a negative total near the
    // limit with a large discount. Only overflow is set then; djjeOverflow stays as it was.
    if (!FixedDecimal::subChecked(t.djje, t.yhje, bdys))
        t.overflow = true;
    t.bdys = ShdMoney::receivable(t.djje, t.yhje);
    return t;
}

// Month and day are written without a leading zero.
QString ShdDateLiteral(const QDate &date)
{
    return QuotedStr(date.toString(u"yyyy-M-d"_s));
}

namespace ShdSql {

namespace {

// A typed text: the store must never take a placeholder sequence in it for one of its own.
QString typedText(const QString &typed)
{
    return TDm1::QuotedDocText(typed);
}

// The result is always a formatted number, even for empty or non-numeric text, so it goes into the
// statement unquoted.
QString amount(const QString &text, const TShdDecimals &dec)
{
    return ShdMoney::normalise(text, dec.JinE);
}

QString flag(bool on)
{
    return on ? u"1"_s : u"0"_s;
}

} // namespace

// The values must stay in the order of the column list, which names 24 columns: 18 from the list
// below, the timestamp, four more, and the closing 1 for yx. h.djbh is not used here, since the
// number is a placeholder.
QString headerInsert(const TShdHeader &h, const QString &lry, const TShdDecimals &dec)
{
    QString s = u"insert into "_s + HeaderTable +
                u"(lsh, djbh, ddh, wldw, dflxr, dfdh, dfdz, jsr, cydw, cyr, cydh, ydhm, yf, djje, yjje, "_s +
                u"yhje, fphm, ywrq, lrsj, lry, bz, wldwxx, wlxx, yx) values ("_s;
    const QStringList values{QuotedStr(TDm1::LshPlaceholder),
                             QuotedStr(TDm1::DjbhPlaceholder),
                             typedText(h.ddh),
                             typedText(h.wldw),
                             typedText(h.dflxr),
                             typedText(h.dfdh),
                             typedText(h.dfdz),
                             typedText(h.jsr),
                             typedText(h.cydw),
                             typedText(h.cyr),
                             typedText(h.cydh),
                             typedText(h.ydhm),
                             amount(h.yf, dec),
                             amount(h.djje, dec),
                             amount(h.yjje, dec),
                             amount(h.yhje, dec),
                             typedText(h.fphm),
                             ShdDateLiteral(h.ywrq)};
    for (const QString &v : values)
        s += v + u',';
    s += u"current_timestamp,"_s;
    for (const QString &v : {typedText(lry), typedText(h.bz), flag(h.wldwxx), flag(h.wlxx)})
        s += v + u',';
    s += u"1)"_s;
    return s;
}

QString headerUpdate(const TShdHeader &h, const QString &lry, const QString &lsh, const TShdDecimals &dec)
{
    // djbh comes first without a comma, so every later field can bring its own leading one. Here
    // it is the text from the header, not the placeholder as in the insert.
    QString s = u"update "_s + HeaderTable + u" set"_s + u"  djbh = "_s + typedText(h.djbh);
    const std::pair<QStringView, QString> fields[] = {
        {u"ddh", typedText(h.ddh)},        {u"wldw", typedText(h.wldw)},   {u"dflxr", typedText(h.dflxr)},
        {u"dfdh", typedText(h.dfdh)},      {u"dfdz", typedText(h.dfdz)},   {u"jsr", typedText(h.jsr)},
        {u"cydw", typedText(h.cydw)},      {u"cyr", typedText(h.cyr)},     {u"cydh", typedText(h.cydh)},
        {u"ydhm", typedText(h.ydhm)},      {u"yf", amount(h.yf, dec)},     {u"djje", amount(h.djje, dec)},
        {u"yjje", amount(h.yjje, dec)},    {u"yhje", amount(h.yhje, dec)}, {u"fphm", typedText(h.fphm)},
        {u"ywrq", ShdDateLiteral(h.ywrq)}, {u"wldwxx", flag(h.wldwxx)},    {u"wlxx", flag(h.wlxx)},
    };
    for (const auto &[name, value] : fields)
        s += u", "_s + name + u" = "_s + value;
    s += u", lrsj = current_timestamp"_s;
    s += u", lry = "_s + typedText(lry);
    s += u", bz = "_s + typedText(h.bz);
    s += u" where lsh = "_s + QuotedStr(lsh);
    return s;
}

namespace {

// A cell as the line statement writes it.
QString cellValue(const TColInfo_vo &col, const QString &cell)
{
    switch (col.Sjlx) {
    case sjlxWb:
    case sjlxRq:
    case sjlxRqsj:
        return typedText(cell);
    case sjlxXs: {
        const FixedDecimal v = ShdMoney::toNumber(cell.trimmed());
        // A negative XSWS means no fixed number of places, so the value is written in its own text
        // form.
        return col.XSWS >= 0 ? v.toString(col.XSWS) : v.toText();
    }
    case sjlxZs:
    case sjlxLj:
    default:
        // Whole numbers are rounded, not cut: "2.5" is written as 3, and blank or non-numeric
        // cells as 0.
        return ShdMoney::toNumber(cell.trimmed()).toString(0);
    }
}

} // namespace

QString lineInsert(const QList<TColInfo_vo> &cols, const QStringList &cells, const QString &quotedKey, int xh)
{
    QString names, values;
    for (int i = 0; i < cols.size(); ++i) {
        names += cols[i].DbZdm + u',';
        // value(i) yields an empty string when the row has fewer cells than columns, so a short
        // row is written with empty or zero values instead of reading past its end.
        values += cellValue(cols[i], cells.value(i)) + u',';
    }
    names.chop(1);
    values.chop(1);
    return u"insert into "_s + LineTable + u"(lsh, xh, "_s + names + u") values ("_s + quotedKey + u',' +
           QString::number(xh) + u',' + values + u')';
}

QStringList saveBatch(bool adding, const TShdHeader &h, const QString &lry, const QString &lsh,
                      const QList<TColInfo_vo> &cols, const QList<QStringList> &rows, const TShdDecimals &dec)
{
    QStringList batch;
    batch.reserve(rows.size() + 2);
    QString key;
    if (adding) {
        batch << headerInsert(h, lry, dec);
        // The lines carry the same placeholder as the header insert, which is what links them to a
        // note whose key is not yet known.
        key = QuotedStr(TDm1::LshPlaceholder);
    } else {
        batch << headerUpdate(h, lry, lsh, dec);
        // Must come before the line inserts: they use the same lsh, so a later delete would remove
        // the new lines too.
        batch << u"delete from "_s + LineTable + u" where lsh = "_s + QuotedStr(lsh);
        key = QuotedStr(lsh);
    }
    // The goods name column is looked up by field name because the grid's column order can vary.
    // Without it no row counts as filled and no line is written.
    int spmc = -1;
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].DbZdm.compare(u"SPMC"_s, Qt::CaseInsensitive) == 0) {
            spmc = i;
            break;
        }
    int xh = 0;
    for (const QStringList &row : rows) {
        if (spmc < 0 || row.value(spmc).trimmed().isEmpty())
            continue;
        // xh advances only for rows kept, so a blank row between two filled ones leaves no gap:
        // they become 1 and 2.
        batch << lineInsert(cols, row, key, ++xh);
    }
    return batch;
}

QString goodsSalesSql(const QString &select, const QString &spmc, const QString &xhgg, const QString &customer)
{
    QString s = select + u" from "_s + LineTable + u" c join "_s + HeaderTable +
                u" z on z.lsh = c.lsh where c.spmc = "_s + QuotedStr(spmc) + u" and c.xhgg = "_s + QuotedStr(xhgg);
    // An empty customer means sales to all customers, not those of notes with a blank partner.
    if (!customer.isEmpty())
        s += u" and z.wldw = "_s + QuotedStr(customer);
    return s;
}

// When adding, the lsh argument is ignored and the query uses the placeholder that headerInsert
// wrote.
QString refresh(const QString &headerSelect, bool adding, const QString &lsh)
{
    return headerSelect + u" from "_s + HeaderView + u" where lsh = "_s +
           QuotedStr(adding ? TDm1::LshPlaceholder : lsh);
}

} // namespace ShdSql
