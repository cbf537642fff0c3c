/*
 * Builds the SQL texts with which delivery notes are filtered, paged, read singly and settled in
 * bulk, and works out the dates and years that go with them; it runs no query itself. A filter
 * becomes either a condition on the view or a from and where pair on the header table, and the
 * page builders combine it with an order and a row range. The two faster page builders first check
 * that the table alone can carry the query, and otherwise fall back on the plain one over the
 * view. No state is kept between calls.
 */
#include "delivery/danjutiaojian.h"

#include "common/utils.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// The first part brings "where" and later ones "and", so the string must start out empty or
// already hold a where clause. Parts are joined as given, so one containing "or" needs its own
// brackets.
void addPart(QString &sql, const QString &part)
{
    sql += (sql.isEmpty() ? u" where "_s : u" and "_s) + part;
}

// Compares by name, by a list of category codes, or by one category code, in that order of choice.
// A party named A on field wldw gives (wldw = 'A').
void addParty(QString &sql, const TDanJuFilterParty &party, const QString &nameField, const QString &codeField)
{
    if (!party.enabled)
        return;
    if (!party.byCategory)
        addPart(sql, u"("_s + nameField + u" = "_s + QuotedStr(party.name) + u")"_s);
    else if (party.withSub)
        addPart(sql, u"("_s + codeField + u" in("_s + QuotedCodeList(party.codeList) + u"))"_s);
    else
        addPart(sql, u"("_s + codeField + u" = "_s + QuotedStr(party.lbbh) + u")"_s);
}

// Reads "5月" with the suffix 月 as 5. A different ending, or anything but a whole number before the
// suffix, gives 0, which callers can take as "not such a caption".
int numberBefore(const QString &caption, QChar suffix)
{
    if (!caption.endsWith(suffix))
        return 0;
    bool ok = false;
    const int n = caption.chopped(1).toInt(&ok);
    return ok ? n : 0;
}

// A missing or invalid date gives 1899, just below the limit of 1900 at which DanJuYearRange
// replaces the first year.
int yearOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return 1899;
    const QDate d = v.toDate();
    return d.isValid() ? d.year() : 1899;
}

// Identifiers of an SQL fragment outside its quoted literals, in lower case.
QSet<QString> identifiersOf(const QString &sql)
{
    QSet<QString> ids;
    int i = 0;
    const int n = int(sql.size());
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == u'\'') {
            ++i;
            while (i < n) {
                if (sql.at(i) == u'\'') {
                    // A doubled quote is part of the literal, so 'a''b' is skipped as one piece
                    // and b isn't taken for a field.
                    if (i + 1 < n && sql.at(i + 1) == u'\'') {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps over the closing quote. If the literal never ends, this passes the end of the
            // text and the outer loop stops.
            ++i;
        } else if (c.isLetter() || c == u'_') {
            // A name starts with a letter or underscore, and digits count only after that, so the
            // 2024 in a year condition yields no identifier.
            const int start = i;
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == u'_' || sql.at(i) == u'$'))
                ++i;
            ids.insert(sql.mid(start, i - start).toLower());
        } else if (c == u'"') {
            // The quote mark itself goes into the set. It matches neither a keyword nor an
            // ordinary field name, so DanJuFastPageSqls turns to the view.
            ids.insert(u"\""_s); // quoted identifiers are not looked into
            ++i;
        } else {
            ++i;
        }
    }
    return ids;
}

// Words that may stand in a condition without being fields. One not listed here, such as a
// function name, is taken for an unknown field and only costs the faster query.
const QSet<QString> &sqlWords()
{
    static const QSet<QString> words{u"where"_s, u"and"_s,     u"or"_s,   u"not"_s,   u"like"_s,
                                     u"in"_s,    u"extract"_s, u"year"_s, u"month"_s, u"from"_s,
                                     u"is"_s,    u"null"_s,    u"asc"_s,  u"desc"_s,  u"between"_s};
    return words;
}

} // namespace

// Returns an empty string when no filter is on, otherwise a clause beginning with " where ", so it
// can be appended directly to the view's name. A date node that is neither a year nor a month adds
// nothing.
QString DanJuTiaoJianSql(const TDanJuFilter &f)
{
    QString sql;
    if (f.shenHe)
        addPart(sql, u" (ysh "_s + (f.yiShenHe ? u" = 1)"_s : u" = 0)"_s));
    if (f.zhangKuan)
        addPart(sql, u" (yjq "_s + (f.yiJieQing ? u" = 1)"_s : u" = 0)"_s));
    addParty(sql, f.keHu, u"wldw"_s, u"wldwlbbh"_s);
    addParty(sql, f.jinShouRen, u"jsr"_s, u"jsrlbbh"_s);
    if (f.date.kind == TDanJuDateNode::Year)
        addPart(sql, u"(extract (year from ywrq) = "_s + QString::number(f.date.year) + u")"_s);
    else if (f.date.kind == TDanJuDateNode::Month)
        addPart(sql, u"(extract(year from ywrq) = "_s + QString::number(f.date.year) + u" and "_s +
                         u"extract(month from ywrq) = "_s + QString::number(f.date.month) + u")"_s);
    return sql;
}

int DanJuYearOfCaption(const QString &caption)
{
    return numberBefore(caption, u'年');
}

int DanJuMonthOfCaption(const QString &caption)
{
    return numberBefore(caption, u'月');
}

// Years 2021 to 2023 with a current year of 2024 give 2021 to 2024. A row without dates gives 1899
// twice and ends as 2024 to 2024.
TDanJuYearRange DanJuYearRange(bool hasRow, const QVariant &minVar, const QVariant &maxVar, int currentYear)
{
    TDanJuYearRange r;
    if (hasRow) {
        r.first = yearOf(minVar);
        r.last = yearOf(maxVar);
    } else {
        r.first = r.last = currentYear;
    }
    if (r.last < currentYear)
        r.last = currentYear;
    // Must follow the correction of the last year, because it copies that value.
    if (r.first < 1900)
        r.first = r.last;
    return r;
}

// Returns the count statement first and the page second. Pages count from 1 and both bounds are
// included: page 3 of 20 is rows 41 to 60. The products are formed in 64 bits, so a high page
// number does not overflow.
QStringList DanJuPageSqls(const QString &selectList, const QString &view, const QString &condition,
                          const QString &order, int page, int perPage)
{
    const qint64 from = qint64(page - 1) * perPage + 1;
    const qint64 to = qint64(page) * perPage;
    return {u"select count(*) as jls from "_s + view + u" "_s + condition,
            selectList + u" from "_s + view + u" "_s + condition + u" order by "_s + order + u" rows "_s +
                QString::number(from) + u" to "_s + QString::number(to)};
}

QStringList DanJuFastPageSqls(const QString &selectList, const QString &view, const QString &table,
                              const QStringList &tableFields, const QString &condition, const QString &order, int page,
                              int perPage)
{
    QSet<QString> fields;
    for (const QString &f : tableFields)
        fields.insert(f.trimmed().toLower());
    // True when each identifier is a known word or a field of the table, which means the fragment
    // can run without the view.
    auto onTable = [&](const QString &sql) {
        for (const QString &id : identifiersOf(sql))
            if (!sqlWords().contains(id) && !fields.contains(id))
                return false;
        return true;
    };
    // The key lsh must exist, and a field named k_lsh would clash with the alias used for it
    // below. An order is required too, since without one the rows of a page are not defined.
    if (table.isEmpty() || !fields.contains(u"lsh"_s) || fields.contains(u"k_lsh"_s) || order.trimmed().isEmpty() ||
        !onTable(condition) || !onTable(order))
        return DanJuPageSqls(selectList, view, condition, order, page, perPage);
    // The inner query exposes its key only as k_lsh, so the unqualified names in the outer order
    // can refer only to the view.
    const qint64 from = qint64(page - 1) * perPage + 1;
    const qint64 to = qint64(page) * perPage;
    // The view joins every header to its partner and employee by unique names, so it has exactly one row per
    // header: the count and the keys of the page come from the table alone, the view is read for the page's
    // rows only. The left join keeps the keys as the outer stream (an inner join let the optimizer read the
    // whole view into a hash table); every key has its row in the view.
    return {u"select count(*) as jls from "_s + table + u" "_s + condition,
            selectList + u" from (select lsh as k_lsh from "_s + table + u" "_s + condition + u" order by "_s + order +
                u" rows "_s + QString::number(from) + u" to "_s + QString::number(to) + u") k left join "_s + view +
                u" on "_s + view + u".lsh = k.k_lsh order by "_s + order};
}

// The same filter as DanJuTiaoJianSql, written for the header table under the alias z.
TDanJuBaseQuery DanJuTiaoJianOnTable(const TDanJuFilter &f, const QString &table)
{
    TDanJuBaseQuery q;
    q.from = table + u" z"_s;
    QString &sql = q.where;
    if (f.shenHe)
        addPart(sql, f.yiShenHe ? u"(z.ysh = 1)"_s : u"(z.ysh = 0)"_s);
    if (f.zhangKuan) {
        // Settled means that the amount paid covers the total less the discount, with null counted
        // as 0. For a total of 100 and a discount of 5, 95 paid is settled and 90 is not.
        const QString settled = u"coalesce(z.yjje, 0) >= coalesce(z.djje, 0) - coalesce(z.yhje, 0)"_s;
        addPart(sql, f.yiJieQing ? u"("_s + settled + u")"_s : u"(not ("_s + settled + u"))"_s);
    }
    auto party = [&](const TDanJuFilterParty &p, const QString &nameField, const QString &master,
                     const QString &masterName, const QString &alias) {
        if (!p.enabled)
            return;
        if (!p.byCategory) {
            addPart(sql, u"(z."_s + nameField + u" = "_s + QuotedStr(p.name) + u")"_s);
            return;
        }
        // The category code is in the master table, so that table is joined, and only when
        // filtering by category. The aliases w and y differ, which lets both parties be joined in
        // one query.
        q.from +=
            u" join "_s + master + u" "_s + alias + u" on "_s + alias + u"."_s + masterName + u" = z."_s + nameField;
        if (p.withSub)
            addPart(sql, u"("_s + alias + u".lbbh in("_s + QuotedCodeList(p.codeList) + u"))"_s);
        else
            addPart(sql, u"("_s + alias + u".lbbh = "_s + QuotedStr(p.lbbh) + u")"_s);
    };
    party(f.keHu, u"wldw"_s, u"wldwzl"_s, u"dwmc"_s, u"w"_s);
    party(f.jinShouRen, u"jsr"_s, u"ygzl"_s, u"ygxm"_s, u"y"_s);
    if (f.date.kind == TDanJuDateNode::Year)
        addPart(sql, u"(extract(year from z.ywrq) = "_s + QString::number(f.date.year) + u")"_s);
    else if (f.date.kind == TDanJuDateNode::Month)
        addPart(sql, u"(extract(year from z.ywrq) = "_s + QString::number(f.date.year) +
                         u" and extract(month from z.ywrq) = "_s + QString::number(f.date.month) + u")"_s);
    return q;
}

// Pages over the table as DanJuFastPageSqls does, but can also read from the far end.
// viewCondition is used only by the fallback, so it must express the same filter as base or the
// two routes would list different notes.
QStringList DanJuBasePageSqls(const QString &selectList, const QString &view, const TDanJuBaseQuery &base,
                              const QStringList &tableFields, const QString &viewCondition, const QString &order,
                              int page, int perPage, int knownCount)
{
    QSet<QString> fields;
    for (const QString &f : tableFields)
        fields.insert(f.trimmed().toLower());
    // "F dir, F dir": every F a table field, every dir asc or desc.
    QStringList forward, backward, outer;
    bool ok = fields.contains(u"lsh"_s) && !fields.contains(u"k_lsh"_s) && !order.trimmed().isEmpty();
    bool hasKey = false;
    for (const QString &part : order.split(u',')) {
        const QStringList words = part.simplified().split(u' ');
        if (!ok || words.size() != 2 || !fields.contains(words.at(0).toLower()) ||
            !(words.at(1).compare(u"asc"_s, Qt::CaseInsensitive) == 0 ||
              words.at(1).compare(u"desc"_s, Qt::CaseInsensitive) == 0)) {
            ok = false;
            break;
        }
        const bool asc = words.at(1).compare(u"asc"_s, Qt::CaseInsensitive) == 0;
        hasKey = hasKey || words.at(0).compare(u"lsh"_s, Qt::CaseInsensitive) == 0;
        forward << u"z."_s + words.at(0) + u" "_s + words.at(1);
        // Each direction is reversed, the key's included, so this order is the exact mirror of the
        // forward one.
        backward << u"z."_s + words.at(0) + (asc ? u" desc"_s : u" asc"_s);
        outer << words.at(0) + u" "_s + words.at(1);
    }
    if (!ok)
        return DanJuPageSqls(selectList, view, viewCondition, order, page, perPage);
    // Rows of equal sort values keep one order, the key's, so that every page (read from either end) is the
    // same slice of one sequence.
    if (!hasKey) {
        forward << u"z.lsh desc"_s;
        backward << u"z.lsh asc"_s;
        outer << u"lsh desc"_s;
    }
    qint64 from = qint64(page - 1) * perPage + 1;
    qint64 to = qint64(page) * perPage;
    QStringList *inner = &forward;
    // A page in the second half is read from the other end (the index is walked over the fewer rows): the same
    // rows, counted from the end of the sequence whose length the caller knows.
    if (knownCount > 0 && from > knownCount / 2 && from <= knownCount) {
        // With 95 rows and 20 to a page, page 5 starts at 81 and its end is cut from 100 to 95.
        // Counted from the end, that is rows 1 to 15. The outer order then puts them back in the
        // forward sequence. The count must belong to this same filter, or the slice shifts.
        const qint64 last = qMin<qint64>(to, knownCount);
        to = knownCount - from + 1;
        from = knownCount - last + 1;
        inner = &backward;
    }
    return {u"select count(*) as jls from "_s + base.from + base.where,
            selectList + u" from (select z.lsh as k_lsh from "_s + base.from + base.where + u" order by "_s +
                inner->join(u", "_s) + u" rows "_s + QString::number(from) + u" to "_s + QString::number(to) +
                u") k left join "_s + view + u" on "_s + view + u".lsh = k.k_lsh order by "_s + outer.join(u", "_s)};
}

QString DanJuRecordSql(const QString &selectList, const QString &view, const QString &lsh)
{
    return selectList + u" from "_s + view + u" where lsh = "_s + QuotedStr(lsh);
}

QString PiLiangJieZangSql(const QString &table, const TPiLiangJieZangArgs &a)
{
    if (a.byNumbers) {
        QStringList quoted;
        for (const QString &n : a.numbers.split(u' ', Qt::KeepEmptyParts))
            quoted << QuotedStr(n);
        // Only valid notes (yx = 1) with an amount still open are changed, so running the same
        // update again leaves settled notes alone.
        return u"update "_s + table + u" set yjje = djje-yhje where djbh in("_s + quoted.join(u',') +
               u") and yx = 1 and yjje < djje - yhje"_s;
    }
    QString sql = u"update "_s + table + u" set yjje = djje - yhje"_s;
    QString cond;
    if (a.keHu)
        addPart(cond, u" wldw = "_s + QuotedStr(a.keHuMin));
    if (a.jinShouRen)
        addPart(cond, u" jsr = "_s + QuotedStr(a.jinShouRenMin));
    // The date range is added whatever the other choices are, so the condition is never empty and
    // the " and" appended below always follows a where. Both end dates are included.
    addPart(cond, u" ywrq >= "_s + QuotedStr(a.qiRi.toString(u"yyyy-M-d"_s)) + u" and ywrq <= "_s +
                      QuotedStr(a.zhiRi.toString(u"yyyy-M-d"_s)));
    return sql + cond + u" and yx = 1 and yjje < djje - yhje"_s;
}

// These captions are compared literally in PiLiangJieZangPreset, so a change here has to be made
// there too.
QStringList PiLiangJieZangPresets()
{
    return {u"今天"_s, u"昨天"_s, u"本月"_s, u"上月"_s, u"本周"_s, u"上周"_s, u"今年"_s, u"去年"_s};
}

// Periods still running end today, and past ones cover their full length. An unknown caption
// returns false and leaves both dates as they were.
bool PiLiangJieZangPreset(const QString &preset, const QDate &today, QDate &qiRi, QDate &zhiRi)
{
    // Qt numbers Monday 1 .. Sunday 7; weeks here begin on Sunday.
    auto sundayOf = [](const QDate &d) { return d.addDays(-(d.dayOfWeek() % 7)); };
    const QDate firstOfMonth(today.year(), today.month(), 1);
    if (preset == u"今天") {
        qiRi = zhiRi = today;
    } else if (preset == u"昨天") {
        qiRi = zhiRi = today.addDays(-1);
    } else if (preset == u"本月") {
        qiRi = firstOfMonth;
        zhiRi = today;
    } else if (preset == u"上月") {
        // Counting from the first of the month avoids month lengths: on 15 March this gives 1
        // February and, one day before 1 March, the last day of February.
        qiRi = firstOfMonth.addMonths(-1);
        zhiRi = firstOfMonth.addDays(-1);
    } else if (preset == u"本周") {
        qiRi = sundayOf(today);
        zhiRi = today;
    } else if (preset == u"上周") {
        // On a Wednesday the 15th, seven days back is the 8th, whose Sunday is the 5th; six days
        // on, the week ends on Saturday the 11th.
        qiRi = sundayOf(today.addDays(-7));
        zhiRi = qiRi.addDays(6);
    } else if (preset == u"今年") {
        qiRi = QDate(today.year(), 1, 1);
        zhiRi = today;
    } else if (preset == u"去年") {
        qiRi = QDate(today.year() - 1, 1, 1);
        zhiRi = QDate(today.year() - 1, 12, 31);
    } else {
        return false;
    }
    return true;
}
