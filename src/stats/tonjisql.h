#pragma once

// The statements of the sales statistics: for each family (summary over the note headers, detail over the note
// lines) and grouping, the statement as the windows define it ("the specified statement", over the views
// shdzbst and shdmxst) and the statement the windows send, which gives the same rows faster. Both take the
// window's condition clause (fSqlTiaoJian) unchanged, so they test exactly the same conditions; tests compare
// their rows and the benchmark measures both.

#include <QString>

// 整体 (the headers, shdzbst) or 明细 (the lines, shdmxst).
enum class TXiaoSouFamily
{
    ZenTi,
    MinXi,
};

// How a window groups its rows (its column rq).
enum class TTonJiFenZu
{
    AnRi,        // by business date
    AnYue,       // by month: 2024年3月, ordered by year and month
    AnNian,      // by year: 2024年
    AnKeHu,      // by customer name
    AnJinSouRen, // by handler name
    AnSangPin,   // by goods name and model (detail only)
};

namespace TonJiSql {

// "select " + key + " rq, " + the sums + " from  shdzbst " (summary) or " from shdmxst " (detail) + clause +
// the grouping, as the windows define them.
QString specified(TXiaoSouFamily family, TTonJiFenZu fenZu, const QString &clause);

// The statement the window sends: the same select list, clause and grouping over a leaner row source — the
// tables instead of the views, joined to the partner, employee and goods tables only when the clause asks for
// their categories — and, where the groups are months or years of lines, the lines summed by day first, where
// they are customers or handlers, by note first.
QString sent(TXiaoSouFamily family, TTonJiFenZu fenZu, const QString &clause);

} // namespace TonJiSql
