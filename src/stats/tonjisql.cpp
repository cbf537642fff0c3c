#include "stats/tonjisql.h"

#include "common/utils.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString ZenTiSums =
    u"sum(djje) djze, sum(yhje) yhze, sum(bdys) yinsze, sum(yjje) yisze, sum(yjye) YSZYE, sum(yf) yfze"_s;

struct Shape
{
    QString key;      // the expression of rq
    QString average;  // detail only
    QString grouping; // " group by ... order by ..."
};

Shape zenTiShape(TTonJiFenZu fenZu)
{
    const QString year = u"cast(extract(year from ywrq) as varchar(4)) ||"_s + QuotedStr(u"年"_s);
    switch (fenZu) {
    case TTonJiFenZu::AnRi:
        return {u"ywrq"_s, {}, u" group by ywrq order by ywrq asc"_s};
    case TTonJiFenZu::AnYue:
        return {year + u" || cast(extract(month from ywrq) as varchar(2)) ||"_s + QuotedStr(u"月"_s),
                {},
                u" group by extract(year from ywrq), extract(month from ywrq) "_s
                u" order by extract(year from ywrq), extract(month from ywrq) asc"_s};
    case TTonJiFenZu::AnNian:
        return {year, {}, u" group by extract(year from ywrq) order by extract(year from ywrq) asc"_s};
    case TTonJiFenZu::AnKeHu:
        return {u"wldw"_s, {}, u" group by wldw  order by wldw asc"_s};
    case TTonJiFenZu::AnJinSouRen:
    case TTonJiFenZu::AnSangPin: // the summary family has no goods grouping
        return {u"jsr"_s, {}, u" group by jsr  order by jsr asc"_s};
    }
    return {};
}

Shape minXiShape(TTonJiFenZu fenZu)
{
    const QString average = u"sum(je) / iif(sum(sl) = 0, 1, sum(sl))"_s;
    const QString year = u"cast(extract(year from ywrq) as varchar(4)) || '年'"_s;
    switch (fenZu) {
    case TTonJiFenZu::AnRi:
        return {u"ywrq"_s, average, u" group by ywrq order by ywrq asc"_s};
    case TTonJiFenZu::AnYue:
        return {year + u" || cast(extract(month from ywrq) as varchar(2)) || '月'"_s, average,
                u" group by extract(year from ywrq), extract(month from ywrq) order by extract(year from ywrq), "_s
                u"extract(month from ywrq) asc"_s};
    case TTonJiFenZu::AnNian:
        return {year, average, u" group by extract(year from ywrq) order by extract(year from ywrq) asc"_s};
    case TTonJiFenZu::AnKeHu:
        return {u"wldw "_s, average, u" group by wldw order by wldw asc"_s};
    case TTonJiFenZu::AnJinSouRen:
        return {u"jsr"_s, average, u" group by jsr order by jsr asc"_s};
    case TTonJiFenZu::AnSangPin:
        return {u"spmc ||' ' || xhgg"_s, u"sum(je) / iif(coalesce(sum(sl), 0) = 0, 1, coalesce(sum(sl), 0))"_s,
                u" group by spmc, xhgg order by spmc asc, xhgg asc"_s};
    }
    return {};
}

QString select(TXiaoSouFamily family, const Shape &s, const QString &from)
{
    if (family == TXiaoSouFamily::ZenTi)
        return u"select "_s + s.key + u" rq, "_s + ZenTiSums + u" from  "_s + from;
    return u"select "_s + s.key + u" rq, sum(sl) zsl, "_s + s.average + u" pjj, sum(je) zje  from "_s + from;
}

// The columns of the views that a clause names, literals left out (a name typed by the operator may hold any
// word).
struct Named
{
    bool wldwlbbh = false, jsrlbbh = false, splbbh = false;
};

Named namedIn(const QString &clause)
{
    static const QRegularExpression literal(u"'(?:[^']|'')*'"_s);
    QString words = clause;
    words.replace(literal, u"''"_s);
    auto names = [&](const QString &column) {
        return words.contains(
            QRegularExpression(u"\\b"_s + column + u"\\b"_s, QRegularExpression::CaseInsensitiveOption));
    };
    return {names(u"wldwlbbh"_s), names(u"jsrlbbh"_s), names(u"splbbh"_s)};
}

const QString Yjq = u"case when coalesce(z.yjje, 0) >= coalesce(z.djje, 0) - coalesce(z.yhje, 0) then 1 else 0 end "_s
                    u"as yjq"_s;

// The partner's and the employee's categories as the views have them (a left join on the name), only when the
// clause names them. Names are unique in both tables, so without those joins every note is still exactly one
// row. `columns` before the FROM, `from` after the tables.
void addCategories(const Named &n, QString &columns, QString &from)
{
    if (n.wldwlbbh) {
        columns += u", w.lbbh as wldwlbbh"_s;
        from += u" left join wldwzl w on w.dwmc = z.wldw"_s;
    }
    if (n.jsrlbbh) {
        columns += u", y.lbbh as jsrlbbh"_s;
        from += u" left join ygzl y on y.ygxm = z.jsr"_s;
    }
}

// The header view's columns that the summaries read, on the table, the computed columns as the view computes
// them.
QString headerRows(const QString &clause)
{
    QString columns = u"(select z.ywrq, z.yx, z.ysh, z.wldw, z.jsr, z.djje, z.yhje, z.yjje, z.yf, "_s
                      u"coalesce(z.djje, 0) - coalesce(z.yhje, 0) as bdys, "_s
                      u"coalesce(z.djje, 0) - coalesce(z.yhje, 0) - coalesce(z.yjje, 0) as yjye, "_s +
                      Yjq;
    QString from = u" from shdzb z"_s;
    addCategories(namedIn(clause), columns, from);
    return columns + from + u") shdzbst "_s;
}

// The line view's columns that the details read, on the tables, in the same way; the goods category as the
// view finds it (the first goods row of the line's name and model); the note's record key for grouping by note.
QString lineRows(const QString &clause)
{
    const Named n = namedIn(clause);
    QString columns =
        u"(select z.rdb$db_key as zk, z.ywrq, z.yx, z.ysh, z.wldw, z.jsr, c.spmc, c.xhgg, c.sl, c.je, "_s + Yjq;
    QString from = u" from shdcb c join shdzb z on z.lsh = c.lsh"_s;
    if (n.splbbh)
        columns += u", (select first 1 s.lbbh from spzl s where s.spmc = c.spmc and "_s
                   u"coalesce(s.xhgg, '') = coalesce(c.xhgg, '')) as splbbh"_s;
    addCategories(n, columns, from);
    return columns + from + u") shdmxst "_s;
}

} // namespace

namespace TonJiSql {

QString specified(TXiaoSouFamily family, TTonJiFenZu fenZu, const QString &clause)
{
    if (family == TXiaoSouFamily::ZenTi) {
        const Shape s = zenTiShape(fenZu);
        return select(family, s, u"shdzbst "_s) + clause + s.grouping;
    }
    const Shape s = minXiShape(fenZu);
    return select(family, s, u"shdmxst "_s) + clause + s.grouping;
}

QString sent(TXiaoSouFamily family, TTonJiFenZu fenZu, const QString &clause)
{
    if (family == TXiaoSouFamily::ZenTi) {
        const Shape s = zenTiShape(fenZu);
        return select(family, s, headerRows(clause)) + clause + s.grouping;
    }
    const Shape s = minXiShape(fenZu);
    if (fenZu == TTonJiFenZu::AnYue || fenZu == TTonJiFenZu::AnNian) {
        // A month or a year is the sum of its days: the lines are summed by day first, in the order of the date
        // index, so that only the days are sorted.
        const QString days =
            u"(select ywrq, sum(sl) sl, sum(je) je from "_s + lineRows(clause) + clause + u" group by ywrq) shdmxst"_s;
        return select(family, s, days) + s.grouping;
    }
    if (fenZu == TTonJiFenZu::AnKeHu || fenZu == TTonJiFenZu::AnJinSouRen) {
        // A customer's or handler's lines are the lines of their notes: the lines are summed by note first (by
        // the note's record key, which sorts without a collation), then the notes by name.
        const QString notes = u"(select z.wldw, z.jsr, x.sl, x.je from (select zk, sum(sl) sl, sum(je) je from "_s +
                              lineRows(clause) + clause +
                              u" group by zk) x join shdzb z on z.rdb$db_key = x.zk) shdmxst "_s;
        return select(family, s, notes) + s.grouping;
    }
    return select(family, s, lineRows(clause)) + clause + s.grouping;
}

} // namespace TonJiSql
