/*
 * Fetches and shows the rows of a delivery statement on top of the shared report window, with one
 * select put together from the grid layout, the kind's view and the condition clause. The base's
 * run button calls SetSqlTiaoJian, loadRows and SetJieGuoCap in that order. A title click or a
 * saved sort goes straight to DbGrd1Fill and reuses the clause in fSqlTiaoJian, so a new sort does
 * not read the condition panels again. The sort itself lives in the layout record Zbzd(), which
 * the select and the sort button's caption both follow.
 */
#include "stats/tfrmdanjutonjibase.h"

#include "common/utils.h"
#include "frame/gridlayoutbinding.h"
#include "gateway/tdm1.h"
#include "gateway/settingkeys.h"
#include "frame/windowkind.h"
#include "widgets/datagrid.h"
#include "widgets/tfrmcolinfoset.h"
#include "widgets/tfrmpaixusezhi.h"

#include <QComboBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The base's pieces, checked before anything is built.
TTonJiSetup setupOf(const TDanJuTonJiKind &k)
{
    TTonJiSetup s = TonJiSetupOf(k, k.HiddenPanels);
    // Has to be set before RequireTonJiKind, which checks that the default is one of the presets
    // on offer.
    s.defaultPreset = u"前1月"_s;
    RequireTonJiKind(s);
    RequireKindPiece(!k.StName.isEmpty(), k.Name, u"StName");
    RequireKindPiece(!k.SumFields.isEmpty(), k.Name, u"SumFields");
    RequireKindPiece(k.DanJuXinXiClass && !k.DanJuXinXiSname.isEmpty(), k.Name, u"DanJuXinXiClass/DanJuXinXiSname");
    return s;
}

} // namespace

// The base is initialised before the TDanJuTonJiKind part, so setupOf works on the parameter; the
// members copied from the kind do not exist yet at that point.
TFrmDanJuTonJiBase::TFrmDanJuTonJiBase(const TDanJuTonJiKind &kind, QWidget *parent)
    : TFrmTonJiBase(setupOf(kind), parent), TDanJuTonJiKind(kind)
{
    pnlTitle->setObjectName(u"pnl5"_s);
    Cbb3->setObjectName(u"cbb3"_s);
    btn1 = new QPushButton(u"查看单据"_s, tlb1);
    btn1->setObjectName(u"btn1"_s);
    btn2 = new QPushButton(u"置列显示"_s, tlb1);
    btn2->setObjectName(u"btn2"_s);
    pnl3 = new QWidget(tlb1);
    pnl3->setObjectName(u"pnl3"_s);
    auto *sortBox = new QHBoxLayout(pnl3);
    sortBox->setContentsMargins(12, 0, 0, 0);
    btn22 = new QPushButton(u"单列排序"_s, pnl3);
    btn22->setObjectName(u"btn22"_s);
    btn22->setToolTip(u"排序方式设置"_s);
    sortBox->addWidget(btn22);
    for (QPushButton *b : {btn1, btn2, btn22})
        b->setAutoDefault(false);
    // The base has already put btn3 and btn4 in the toolbar, so the order becomes btn1, btn3,
    // btn4, btn2, pnl3.
    toolbarLayout()->insertWidget(0, btn1);
    toolbarLayout()->addWidget(btn2);
    toolbarLayout()->addWidget(pnl3);

    connect(btn1, &QPushButton::clicked, this, &TFrmDanJuTonJiBase::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TFrmDanJuTonJiBase::btn2Click);
    connect(btn22, &QPushButton::clicked, this, &TFrmDanJuTonJiBase::btn22Click);
    connect(DbGrdEh1, &DataGrid::titleClicked, this, &TFrmDanJuTonJiBase::DbGrdEh1TitleClick);
    connect(DbGrdEh1, &DataGrid::activated, this, &TFrmDanJuTonJiBase::btn1Click);
}

TFrmDanJuTonJiBase::~TFrmDanJuTonJiBase() = default;

void TFrmDanJuTonJiBase::FormShow()
{
    // The base goes first because it loads the layout, whose sort type decides the caption.
    TFrmTonJiBase::FormShow();
    setSortButtonCaption();
}

bool TFrmDanJuTonJiBase::SetSqlTiaoJian()
{
    const TTonJiTiaoJian t = tiaoJian();
    // Stored, not sent: DbGrd1Fill reads it for this run and for each later change of sort.
    fSqlTiaoJian = TonJiSqlTiaoJian(t, ClauseForm);
    SetTonJiTiaoJianCds({.withGoods = GoodsInRecord, .withText = false, .salesRules = false});
    return true;
}

QString TFrmDanJuTonJiBase::fillSql()
{
    // While the layout names no sort yet (a default set without one and no layout file), the rows come in the
    // order the saved layout will name: its first column, descending.
    TCols_vo &cols = Zbzd();
    if (binding()->sortClause().isEmpty() && !cols.ColInfos.isEmpty()) {
        const QString first = cols.ColInfos.first().DbZdm;
        // Fields and directions are parallel lists in the multi-column mode, so both are replaced
        // together with one entry each.
        if (cols.SortType == MuiltFieldSort) {
            cols.SortFields = {first};
            cols.SortValues = {u"desc"_s};
        } else {
            cols.SortType = SingleFieldSort;
            cols.SortField = first;
            cols.SortValue = u"desc"_s;
        }
    }
    return binding()->selectList() + u" from "_s + StName + u" "_s + fSqlTiaoJian + u" order by "_s +
           binding()->sortClause();
}

bool TFrmDanJuTonJiBase::DbGrd1Fill()
{
    DbGrdEh1->setUpdatesEnabled(false);
    QList<DataPacket> data;
    // A missing Dm1, a failed query and an answer without a packet all give false and leave the
    // old rows in the grid. One statement goes out, so its rows are in the first packet.
    const bool ok = Dm1 && Dm1->dmGetSj1({fillSql()}, TonJiQx, data) && !data.isEmpty();
    if (ok)
        showRows(data.first());
    DbGrdEh1->setUpdatesEnabled(true);
    SetDbGrd1Caption();
    return ok;
}

void TFrmDanJuTonJiBase::SetDbGrd1Caption()
{
    binding()->markSort();
}

bool TFrmDanJuTonJiBase::SetJieGuoCap()
{
    setTotals(SumFields.split(u','));
    return true;
}

void TFrmDanJuTonJiBase::DbGrdEh1TitleClick(const QString &fieldName)
{
    // Without rows a click is dropped before it can change the layout's sort.
    if (!hasRows())
        return;
    // The binding applies the click to the layout's sort (the warning of an unknown sort mode included).
    if (binding()->titleClicked(fieldName))
        DbGrd1Fill();
}

void TFrmDanJuTonJiBase::btn22Click()
{
    // The dialog works on the live layout. The order is made by the database, so a saved change
    // needs a new fetch.
    TFrmPaiXuSeZhi dlg(&Zbzd(), this);
    dlg.exec();
    if (dlg.HadSave)
        DbGrd1Fill();
    setSortButtonCaption();
}

void TFrmDanJuTonJiBase::setSortButtonCaption()
{
    btn22->setText(Zbzd().SortType == MuiltFieldSort ? u"多列排序"_s : u"单列排序"_s);
}

void TFrmDanJuTonJiBase::btn2Click()
{
    // The grid's present column state goes into the layout first, because the dialog edits the
    // layout and the rebuild starts from it.
    Zbzd().SetColSortandWidthFromDbGrd(DbGrdEh1);
    TFrmColInfoSet dlg(&Zbzd(), Xs, this);
    dlg.exec();
    if (!dlg.HasSave)
        return;
    // The rows stay; a column shown now gets its values with the next run.
    binding()->rebuildColumns();
    // Marks and totals are set per column, so the rebuilt columns need both again.
    SetDbGrd1Caption();
    SetJieGuoCap();
}

void TFrmDanJuTonJiBase::btn1Click()
{
    if (!hasRows() || DbGrdEh1->currentRow() < 0) {
        ShowTiShi(u"当前没有可供操作的记录！"_s);
        return;
    }
    // In the line statement several rows can share one lsh; they open the same note.
    const QString lsh = DbGrdEh1->value(DbGrdEh1->currentRow(), u"lsh").toString();
    OpenDanJuXinXi(DanJuXinXiClass, XsCaKan, lsh, handle(), SetIni::IsShowModal.read(fIniFile, DanJuXinXiSname, true),
                   this);
}
