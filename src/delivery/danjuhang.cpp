// 单据行: line entry on the delivery note's grid — editable cells, cell buttons, Enter, goods from the
// suggestion list, the goods picker or a scanned barcode, the automatic unit price, row commands and the
// recalculation of lines and totals. Members of TFrmSonHuoDanXinXi kept apart from the header boxes.

#include "danjuhang.h"

#include "shishitishi.h"
#include "sonhuodan.h"
#include "tfrmcankaodanjia.h"
#include "tfrmsonhuodanxinxi.h"

#include "common/datapacket.h"
#include "common/lbzdsets.h"
#include "common/utils.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "widgets/tfrmcolinfoset.h"
#include "widgets/tmystringgrid2.h"

#include "masterdata/tfrmsangpinziliaoguanli.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace DanJuHang {

// The descending sort makes "first 1" the most recent sale, and the greater lsh decides between
// sales with the same ywrq. An empty customer means that the sales are not narrowed to one buyer,
// so a caller that needs a customer has to check for one first, as GetLastJiaGe does.
QString lastPriceSql(const QString &spmc, const QString &xhgg, const QString &customer)
{
    return ShdSql::goodsSalesSql(u"select first 1 c.dj"_s, spmc, xhgg, customer) +
           u" order by z.ywrq desc, z.lsh desc"_s;
}

// An equality match on txm that may return no row, one or several; ScanBarCode goes on only with
// exactly one.
QString barcodeSql(const QString &code)
{
    return u"select * from spzl where txm = "_s + QuotedStr(code);
}

QString goodsNamedSql(const QString &spmc)
{
    return u"select * from spzl where spmc = "_s + QuotedStr(spmc);
}

// An empty field is answered without a search of the layout. The name comes back in lower case
// because callers use it as the key into a goods record and as the field list for the picker.
QString goodsField(const TCols_vo &layout, QStringView field)
{
    const int idx = field.isEmpty() ? -1 : layout.IndexOfDbZdm(field.toString());
    return idx < 0 ? QString() : layout.ColInfos[idx].DbZdm.toLower();
}

} // namespace DanJuHang

namespace {

// A variant that already holds a FixedDecimal is unpacked as it is; anything else goes through its
// text, so numbers delivered as strings work too.
FixedDecimal fixedOf(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<FixedDecimal>())
        return v.value<FixedDecimal>();
    return FixedDecimal::fromText(v.toString());
}

// The goods list's layout: the fields the grid shares with it go from a goods record into a line.
const TCols_vo &goodsLayout()
{
    // Built once, on the first call, and shared afterwards as a const reference, so loops over the
    // columns cost no rebuilding.
    static const TCols_vo layout = [] {
        TCols_vo c;
        SpzlLbzdSetPro(c);
        return c;
    }();
    return layout;
}

} // namespace

// Negative when the grid has no such column. Columns can be rearranged through lineColumnSettings,
// so look the index up when it is needed rather than keeping it.
int TFrmSonHuoDanXinXi::colOf(QStringView field) const
{
    return StrGrd1->columnOfField(field);
}

// A missing column reads as an empty text, so callers need no check of their own before reading.
QString TFrmSonHuoDanXinXi::cellOf(QStringView field, int row) const
{
    const int col = colOf(field);
    return col >= 0 ? StrGrd1->Cells(col, row) : QString();
}

void TFrmSonHuoDanXinXi::setUpLineEntry()
{
    StrGrd1->OnSelectCell = [this](int col, int row, bool &canSelect) { gridSelectCell(col, row, canSelect); };
    // The two columns are looked up on each request, so the ellipsis button stays with the goods
    // name and the price after a change of layout. gridEditButton answers the same two columns.
    StrGrd1->OnGetEditStyle = [this](int col, int, TMyStringGrid2::TEditStyle &style) {
        style = (col == colOf(u"SPMC") || col == colOf(u"DJ")) ? TMyStringGrid2::esEllipsis : TMyStringGrid2::esSimple;
    };
    StrGrd1->OnEditButtonClick = [this](TMyStringGrid2 *, int col, int row) { gridEditButton(col, row); };
    StrGrd1->OnKeyDown = [this](int key, Qt::KeyboardModifiers mods) { return gridKeyDown(key, mods); };
    StrGrd1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StrGrd1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (DanJuXianShiFangShi != XsCaKan)
            PopupMenu1->popup(StrGrd1->viewport()->mapToGlobal(pos));
    });
    connect(btn9, &QPushButton::clicked, this, [this] {
        if (DanJuXianShiFangShi != XsCaKan)
            StrGrd1->AppendRows(1);
    });
    connect(btn8, &QPushButton::clicked, this, [this] {
        // RowCount includes the heading in row 0. Four rows shrink to three, and at three nothing
        // happens, so the heading and two lines remain.
        if (DanJuXianShiFangShi != XsCaKan && StrGrd1->RowCount() > 3)
            StrGrd1->SetRowCount(StrGrd1->RowCount() - 1);
    });
    connect(N2, &QAction::triggered, this, [this] { StrGrd1->AppendRows(1); });
    connect(N1, &QAction::triggered, this, [this] { StrGrd1->DelRow(StrGrd1->Row()); });
    connect(btn10, &QPushButton::clicked, this, &TFrmSonHuoDanXinXi::lineColumnSettings);
    // Leaving the grid: the current row is recalculated and the goods list goes unless it took the focus.
    // Entering it: the goods name of the current cell as it was before typing (see FillTypedGoods).
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // A cell editor is a child of the grid, so focus passing between the grid and its editor
        // does not count as leaving. A null widget, as when the application loses focus, counts as
        // outside.
        auto inGrid = [this](QWidget *w) { return w && (w == StrGrd1 || StrGrd1->isAncestorOf(w)); };
        if (!inGrid(old) && inGrid(now))
            rememberGoodsCell(StrGrd1->Col(), StrGrd1->Row());
        if (!inGrid(old) || inGrid(now))
            return;
        // With the focus in the suggestion list the choice is still open, so the line is left
        // alone and the list stays visible.
        if (now && (now == SpSsTs || SpSsTs->isAncestorOf(now)))
            return;
        if (DanJuXianShiFangShi != XsCaKan) {
            // The goods are filled in before the recalculation, so that a price found here already
            // enters the amount and the totals.
            FillTypedGoods();
            ReCalc(StrGrd1->Row());
        }
        SpSsTs->hide();
    });
}

// Stores what FillTypedGoods compares against. Outside the goods name column the text is empty,
// which can't match a typed name because FillTypedGoods has returned on an empty one before it
// compares.
void TFrmSonHuoDanXinXi::rememberGoodsCell(int col, int row)
{
    m_goodsCell = {row, col == colOf(u"SPMC") ? StrGrd1->Cells(col, row).trimmed() : QString()};
}

// Completes model, unit and price for a name typed by hand, working on the grid's current cell. It
// must therefore run before rememberGoodsCell replaces the remembered text with that of the next
// cell.
void TFrmSonHuoDanXinXi::FillTypedGoods()
{
    // With suggestions the list does this; a name left as it was (or moved past) fills nothing.
    const int row = StrGrd1->Row(), col = StrGrd1->Col();
    if (TFraShiShiTiShiBase::enabled() || col != colOf(u"SPMC") || row < 1 || row >= StrGrd1->RowCount())
        return;
    const QString typed = StrGrd1->Cells(col, row).trimmed();
    if (typed.isEmpty() || (m_goodsCell.row == row && m_goodsCell.text == typed))
        return;
    // Recorded before the query, so an unknown or ambiguous name is looked up once and not again
    // each time the cell is left with the same text.
    m_goodsCell = {row, typed};
    QList<DataPacket> data;
    if (!Dm1->dmGetSj1({DanJuHang::goodsNamedSql(typed)}, Qx::WuXu, data) || data.isEmpty() || data[0].rowCount() != 1)
        return; // unknown, or a name of several goods: as typed
    const DataPacket &g = data[0];
    const QString xhgg = g.value(0, u"xhgg").toString();
    const int cXhgg = colOf(u"XHGG"), cDw = colOf(u"DW"), cDj = colOf(u"DJ");
    if (cXhgg > 0)
        StrGrd1->SetCells(cXhgg, row, xhgg);
    if (cDw > 0)
        StrGrd1->SetCells(cDw, row, g.value(0, u"dw").toString());
    if (cDj > 0) {
        // The goods record's own price goes in as the fallback, which GetLastJiaGe returns when
        // the chosen price rule finds no earlier sale.
        const FixedDecimal price = GetLastJiaGe(typed, xhgg, fixedOf(g.value(0, u"dj")));
        StrGrd1->SetCells(cDj, row, ShdMoney::format(price, CurXtszInfo.DanJiaXiaoSu));
    }
}

// Recalculates one line and then the totals over the whole grid. A row outside the lines, such as
// 0, refreshes only the totals. If one of the four columns is missing, nothing is changed, not
// even the totals.
void TFrmSonHuoDanXinXi::ReCalc(int row)
{
    const TShdDecimals dec = TShdDecimals::current();
    const int cSpmc = colOf(u"SPMC"), cDj = colOf(u"DJ"), cSl = colOf(u"SL"), cJe = colOf(u"JE");
    if (cSpmc < 0 || cDj < 0 || cSl < 0 || cJe < 0)
        return;
    if (row >= 1 && row < StrGrd1->RowCount()) {
        // Trims the cell in the grid's current column, so that blanks around typed text do not
        // reach the calculation or stay in the cell.
        const int cur = StrGrd1->Col();
        if (cur >= 1 && cur < StrGrd1->ColCount())
            StrGrd1->SetCells(cur, row, StrGrd1->Cells(cur, row).trimmed());
        // RecalcLine changes the texts in place. Price, quantity and amount are written back,
        // while the goods name serves only as input.
        TShdLineTexts line{StrGrd1->Cells(cSpmc, row), StrGrd1->Cells(cDj, row), StrGrd1->Cells(cSl, row),
                           StrGrd1->Cells(cJe, row)};
        RecalcLine(line, dec);
        StrGrd1->SetCells(cDj, row, line.dj);
        StrGrd1->SetCells(cSl, row, line.sl);
        StrGrd1->SetCells(cJe, row, line.je);
    }
    const TShdTotals t = totals();
    // The two boxes have separate overflow flags, so one can show the overflow text while the
    // other still shows a number.
    EdtDanJuJinE->setText(t.djjeOverflow ? TShdTotals::OverflowText : ShdMoney::format(t.djje, dec.JinE));
    EdtYinSouJinE->setText(t.overflow ? TShdTotals::OverflowText : ShdMoney::format(t.bdys, dec.JinE));
}

// Collects the amount texts of the lines below the heading and leaves the adding, with the
// discount box, to NoteTotals. Without an amount column the loop does not start and the list stays
// empty.
TShdTotals TFrmSonHuoDanXinXi::totals() const
{
    const int cJe = colOf(u"JE");
    QStringList amounts;
    amounts.reserve(StrGrd1->RowCount());
    for (int r = 1; cJe > 0 && r < StrGrd1->RowCount(); ++r)
        amounts << StrGrd1->Cells(cJe, r);
    return NoteTotals(amounts, EdtYouHuiJinE->text());
}

// Applies the price rule selected in CbbZiDonDanJia. An index outside the three handled rules
// keeps the current price. A failed query yields a default FixedDecimal, whereas a query that
// finds no sale keeps the current price.
FixedDecimal TFrmSonHuoDanXinXi::GetLastJiaGe(const QString &spmc, const QString &xhgg, FixedDecimal current)
{
    QString customer;
    switch (CbbZiDonDanJia->currentIndex()) {
    case DanJiaWeiLing:
        return FixedDecimal();
    case ZuiHouXiaoShouJia:
        break;
    case DanWeiZuiHouJia:
        customer = EdtWangLaiDanWei->text().trimmed();
        // lastPriceSql would take an empty customer as "sales to anybody", which is the other
        // rule, so the current price is kept instead.
        if (customer.isEmpty())
            return current;
        break;
    default:
        return current;
    }
    QList<DataPacket> data;
    // The gateway shows its own message for a failed batch; this one says what could not be had.
    if (!Dm1->dmGetSj1({DanJuHang::lastPriceSql(spmc, xhgg, customer)}, Qx::WuXu, data) || data.isEmpty()) {
        ShowTiShi(u"取得单价信息失败！"_s);
        return FixedDecimal();
    }
    if (data[0].rowCount() == 0)
        return current;
    return fixedOf(data[0].value(0, 0));
}

// Copies into the line the fields that the grid and the goods layout share; the other columns keep
// their text. The price is settled last, because its lookup reads the name and model back from the
// cells just filled.
void TFrmSonHuoDanXinXi::FillRowFromGoods(int row, const QVariantMap &record)
{
    const TCols_vo &layout = goodsLayout();
    for (int c = 1; c < StrGrd1->ColCount(); ++c) {
        const QString field = DanJuHang::goodsField(layout, StrGrd1->ColField(c));
        if (field.isEmpty())
            continue;
        const QVariant v = record.value(field);
        // A FixedDecimal inside a variant is a custom type, which QVariant::toString() does not
        // render unless a converter is registered, so it is turned into text explicitly.
        StrGrd1->SetCells(c, row,
                          v.metaType() == QMetaType::fromType<FixedDecimal>() ? fixedOf(v).toText() : v.toString());
    }
    const int cDj = colOf(u"DJ");
    if (cDj < 0)
        return;
    // This is the price just copied from the goods record, or the one already in the cell when the
    // layout has no price field. It serves as the fallback for the lookup.
    const FixedDecimal current = ShdMoney::toNumber(StrGrd1->Cells(cDj, row).trimmed());
    const int cXhgg = colOf(u"XHGG");
    const FixedDecimal price = GetLastJiaGe(cellOf(u"SPMC", row).trimmed(),
                                            cXhgg > 0 ? StrGrd1->Cells(cXhgg, row).trimmed() : QString(), current);
    StrGrd1->SetCells(cDj, row, ShdMoney::format(price, CurXtszInfo.DanJiaXiaoSu));
}

// Takes over the highlighted entry of the suggestion list; gridKeyDown calls it on Enter. The
// steps match FillRowFromGoods, but the row is the grid's current one and the list's own layout
// maps the fields.
void TFrmSonHuoDanXinXi::SangPinZiDonSangPin()
{
    if (SpSsTs->rowCount() <= 0)
        return;
    // The record is taken before the list is hidden and before the editor closes, so neither step
    // can affect which goods are used.
    const QVariantMap rec = SpSsTs->currentRecord();
    SpSsTs->hide();
    if (StrGrd1->EditorMode())
        StrGrd1->SetEditorMode(false);
    const int row = StrGrd1->Row();
    // The list's own layout decides which of its fields go into which column.
    const TCols_vo &layout = SpSsTs->Lbzd();
    for (int c = 1; c < StrGrd1->ColCount(); ++c) {
        const QString field = DanJuHang::goodsField(layout, StrGrd1->ColField(c));
        if (field.isEmpty())
            continue;
        const QVariant v = rec.value(field);
        StrGrd1->SetCells(c, row,
                          v.metaType() == QMetaType::fromType<FixedDecimal>() ? fixedOf(v).toText() : v.toString());
    }
    const int cDj = colOf(u"DJ");
    if (cDj > 0) {
        const int cXhgg = colOf(u"XHGG");
        // Name and model are read from the cells that the loop above has filled, so this lookup
        // has to come after it.
        const FixedDecimal price =
            GetLastJiaGe(cellOf(u"SPMC", row).trimmed(), cXhgg > 0 ? StrGrd1->Cells(cXhgg, row).trimmed() : QString(),
                         ShdMoney::toNumber(StrGrd1->Cells(cDj, row).trimmed()));
        StrGrd1->SetCells(cDj, row, ShdMoney::format(price, CurXtszInfo.DanJiaXiaoSu));
    }
    const int cSl = colOf(u"SL");
    if (cSl > 0) {
        m_selectSuspended = true; // the row stays the same: nothing to recalculate on the way
        StrGrd1->SetCurrentCell(cSl, row);
        m_selectSuspended = false;
    }
}

QString TFrmSonHuoDanXinXi::currentCellText() const
{
    // An open editor holds the text being typed.
    if (auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget()); line && StrGrd1->isAncestorOf(line))
        return line->text();
    return StrGrd1->Cells(StrGrd1->Col(), StrGrd1->Row());
}

// Tells whether suggestions are due: the focus must be in the grid or its editor, on a goods name
// that is not blank. The anchor and width are set only when the answer is true.
bool TFrmSonHuoDanXinXi::GetGrpSangPinNeedTiShi(QString &text, QRect &anchor, int &width)
{
    if (!StrGrd1->hasFocus() && !StrGrd1->isAncestorOf(QApplication::focusWidget()))
        return false;
    const int col = StrGrd1->Col();
    if (col != colOf(u"SPMC"))
        return false;
    text = currentCellText().trimmed();
    if (text.isEmpty())
        return false;
    const QPoint gridPos = StrGrd1->mapTo(this, QPoint(0, 0));
    const QRect cell = StrGrd1->CellRect(col, StrGrd1->Row());
    const int col0 = StrGrd1->ColWidths(0);
    // The anchor is in this form's coordinates and leaves out fixed column 0. With the grid at x
    // 10, 800 wide, and column 0 30 wide, it starts at x 40 and spans 770, at the height of the
    // current row.
    anchor = QRect(gridPos.x() + col0, gridPos.y() + cell.top(), StrGrd1->width() - col0, cell.height());
    width = StrGrd1->width() - col0;
    SpSsTs->setOwnered(StrGrd1);
    return true;
}

// Here col and row are the cell being entered, while the grid's own Col and Row are still used for
// the line being left. That line is completed and recalculated first, and the new cell is
// remembered last.
void TFrmSonHuoDanXinXi::gridSelectCell(int col, int row, bool &)
{
    if (m_selectSuspended)
        return;
    if (DanJuXianShiFangShi == XsCaKan) {
        StrGrd1->SetEditing(false);
    } else {
        // Columns whose layout entry has SFZD set can't be edited. A field the layout does not
        // know gives -1 and stays editable.
        const int idx = Cbzd().IndexOfDbZdm(StrGrd1->ColField(col));
        StrGrd1->SetEditing(!(idx >= 0 && Cbzd().ColInfos[idx].SFZD));
    }
    SpSsTs->hide();
    if (DanJuXianShiFangShi != XsCaKan) {
        FillTypedGoods();
        ReCalc(StrGrd1->Row());
    }
    rememberGoodsCell(col, row);
}

// True means that the key has been dealt with here; false leaves it to the grid. When the note is
// only being viewed, every key goes straight to the grid.
bool TFrmSonHuoDanXinXi::gridKeyDown(int key, Qt::KeyboardModifiers)
{
    if (DanJuXianShiFangShi == XsCaKan)
        return false;
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        // Other keys may change the typed text, so they ask for new suggestions; Escape, Tab and
        // Backtab do not.
        if (key != Qt::Key_Escape && key != Qt::Key_Tab && key != Qt::Key_Backtab)
            postTiShi(SpTiShiEvent);
        return false;
    }
    // A visible list with entries takes Enter before the other cases, so the key picks goods and
    // doesn't move the cell.
    if (SpSsTs->isVisible() && SpSsTs->rowCount() > 0) {
        SangPinZiDonSangPin();
        return true;
    }
    if (StrGrd1->Col() == colOf(u"SPMC") && currentCellText().trimmed().isEmpty()) {
        // The row is captured by value because the picker opens later, from the event loop, once
        // this key handler has returned. By then the current row could be another one.
        const int row = StrGrd1->Row();
        QMetaObject::invokeMethod(
            this, [this, row] { chooseGoods(row); }, Qt::QueuedConnection);
        return true;
    }
    // Enter on the last cell of the last row: one more row (as "+" does), and the grid moves on into it.
    if (StrGrd1->Col() == StrGrd1->ColCount() - 1 && StrGrd1->Row() == StrGrd1->RowCount() - 1)
        StrGrd1->AppendRows(1);
    return false;
}

void TFrmSonHuoDanXinXi::gridEditButton(int col, int row)
{
    if (DanJuXianShiFangShi == XsCaKan)
        return;
    if (col == colOf(u"SPMC"))
        chooseGoods(row);
    else if (col == colOf(u"DJ"))
        choosePrice(row);
}

// Asks the picker only for the fields that the grid's columns can take. Cancelling returns before
// the editor or the line is touched.
void TFrmSonHuoDanXinXi::chooseGoods(int row)
{
    QStringList fields;
    const TCols_vo &layout = goodsLayout();
    for (int c = 1; c < StrGrd1->ColCount(); ++c) {
        const QString f = DanJuHang::goodsField(layout, StrGrd1->ColField(c));
        if (!f.isEmpty())
            fields << f;
    }
    QVariantMap rec;
    if (!ChooseRecord<TFrmSangPinZiLiaoGuanLi>(this, fields, rec))
        return;
    if (StrGrd1->EditorMode())
        StrGrd1->SetEditorMode(false);
    FillRowFromGoods(row, rec);
    const int cDj = colOf(u"DJ"), cSl = colOf(u"SL");
    // The cursor goes to whichever of price and quantity comes first. Price in column 4 and
    // quantity in 6 give 4, quantity in 3 gives 3, and with no quantity column the price is taken.
    // With neither, the result is -1 and the cursor stays.
    const int next = (cDj > 0 && (cSl < 0 || cDj < cSl)) ? cDj : cSl;
    if (next > 0) {
        m_selectSuspended = true;
        StrGrd1->SetCurrentCell(next, row);
        m_selectSuspended = false;
    }
    StrGrd1->setFocus();
}

// Needs a goods name and does nothing without one. The amount isn't recalculated here; that
// follows when the cell or the grid is left.
void TFrmSonHuoDanXinXi::choosePrice(int row)
{
    const QString spmc = cellOf(u"SPMC", row).trimmed();
    if (spmc.isEmpty())
        return;
    const int cXhgg = colOf(u"XHGG"), cDw = colOf(u"DW"), cDj = colOf(u"DJ");
    FixedDecimal price;
    if (!TFrmCanKaoDanJia::chooseReferencePrice(this, sName, EdtWangLaiDanWei->text().trimmed(), spmc,
                                                cXhgg > 0 ? StrGrd1->Cells(cXhgg, row).trimmed() : QString(),
                                                cDw > 0 ? StrGrd1->Cells(cDw, row).trimmed() : QString(), price))
        return;
    if (StrGrd1->EditorMode())
        StrGrd1->SetEditorMode(false);
    // The price column surely exists at this point, since gridEditButton calls this only for a
    // click in that column.
    StrGrd1->SetCells(cDj, row, ShdMoney::format(price, CurXtszInfo.DanJiaXiaoSu));
}

void TFrmSonHuoDanXinXi::ScanBarCode()
{
    const QString code = EdtBarCode->text().trimmed();
    if (code.isEmpty())
        return;
    // Selecting the code lets the next scan overwrite it if this one fails; after a successful
    // lookup the box is cleared instead.
    EdtBarCode->selectAll();
    QList<DataPacket> data;
    if (!Dm1->dmGetSj1({DanJuHang::barcodeSql(code)}, Qx::WuXu, data) || data.isEmpty()) {
        scanHint->setText(u"扫描失败！"_s);
        return;
    }
    const DataPacket &g = data[0];
    if (g.rowCount() != 1) {
        ShowTiShi(u"此条码的商品不存在！"_s);
        scanHint->setText(u"扫描失败！"_s);
        return;
    }
    EdtBarCode->clear();
    const QString spmc = g.value(0, u"spmc").toString();
    const QString xhgg = g.value(0, u"xhgg").toString();
    const int cSpmc = colOf(u"SPMC"), cXhgg = colOf(u"XHGG"), cDw = colOf(u"DW"), cDj = colOf(u"DJ"),
              cSl = colOf(u"SL");
    // Goods already on the note get one more on their existing line, so a quantity of 2 becomes 3
    // and the price there is kept. Name and model must both match; without a model column the name
    // alone decides.
    for (int r = 1; r < StrGrd1->RowCount(); ++r) {
        if (StrGrd1->Cells(cSpmc, r) == spmc && (cXhgg < 0 || StrGrd1->Cells(cXhgg, r) == xhgg)) {
            const FixedDecimal sl = ShdMoney::toNumber(StrGrd1->Cells(cSl, r).trimmed()) + FixedDecimal::fromInt(1);
            StrGrd1->SetCells(cSl, r, sl.toText());
            ReCalc(r);
            scanHint->setText(u"扫描成功！"_s);
            return;
        }
    }
    // The goods name column is identified by its heading text, read from row 0, so this follows
    // whatever caption the layout gives it.
    const int row = StrGrd1->GetCanInputContentRow({StrGrd1->Cells(cSpmc, 0)});
    StrGrd1->SetCells(cSpmc, row, spmc);
    if (cXhgg > 0)
        StrGrd1->SetCells(cXhgg, row, xhgg);
    if (cDw > 0)
        StrGrd1->SetCells(cDw, row, g.value(0, u"dw").toString());
    StrGrd1->SetCells(cSl, row, FixedDecimal::fromInt(1).toText());
    const FixedDecimal preset = fixedOf(g.value(0, u"dj"));
    StrGrd1->SetCells(cDj, row, preset.toText());
    const FixedDecimal price = GetLastJiaGe(spmc, xhgg, preset);
    StrGrd1->SetCells(cDj, row, ShdMoney::format(price, CurXtszInfo.DanJiaXiaoSu));
    ReCalc(row);
    scanHint->setText(u"扫描成功！"_s);
}

void TFrmSonHuoDanXinXi::lineColumnSettings()
{
    if (DanJuXianShiFangShi == XsCaKan) {
        ShowTiShi(u"在查看单据时不可以进行列设置！"_s);
        return;
    }
    if (!AskYesNo(u"注意，执行此操作，将会清空表格内的数据！！！"_s))
        return;
    TCols_vo &cols = Cbzd();
    // The order and widths now on screen are put into the layout first, so that the dialog starts
    // from what the user sees.
    cols.SetColSortAndWidthFromStrGrd(StrGrd1);
    // gridSelectCell reads the same layout object that the dialog edits, so it is kept idle until
    // the dialog has closed.
    m_selectSuspended = true;
    TFrmColInfoSet dlg(&cols, Tx, this);
    dlg.exec();
    m_selectSuspended = false;
    // Leaving the dialog without saving keeps the lines, despite the warning confirmed earlier.
    if (!dlg.HasSave)
        return;
    // The texts belong to the old column positions, so they are cleared before the columns are
    // rebuilt. The recalculation then brings the totals in line with the emptied grid.
    StrGrd1->DelContent();
    ReCalc(1);
    rebuildGridColumns();
}

void TFrmSonHuoDanXinXi::rebuildGridColumns()
{
    // The dialog left the entries in their new order; the grid takes them as they stand (their Xh follow from
    // the grid when the layout is saved).
    TCols_vo &cols = Cbzd();
    cols.FillStrGrdCol(StrGrd1);
    cols.SetColSortAndWidthFromStrGrd(StrGrd1);
    // ReCalc finds its columns by field name, so it works with the new order straight away.
    ReCalc(1);
}
