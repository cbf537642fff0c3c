#pragma once

// 送货单: what a delivery note consists of as the program reads and writes it, and its money rules. The
// entry window, the note list and printing all call these functions instead of writing a rule out again.
// Widget-free: Qt Core and the common library only.
//
// Money: every price, quantity and amount is a FixedDecimal (four places); texts that are not numbers count 0.
// Shown and written with the decimals of the system settings: 单价 DanJiaXiaoSu, 数量 SuLiangXiaoSu, 金额 and
// every header amount JinEXiaoSu.

#include "common/fixeddecimal.h"
#include "common/tcols_vo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The decimals of the three kinds of number.
struct TShdDecimals
{
    int DanJia = 2;  // unit prices
    int SuLiang = 2; // quantities
    int JinE = 2;    // amounts
    // The decimals of the current system settings.
    static TShdDecimals current();
    bool operator==(const TShdDecimals &) const = default;
};

namespace ShdMoney {

// A typed number: rounded to four places; 0 for text that is not a number (empty text too) and for numbers
// beyond the fixed-point range (`outOfRange` tells the latter, which a save must refuse).
FixedDecimal toNumber(QStringView text, bool *outOfRange = nullptr);
// "0." + N zeros, no separators, half away from zero; 0 decimals write no point.
QString format(FixedDecimal value, int decimals);
// The text converted and formatted again (a box or cell left by the operator).
QString normalise(QStringView text, int decimals);
// 金额 of a line from the shown (already rounded) price and quantity: the exact product rounded once to
// `decimals` places, half away from zero (3.33 × 3 = 9.99). A product beyond the fixed-point range saturates
// and sets `outOfRange`.
FixedDecimal lineAmount(FixedDecimal price, FixedDecimal quantity, int decimals, bool *outOfRange = nullptr);
// 金额 as the grid shows it: the line amount formatted with `decimals` places; beyond the range the exact product,
// a number the save check refuses, never a capped amount.
QString lineAmountText(FixedDecimal price, FixedDecimal quantity, int decimals);
// 本单应收: total less discount (negative when the discount is larger). Freight never enters it.
FixedDecimal receivable(FixedDecimal total, FixedDecimal discount);

} // namespace ShdMoney

// The four money cells of one line as the entry grid holds them.
struct TShdLineTexts
{
    QString spmc; // 商品名称
    QString dj;   // 单价
    QString sl;   // 数量
    QString je;   // 金额
};

// Recalculates one line in place: price and quantity normalised, amount = price × quantity of the normalised
// texts; a line without goods name has price, quantity and amount cleared.
void RecalcLine(TShdLineTexts &line, const TShdDecimals &dec);

// Totals of a note from the 金额 texts of every grid row and the discount box.
struct TShdTotals
{
    FixedDecimal djje;         // 单据金额: sum of the line amounts
    FixedDecimal yhje;         // 优惠金额
    FixedDecimal bdys;         // 本单应收 = djje - yhje
    bool djjeOverflow = false; // the sum of the line amounts left the range
    bool overflow = false;     // 单据金额 or 本单应收 left the range: the note's amounts cannot be stored
    // What the boxes show beyond the range, in place of an amount.
    static inline const QString OverflowText = QStringLiteral("超出范围");
};
TShdTotals NoteTotals(const QStringList &amountCells, QStringView discountText);

// The header as the entry window's boxes hold it; amounts stay texts until they are written.
struct TShdHeader
{
    QString djbh, ddh, wldw, dflxr, dfdh, dfdz, jsr, cydw, cyr, cydh, ydhm, fphm, bz;
    QString yf, djje, yjje, yhje; // 运费, 单据金额, 本单已收, 优惠金额
    QDate ywrq;
    bool wldwxx = false; // 更多信息 ticked
    bool wlxx = false;   // 使用物流信息 ticked
};

// The business date as written: 'yyyy-m-d' in quotes.
QString ShdDateLiteral(const QDate &date);

// The statements of a save.
namespace ShdSql {

inline constexpr QStringView HeaderTable = u"Shdzb";
inline constexpr QStringView HeaderView = u"Shdzbst";
inline constexpr QStringView LineTable = u"Shdcb";

// The header insert of a new note, with both placeholders; `lry` the operator.
QString headerInsert(const TShdHeader &h, const QString &lry, const TShdDecimals &dec);
// The header update of note `lsh`.
QString headerUpdate(const TShdHeader &h, const QString &lry, const QString &lsh, const TShdDecimals &dec);
// One line statement: `cols` the layout entries of the grid's columns 1.. in grid order, `cells` their texts
// (same order), `quotedKey` the key as an SQL literal, `xh` the line number. Text columns are quoted; every
// other cell is converted first (decimals: the entry's XSWS, integers and flags whole numbers), so no typed
// text reaches the statement unquoted.
QString lineInsert(const QList<TColInfo_vo> &cols, const QStringList &cells, const QString &quotedKey, int xh);
// The whole batch: header insert (adding) or update + delete of the lines (modifying), then one line
// statement per row whose 商品名称 cell is not blank, numbered 1..n. `rows`: the cells of every grid row.
QStringList saveBatch(bool adding, const TShdHeader &h, const QString &lry, const QString &lsh,
                      const QList<TColInfo_vo> &cols, const QList<QStringList> &rows, const TShdDecimals &dec);
// The sales of a goods item by name and model (with `customer`, to that customer only) as the line view Shdmxst
// shows them, read from the two tables behind it: `select` + " from Shdcb c join Shdzb z on z.lsh = c.lsh where
// c.spmc = ... and c.xhgg = ..." [+ " and z.wldw = ..."]. The same rows as the view (its other joins find at most
// one partner and one employee a note), without the view's join of every note's partner and handler, which the
// engine cannot keep from reading every sale of the goods through it. Columns: c. of the line, z. of the note.
QString goodsSalesSql(const QString &select, const QString &spmc, const QString &xhgg, const QString &customer = {});
// The refresh query of a save: `headerSelect` ("select ...") + " from Shdzbst where lsh = " + the key or the
// placeholder when adding.
QString refresh(const QString &headerSelect, bool adding, const QString &lsh);

} // namespace ShdSql
