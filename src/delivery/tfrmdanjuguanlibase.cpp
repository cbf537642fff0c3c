/*
 * Runs a document list window: paged headers, the lines of the current header and a filter panel,
 * shaped by a TDanJuGuanLiKind that names tables, permissions and the entry window. FormShow reads
 * the settings and starts a timer, whose tick fills the date tree and loads the first page. From
 * then on SetSqlTiaoJian or Search sets the condition, loadPage fills the headers and LoadLines
 * follows the current row. The commands that write do not touch the grids; ExecuteCmd changes them
 * when a notification arrives. m_suspendTree and m_loadingRows mute the signals raised while code
 * fills the widgets.
 */
#include "delivery/tfrmdanjuguanlibase.h"

#include "common/datapacket.h"
#include "common/fixeddecimal.h"
#include "common/utils.h"
#include "delivery/sonhuodan.h"
#include "delivery/tfrmcakanxuanzebase.h"
#include "delivery/tfrmdanjuxinxibase.h"
#include "delivery/tfrmpiliangjiezang.h"
#include "frame/findbar.h"
#include "frame/gridlayoutbinding.h"
#include "frame/pagingbar.h"
#include "frame/windowkind.h"
#include "gateway/messageids.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "gateway/tdm1.h"
#include "print/danjudayin.h"
#include "widgets/datagrid.h"
#include "widgets/tfrmcolinfoset.h"
#include "widgets/tfrmpaixusezhi.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

const QString TFrmDanJuGuanLiBase::AllDatesText = u"(所有日期)"_s;
const QString TFrmDanJuGuanLiBase::SearchResText = u"(查找结果)"_s;

namespace {

// DuRuIniZhi falls back to this when the stored panel width is smaller or would leave the right
// side too little room.
constexpr int MinLeftWidth = 186;

QString sortCaption(const TCols_vo &cols)
{
    return cols.SortType == MuiltFieldSort ? u"多列排序"_s : u"单列排序"_s;
}

QLineEdit *readOnlyEdit(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

// Runs in the constructor's initialiser list, so the kind is tested before buildUi uses it. A
// permission of 0 counts as missing. CSt may be empty for a kind without lines, but once it is
// set, CbzdSetPro and CTb are needed too.
const TDanJuGuanLiKind &checked(const TDanJuGuanLiKind &k)
{
    const QStringView name = k.Name;
    RequireKindPiece(!k.Name.isEmpty(), name, u"Name");
    RequireKindPiece(!k.Caption.isEmpty(), name, u"Caption");
    RequireKindPiece(k.ZbzdSetPro, name, u"ZbzdSetPro");
    RequireKindPiece(!k.ZTb.isEmpty() && !k.ZSt.isEmpty(), name, u"ZTb/ZSt");
    RequireKindPiece(k.CSt.isEmpty() || (k.CbzdSetPro && !k.CTb.isEmpty()), name, u"CbzdSetPro/CTb");
    RequireKindPiece(k.DjTjQx && k.DjXgQx && k.DjScQx, name, u"DjTjQx/DjXgQx/DjScQx");
    RequireKindPiece(k.DjShQx && k.DjFsQx && k.DjDyQx, name, u"DjShQx/DjFsQx/DjDyQx");
    RequireKindPiece(k.DjSkQx && k.DjYhQx && k.DjPljzQx, name, u"DjSkQx/DjYhQx/DjPljzQx");
    RequireKindPiece(k.DanJuXinXiClass && !k.DanJuXinXiSname.isEmpty(), name, u"DanJuXinXiClass/DanJuXinXiSname");
    RequireKindPiece(!k.DanJuMuBanName.isEmpty(), name, u"DanJuMuBanName");
    return k;
}

} // namespace

TFrmDanJuGuanLiBase::TFrmDanJuGuanLiBase(const TDanJuGuanLiKind &kind, QWidget *parent)
    : TFrmBase(parent), TDanJuGuanLiKind(checked(kind))
{
    nameAccountSetWindow(Caption, Name);
    designedSize = QSize(1000, 680);
    buildUi();
}

// The child widgets still exist here, since Qt deletes them in the base destructor, so
// saveSettings can read their sizes and captions.
TFrmDanJuGuanLiBase::~TFrmDanJuGuanLiBase()
{
    // A window freed without closing (the main window ending with its tabs) keeps its settings too.
    saveSettings();
}

void TFrmDanJuGuanLiBase::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    root->setSpacing(2);

    // Toolbar.
    auto *bar = new QHBoxLayout;
    auto button = [&](QPushButton *&b, const QString &caption) {
        b = new QPushButton(caption, this);
        bar->addWidget(b);
    };
    button(btn4, u"查看"_s);
    button(btn5, u"添加"_s);
    button(btn6, u"修改"_s);
    button(btn17, u"刷新"_s);
    button(btn7, u"删除"_s);
    button(btn28, u"审核"_s);
    button(btn29, u"反审"_s);
    button(btn15, u"批量结账"_s);
    button(btn18, u"收款"_s);
    button(btn9, u"打印"_s);
    button(btn13, u"设置"_s);
    bar->addStretch();
    root->addLayout(bar);
    pm2 = new QMenu(this);
    N6 = pm2->addAction(u"主表列显示设置"_s);
    N1 = pm2->addAction(u"明细列显示设置"_s);
    btn13->setMenu(pm2);

    findBar = new TFindBar(this);
    findBar->setLogicalAllowed(true);
    findBar->setRefuseNumberMark(true);
    root->addWidget(findBar);

    // Left filter panel.
    splitterLeft = new QSplitter(Qt::Horizontal, this);
    pnlLeft = new QWidget(splitterLeft);
    auto *left = new QVBoxLayout(pnlLeft);
    left->setContentsMargins(0, 0, 0, 0);

    left->addWidget(buildPartyGroup(pnlLeft, KeHuParty));
    left->addWidget(new QLabel(u"按业务日期查看"_s, pnlLeft));
    tvYeWuRiQi = new QTreeWidget(pnlLeft);
    tvYeWuRiQi->setHeaderHidden(true);
    left->addWidget(tvYeWuRiQi, 1);

    auto *grpStatus = new QGroupBox(pnlLeft);
    auto *gs = new QGridLayout(grpStatus);
    ChkSenHeZuangTai = new QCheckBox(u"审核状态"_s, grpStatus);
    RBtnWeiSenHe = new QRadioButton(u"未审核"_s, grpStatus);
    RBtnYiSenHe = new QRadioButton(u"已审核"_s, grpStatus);
    ChkZangKuanZuangTai = new QCheckBox(u"账款状态"_s, grpStatus);
    RBtnWeiJieQin = new QRadioButton(u"未结清"_s, grpStatus);
    RBtnYiJieQin = new QRadioButton(u"已结清"_s, grpStatus);
    // Two independent pairs in one box.
    auto *shenHe = new QWidget(grpStatus);
    auto *sh = new QHBoxLayout(shenHe);
    sh->setContentsMargins(0, 0, 0, 0);
    // Adding the radios to this layout moves them from the group box to the pair's own widget.
    // Qt's auto-exclusion works per parent, so without the two widgets ticking 已审核 would clear
    // 未结清.
    sh->addWidget(RBtnWeiSenHe);
    sh->addWidget(RBtnYiSenHe);
    auto *zhangKuan = new QWidget(grpStatus);
    auto *zk = new QHBoxLayout(zhangKuan);
    zk->setContentsMargins(0, 0, 0, 0);
    zk->addWidget(RBtnWeiJieQin);
    zk->addWidget(RBtnYiJieQin);
    gs->addWidget(ChkSenHeZuangTai, 0, 0);
    gs->addWidget(shenHe, 1, 0);
    gs->addWidget(ChkZangKuanZuangTai, 2, 0);
    gs->addWidget(zhangKuan, 3, 0);
    RBtnWeiSenHe->setChecked(true);
    RBtnWeiJieQin->setChecked(true);
    left->addWidget(grpStatus);

    left->addWidget(buildPartyGroup(pnlLeft, JinShouRenParty));
    pnlLeft->setMinimumWidth(MinLeftWidth - 1);

    // Right panel: headers, paging, lines.
    auto *right = new QWidget(splitterLeft);
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(2);
    splitterLines = new QSplitter(Qt::Vertical, right);
    auto *top = new QWidget(splitterLines);
    auto *tl = new QVBoxLayout(top);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(2);
    DbGrdEhZb = new DataGrid(top);
    tl->addWidget(DbGrdEhZb, 1);
    auto *pagingRow = new QHBoxLayout;
    btn19 = new QPushButton(u"<"_s, top);
    btn19->setFixedWidth(24);
    pagingBar = new TPagingBar(top);
    btn22 = new QPushButton(u"单列排序"_s, top);
    btn22->setToolTip(u"排序方式设置"_s);
    btn20 = new QPushButton(u"∨"_s, top);
    btn20->setFixedWidth(24);
    pagingRow->addWidget(btn19);
    pagingRow->addWidget(pagingBar, 1);
    pagingRow->addWidget(btn22);
    pagingRow->addWidget(btn20);
    tl->addLayout(pagingRow);
    DbGrdEhCb = new DataGrid(splitterLines);
    DbGrdEhCb->setMinimumHeight(50);
    top->setMinimumHeight(100);
    splitterLines->setChildrenCollapsible(false);
    splitterLines->setStretchFactor(0, 1);
    rl->addWidget(splitterLines);
    splitterLeft->setChildrenCollapsible(false);
    splitterLeft->setStretchFactor(1, 1);
    root->addWidget(splitterLeft, 1);

    pm1 = new QMenu(this);
    N2 = pm1->addAction(u"查看单据"_s);
    N19 = pm1->addAction(u"打印单据"_s);
    N3 = pm1->addAction(u"添加单据"_s);
    N5 = pm1->addAction(u"修改单据"_s);
    N11 = pm1->addAction(u"删除单据"_s);
    N13 = pm1->addAction(u"审核单据"_s);
    N14 = pm1->addAction(u"反审单据"_s);
    N16 = pm1->addAction(u"修改已收金额"_s);
    N17 = pm1->addAction(u"修改优惠金额"_s);
    N20 = pm1->addAction(u"批量结账"_s);
    DbGrdEhZb->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DbGrdEhZb->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pm1->popup(DbGrdEhZb->view()->viewport()->mapToGlobal(p)); });

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &TFrmDanJuGuanLiBase::timer1Tick);

    // Commands.
    const QList<std::pair<QPushButton *, QAction *>> pairs{{btn4, N2},   {btn9, N19},  {btn5, N3},
                                                           {btn6, N5},   {btn7, N11},  {btn28, N13},
                                                           {btn29, N14}, {btn18, N16}, {btn15, N20}};
    // Matched to `pairs` by position: entry 0 ties btn4 and N2 to ChaKan. A command has to be
    // added to or taken from both lists at the same index, or buttons would run their neighbour's
    // command.
    const QList<void (TFrmDanJuGuanLiBase::*)()> commands{
        &TFrmDanJuGuanLiBase::ChaKan,  &TFrmDanJuGuanLiBase::DaYin,    &TFrmDanJuGuanLiBase::TianJia,
        &TFrmDanJuGuanLiBase::XiuGai,  &TFrmDanJuGuanLiBase::ShanChu,  &TFrmDanJuGuanLiBase::ShenHe,
        &TFrmDanJuGuanLiBase::FanShen, &TFrmDanJuGuanLiBase::ShouKuan, &TFrmDanJuGuanLiBase::PiLiangJieZang};
    for (int i = 0; i < pairs.size(); ++i) {
        const auto slot = commands.at(i);
        connect(pairs.at(i).first, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
        connect(pairs.at(i).second, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    }
    connect(N17, &QAction::triggered, this, &TFrmDanJuGuanLiBase::XiuGaiYouHui);
    connect(btn17, &QPushButton::clicked, this, &TFrmDanJuGuanLiBase::ShuaXin);
    connect(N6, &QAction::triggered, this, &TFrmDanJuGuanLiBase::ZhuBiaoLieSheZhi);
    connect(N1, &QAction::triggered, this, &TFrmDanJuGuanLiBase::MingXiLieSheZhi);
    connect(btn22, &QPushButton::clicked, this, &TFrmDanJuGuanLiBase::PaiXuSheZhi);
    connect(findBar, &TFindBar::findRequested, this, &TFrmDanJuGuanLiBase::Search);
    connect(pagingBar, &TPagingBar::pageRequested, this, &TFrmDanJuGuanLiBase::pageRequested);
    // Another page size moves the page borders, so the old page number would show different notes;
    // start again at page 1.
    connect(pagingBar, &TPagingBar::pageSizeChanged, this, [this](int) { pageRequested(1); });
    connect(DbGrdEhZb, &DataGrid::currentRowChanged, this, &TFrmDanJuGuanLiBase::headerRowChanged);
    connect(DbGrdEhZb, &DataGrid::activated, this, &TFrmDanJuGuanLiBase::ChaKan);
    connect(btn19, &QPushButton::clicked, this, [this] { setLeftVisible(!pnlLeft->isVisible()); });
    connect(btn20, &QPushButton::clicked, this, [this] { setLineGridVisible(!lineGridShown()); });

    // Filter panel.
    connect(tvYeWuRiQi, &QTreeWidget::currentItemChanged, this, &TFrmDanJuGuanLiBase::dateTreeChanged);
    connect(ChkSenHeZuangTai, &QCheckBox::clicked, this,
            [this] { statusTicked(ChkSenHeZuangTai, RBtnWeiSenHe, RBtnYiSenHe); });
    connect(ChkZangKuanZuangTai, &QCheckBox::clicked, this,
            [this] { statusTicked(ChkZangKuanZuangTai, RBtnWeiJieQin, RBtnYiJieQin); });
    // clicked is raised by the operator, not by setChecked, so the defaults set in this method
    // load nothing.
    for (QRadioButton *rb : {RBtnWeiSenHe, RBtnYiSenHe, RBtnWeiJieQin, RBtnYiJieQin})
        connect(rb, &QRadioButton::clicked, this, &TFrmDanJuGuanLiBase::reload);
    // The check box uses clicked, which the setChecked calls in partyChoose and partyTicked do not
    // raise, so neither opens a second dialog. The radios use toggled because partyChoose does set
    // them by code and the enabled state has to follow.
    for (const TPartyKind *k : {&KeHuParty, &JinShouRenParty}) {
        connect(this->*k->chk, &QCheckBox::clicked, this, [this, k] { partyTicked(*k); });
        connect(this->*k->btn, &QPushButton::clicked, this, [this, k] { partyChoose(*k); });
        for (QRadioButton *rb : {this->*k->byName, this->*k->byCategory})
            connect(rb, &QRadioButton::toggled, this, [this, k] { setPartyPanel(*k); });
    }
    // Only the enabling of the radios takes effect here: the reload inside returns at once because
    // m_zb does not exist yet.
    statusTicked(ChkSenHeZuangTai, RBtnWeiSenHe, RBtnYiSenHe);
    statusTicked(ChkZangKuanZuangTai, RBtnWeiJieQin, RBtnYiJieQin);
    m_suspendTree = true; // no reload before the first tick
    SetKeHuMianBan();
    SetJinSouRenMianBan();
    m_suspendTree = false;
}

// Holds pointers to members instead of widgets, so one static table serves each window of this
// class and the party code exists once: `this->*k.chk` is this window's own check box. The last
// entry points to the place in TDanJuFilter that receives the party's values. The entries are
// positional and must follow the order of TPartyKind.
const TFrmDanJuGuanLiBase::TPartyKind TFrmDanJuGuanLiBase::KeHuParty{
    u"按客户查看",
    u"名称",
    &TFrmDanJuGuanLiBase::ChkKeHuMin,
    &TFrmDanJuGuanLiBase::btnKeHu,
    &TFrmDanJuGuanLiBase::RBtnKeHuMinCen,
    &TFrmDanJuGuanLiBase::RBtnKeHuFenLei,
    &TFrmDanJuGuanLiBase::EdtKeHuMin,
    &TFrmDanJuGuanLiBase::EdtKhLbPath,
    &TFrmDanJuGuanLiBase::EdtKhLbbh,
    &TFrmDanJuGuanLiBase::EdtKeHuFenLeiQuan,
    &TFrmDanJuGuanLiBase::ChkKhZiFenLei,
    []() -> TFrmCaKanXuanZeBase * { return new TFrmKeHuCaKanXuanZe; },
    &TDanJuFilter::keHu};

const TFrmDanJuGuanLiBase::TPartyKind TFrmDanJuGuanLiBase::JinShouRenParty{
    u"按经手人查看",
    u"姓名",
    &TFrmDanJuGuanLiBase::ChkJinSouRen,
    &TFrmDanJuGuanLiBase::btnJinSouRen,
    &TFrmDanJuGuanLiBase::RBtnJinSouRenXm,
    &TFrmDanJuGuanLiBase::RBtnJinSourenFl,
    &TFrmDanJuGuanLiBase::EdtJinSouRenXm,
    &TFrmDanJuGuanLiBase::EdtJinsouRenLbpath,
    &TFrmDanJuGuanLiBase::EdtJinSouRenLbbh,
    &TFrmDanJuGuanLiBase::EdtJinSouRenFlq,
    &TFrmDanJuGuanLiBase::ChkJinSouRenZfl,
    []() -> TFrmCaKanXuanZeBase * { return new TFrmJinSouRenCaKanXuanZe; },
    &TDanJuFilter::jinShouRen};

// Creates the widgets of one party and stores them through the member pointers, so the other party
// methods work only after this has run. The code and list edits get no place in the grid: they
// stay hidden and merely carry the category between the dialog and the filter.
QGroupBox *TFrmDanJuGuanLiBase::buildPartyGroup(QWidget *parent, const TPartyKind &k)
{
    auto *group = new QGroupBox(parent);
    auto *g = new QGridLayout(group);
    QCheckBox *chk = this->*k.chk = new QCheckBox(QString::fromUtf16(k.check), group);
    QPushButton *btn = this->*k.btn = new QPushButton(u"更改"_s, group);
    QRadioButton *byName = this->*k.byName = new QRadioButton(QString::fromUtf16(k.byNameText), group);
    QRadioButton *byCategory = this->*k.byCategory = new QRadioButton(u"分类"_s, group);
    QLineEdit *name = this->*k.name = readOnlyEdit(group);
    QLineEdit *path = this->*k.path = readOnlyEdit(group);
    (this->*k.code = readOnlyEdit(group))->setVisible(false);
    QCheckBox *sub = this->*k.sub = new QCheckBox(u"含子分类"_s, group);
    (this->*k.list = readOnlyEdit(group))->setVisible(false);
    g->addWidget(chk, 0, 0);
    g->addWidget(btn, 0, 1);
    g->addWidget(byName, 1, 0);
    g->addWidget(name, 1, 1);
    g->addWidget(byCategory, 2, 0);
    g->addWidget(path, 2, 1);
    g->addWidget(sub, 3, 1);
    byName->setChecked(true);
    btn->setFixedWidth(44);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(4);
    return group;
}

TDanJuFilterParty TFrmDanJuGuanLiBase::partyOfPanel(const TPartyKind &k) const
{
    // Fills TDanJuFilterParty by position. Three bools are followed by four strings, so two
    // swapped values of the same type would still compile and give a wrong filter. The texts are
    // passed on even when the party's box is not ticked.
    return {(this->*k.chk)->isChecked(), (this->*k.byCategory)->isChecked(),
            (this->*k.sub)->isChecked(), (this->*k.name)->text(),
            (this->*k.code)->text(),     (this->*k.path)->text(),
            (this->*k.list)->text()};
}

// ---- state

int TFrmDanJuGuanLiBase::fCurrentPage() const
{
    return pagingBar->currentPage();
}
int TFrmDanJuGuanLiBase::fPagesCount() const
{
    return pagingBar->pagesCount();
}
int TFrmDanJuGuanLiBase::fRecordCount() const
{
    return pagingBar->recordCount();
}
int TFrmDanJuGuanLiBase::fRecordInAPage() const
{
    return pagingBar->recordInAPage();
}

// Until DuRuIniZhi has created the binding, m_emptyCols stands in, so a caller gets a valid
// reference at any time.
TCols_vo &TFrmDanJuGuanLiBase::Zbzd()
{
    return m_zb ? m_zb->cols() : m_emptyCols;
}

TCols_vo &TFrmDanJuGuanLiBase::Cbzd()
{
    return m_cb ? m_cb->cols() : m_emptyCols;
}

// ---- showing

void TFrmDanJuGuanLiBase::FormShow()
{
    if (!DuRuIniZhi())
        return;
    // The find bar offers the header columns, which DuRuIniZhi has just loaded; only after this
    // fill can the remembered caption be selected.
    Cbb1Fill();
    findBar->selectCaption(SetIni::Cbb1Text.read(fIniFile, sName, findBar->currentCaption()));
    if (findBar->edt1()->isVisible() && findBar->edt1()->isEnabled())
        findBar->edt1()->setFocus();
    else if (findBar->dtp1()->isVisible() && findBar->dtp1()->isEnabled())
        findBar->dtp1()->setFocus();
    // The date tree and the first page are queried in the timer's tick, after FormShow has
    // returned.
    Timer1->start();
}

bool TFrmDanJuGuanLiBase::DuRuIniZhi()
{
    // Created once, so showing the window again keeps the columns as they are. m_zb also serves as
    // the ready flag: reload, loadPage, ExecuteCmd and saveSettings do nothing while it is null. A
    // sort change reloads with the current lsh to stay on the same note.
    if (!m_zb) {
        m_zb = new TGridLayoutBinding(DbGrdEhZb, ZbzdSetPro, this);
        m_zb->setLayoutFile(fConfigPath, sName, u"_db1.db"_s);
        m_zb->setTitleClickSorting(true);
        connect(m_zb, &TGridLayoutBinding::sortChanged, this, [this] { loadPage(currentLsh()); });
        m_zb->load();
    }
    setSortButtonCaption();
    const bool hasLines = !CSt.isEmpty();
    DbGrdEhCb->setVisible(hasLines);
    btn20->setVisible(hasLines);
    if (hasLines && !m_cb) {
        m_cb = new TGridLayoutBinding(DbGrdEhCb, CbzdSetPro, this);
        m_cb->setLayoutFile(fConfigPath, sName, u"_db2.db"_s);
        m_cb->load();
        // Read before setLineGridVisible, which sizes the splitter from m_lineHeight.
        m_lineHeight = SetIni::DbGrdCbHeight.read(fIniFile, sName, 400);
        setLineGridVisible(SetIni::DbGrdCbVisible.read(fIniFile, sName, true));
    }
    pagingBar->setRecordInAPage(SetIni::RecordInAPage.read(fIniFile, sName, 50));
    // A width below 186, or one that leaves the right side under 100, becomes 186. In a window
    // 1000 wide, a stored 950 leaves only 50, so the panel gets 186 and the right side 814.
    int w = SetIni::PnlLeftWidth.read(fIniFile, sName, pnlLeft->sizeHint().width());
    if (w < MinLeftWidth || width() - w < 100)
        w = MinLeftWidth;
    splitterLeft->setSizes({w, qMax(100, width() - w)});
    // The base table's fields: the page queries read keys and counts from it when they can.
    m_zTbFields.clear();
    // The result is not tested: when the list stays empty, loadPage simply uses the queries on the
    // view.
    if (!ZTb.isEmpty() && Dm1)
        Dm1->dmTableFields(ZTb, m_zTbFields);
    return true;
}

void TFrmDanJuGuanLiBase::Cbb1Fill()
{
    findBar->fill(Zbzd(), findBar->currentCaption());
}

// Fills the tree under m_suspendTree, because setting its current item would otherwise run
// dateTreeChanged and load a page too early. The window closes itself when either the date range
// or the first page cannot be read.
void TFrmDanJuGuanLiBase::timer1Tick()
{
    m_suspendTree = true;
    const bool ok = FillLeft();
    if (ok && !tvYeWuRiQi->currentItem() && tvYeWuRiQi->topLevelItemCount())
        tvYeWuRiQi->setCurrentItem(tvYeWuRiQi->topLevelItem(0));
    m_suspendTree = false;
    if (!ok) {
        closeWindow();
        return;
    }
    SetSqlTiaoJian();
    pagingBar->setCurrentPage(1);
    if (!DbGrd1Fill())
        closeWindow();
}

// `index` is the place among the years, which stand newest first. The captions are data too:
// filterOfPanel and growDateTree turn texts like 2024年 and 3月 back into numbers, so their form
// cannot change here alone.
void TFrmDanJuGuanLiBase::addYearNode(int year, int index)
{
    QTreeWidgetItem *rootItem = tvYeWuRiQi->topLevelItem(0);
    auto *y = new QTreeWidgetItem({QString::number(year) + u"年"_s});
    for (int m = 1; m <= 12; ++m)
        y->addChild(new QTreeWidgetItem({QString::number(m) + u"月"_s}));
    rootItem->insertChild(index, y);
}

bool TFrmDanJuGuanLiBase::FillLeft()
{
    QList<DataPacket> data;
    // From the base table (the view has one row per header), each end by itself so that each reads one end of a
    // ywrq index instead of every note; without notes both are null, as the plain aggregate gives them.
    const QString t = ZTb.isEmpty() ? ZSt : ZTb;
    if (!Dm1->dmGetSj1({u"select (select max(ywrq) from "_s + t +
                        u" where yx = 1) as maxVar, (select min(ywrq) from "_s + t +
                        u" where yx = 1) as MinVar from rdb$database"_s},
                       Qx::WuXu, data))
        return false;
    const DataPacket &p = data.first();
    const bool hasRow = p.rowCount() > 0;
    // Column 0 is the latest date and column 1 the earliest, hence the earliest is passed first.
    const TDanJuYearRange years = DanJuYearRange(hasRow, hasRow ? p.value(0, 1) : QVariant(),
                                                 hasRow ? p.value(0, 0) : QVariant(), QDate::currentDate().year());
    tvYeWuRiQi->clear();
    auto *rootItem = new QTreeWidgetItem({AllDatesText});
    tvYeWuRiQi->addTopLevelItem(rootItem);
    // Newest year on top; growDateTree relies on this order.
    for (int y = years.last; y >= years.first; --y)
        addYearNode(y, rootItem->childCount());
    rootItem->setExpanded(true);
    tvYeWuRiQi->setCurrentItem(rootItem);
    return true;
}

// Adds years at either end so that the tree stays an unbroken run. With 2024 down to 2022 shown, a
// note of 2026 inserts 2025 and then 2026 at the top, and a note of 2020 appends 2021 and then
// 2020. A year inside the run or an invalid date changes nothing.
void TFrmDanJuGuanLiBase::growDateTree(const QDate &date)
{
    QTreeWidgetItem *rootItem = tvYeWuRiQi->topLevelItemCount() ? tvYeWuRiQi->topLevelItem(0) : nullptr;
    if (!rootItem || !date.isValid())
        return;
    const int year = date.year();
    if (rootItem->childCount() == 0) {
        addYearNode(year, 0);
        return;
    }
    const int first = DanJuYearOfCaption(rootItem->child(0)->text(0));
    const int last = DanJuYearOfCaption(rootItem->child(rootItem->childCount() - 1)->text(0));
    if (year > first) {
        for (int y = first + 1; y <= year; ++y)
            addYearNode(y, 0);
    } else if (year < last) {
        for (int y = last - 1; y >= year; --y)
            addYearNode(y, rootItem->childCount());
    }
}

// The search node is the last top-level node and exists only while search results are shown, so
// its presence is the window's search state; no separate flag is kept.
bool TFrmDanJuGuanLiBase::dateTreeShowsSearch() const
{
    const int n = tvYeWuRiQi->topLevelItemCount();
    return n > 0 && tvYeWuRiQi->topLevelItem(n - 1)->text(0) == SearchResText;
}

void TFrmDanJuGuanLiBase::removeSearchNode()
{
    if (!dateTreeShowsSearch())
        return;
    QTreeWidgetItem *node = tvYeWuRiQi->topLevelItem(tvYeWuRiQi->topLevelItemCount() - 1);
    // The old value is put back instead of false, so a caller that has already suspended the tree
    // stays suspended.
    const bool old = m_suspendTree;
    m_suspendTree = true;
    // Moves to all dates before the node is deleted, so that the tree does not pick a new current
    // item itself.
    if (tvYeWuRiQi->currentItem() == node)
        tvYeWuRiQi->setCurrentItem(tvYeWuRiQi->topLevelItem(0));
    delete node;
    m_suspendTree = old;
}

TDanJuFilter TFrmDanJuGuanLiBase::filterOfPanel() const
{
    TDanJuFilter f;
    f.shenHe = ChkSenHeZuangTai->isChecked();
    f.yiShenHe = RBtnYiSenHe->isChecked();
    f.zhangKuan = ChkZangKuanZuangTai->isChecked();
    f.yiJieQing = RBtnYiJieQin->isChecked();
    for (const TPartyKind *k : {&KeHuParty, &JinShouRenParty})
        f.*k->filter = partyOfPanel(*k);
    // The depth of the current node decides. A top-level node (all dates or the search result)
    // leaves the date part at its default, one level down is a year, and two levels down is a
    // month whose year is its parent's caption: 3月 below 2024年 gives 2024 and 3.
    const QTreeWidgetItem *item = tvYeWuRiQi->currentItem();
    if (item && item->parent()) {
        if (item->parent()->parent()) {
            f.date.kind = TDanJuDateNode::Month;
            f.date.year = DanJuYearOfCaption(item->parent()->text(0));
            f.date.month = DanJuMonthOfCaption(item->text(0));
        } else {
            f.date.kind = TDanJuDateNode::Year;
            f.date.year = DanJuYearOfCaption(item->text(0));
        }
    }
    return f;
}

bool TFrmDanJuGuanLiBase::SetSqlTiaoJian()
{
    // Has to come first, because filterOfPanel reads the current tree node. If the search node is
    // still current, leaving the search this way ends at all dates.
    removeSearchNode();
    // m_filter and fSqlTiaoJian are two forms of one condition and are set together: loadPage
    // turns the first into a condition on the base table and uses the second on the view.
    m_filter = filterOfPanel();
    fSqlTiaoJian = DanJuTiaoJianSql(m_filter);
    pagingBar->setCurrentPage(1);
    return true;
}

void TFrmDanJuGuanLiBase::reload()
{
    // The common gate for the filter controls: nothing is loaded while code is changing the tree
    // or before the header grid is bound.
    if (m_suspendTree || !m_zb)
        return;
    SetSqlTiaoJian();
    DbGrd1Fill();
}

void TFrmDanJuGuanLiBase::dateTreeChanged()
{
    if (m_suspendTree)
        return;
    // Choosing the search node itself changes nothing (the search put it there).
    const QTreeWidgetItem *item = tvYeWuRiQi->currentItem();
    if (item && !item->parent() && item->text(0) == SearchResText)
        return;
    reload();
}

void TFrmDanJuGuanLiBase::statusTicked(QCheckBox *chk, QRadioButton *a, QRadioButton *b)
{
    a->setEnabled(chk->isChecked());
    b->setEnabled(chk->isChecked());
    reload();
}

void TFrmDanJuGuanLiBase::SetKeHuMianBan()
{
    setPartyPanel(KeHuParty);
}

void TFrmDanJuGuanLiBase::SetJinSouRenMianBan()
{
    setPartyPanel(JinShouRenParty);
}

void TFrmDanJuGuanLiBase::setPartyPanel(const TPartyKind &k)
{
    const bool byCategory = (this->*k.byCategory)->isChecked();
    (this->*k.name)->setEnabled(!byCategory);
    (this->*k.path)->setEnabled(byCategory);
    (this->*k.sub)->setEnabled(false); // shown only: the filter dialog sets it
}

void TFrmDanJuGuanLiBase::partyTicked(const TPartyKind &k)
{
    QCheckBox *chk = this->*k.chk;
    if (!chk->isChecked()) {
        reload();
        return;
    }
    // An accepted dialog has already loaded the page inside partyChoose. On cancel the tick is
    // taken back with signals blocked, and the list stays as it was because no condition changed.
    if (!partyChoose(k)) {
        const QSignalBlocker block(chk);
        chk->setChecked(false);
    }
}

bool TFrmDanJuGuanLiBase::KeHuXuanZe()
{
    return partyChoose(KeHuParty);
}

bool TFrmDanJuGuanLiBase::JinSouRenXuanZe()
{
    return partyChoose(JinShouRenParty);
}

bool TFrmDanJuGuanLiBase::partyChoose(const TPartyKind &k)
{
    // The chooser creates the dialog without a parent, so this pointer is its only owner.
    const std::unique_ptr<TFrmCaKanXuanZeBase> dlg(k.chooser());
    dlg->ChuShiZhi();
    // The dialog opens on the panel's present choice, including the hidden code and list. Nothing
    // is copied back unless HadSelect is set, so a cancel keeps the panel as it was.
    dlg->RBtnMinCen->setChecked((this->*k.byName)->isChecked());
    dlg->RBtnFenLei->setChecked((this->*k.byCategory)->isChecked());
    dlg->EdtMinCen->setText((this->*k.name)->text());
    dlg->EdtLbbh->setText((this->*k.code)->text());
    dlg->EdtLbPath->setText((this->*k.path)->text());
    dlg->EdtFlQuan->setText((this->*k.list)->text());
    dlg->ChkHzfl->setChecked((this->*k.sub)->isChecked());
    dlg->showModalDialog(this);
    if (!dlg->HadSelect)
        return false;
    {
        const bool old = m_suspendTree;
        m_suspendTree = true;
        (this->*k.byName)->setChecked(dlg->RBtnMinCen->isChecked());
        (this->*k.byCategory)->setChecked(dlg->RBtnFenLei->isChecked());
        m_suspendTree = old;
    }
    (this->*k.name)->setText(dlg->EdtMinCen->text());
    (this->*k.code)->setText(dlg->EdtLbbh->text());
    (this->*k.path)->setText(dlg->EdtLbPath->text());
    (this->*k.list)->setText(dlg->EdtFlQuan->text());
    (this->*k.sub)->setChecked(dlg->ChkHzfl->isChecked());
    (this->*k.chk)->setChecked(true);
    // Only now, after all the party's controls are set, since filterOfPanel reads them together.
    SetSqlTiaoJian();
    DbGrd1Fill();
    return true;
}

// ---- loading

void TFrmDanJuGuanLiBase::pageRequested(int page)
{
    pagingBar->setCurrentPage(page);
    DbGrd1Fill();
}

bool TFrmDanJuGuanLiBase::DbGrd1Fill()
{
    return loadPage();
}

// Loads the current page and makes the note `keepLsh` current again if it is on that page,
// otherwise the first row, or none on an empty page. When a query fails it returns false before
// touching the grid or the count.
bool TFrmDanJuGuanLiBase::loadPage(const QString &keepLsh)
{
    if (!m_zb)
        return false;
    QString order = m_zb->sortClause();
    if (order.isEmpty())
        order = u"lsh desc"_s;
    // The texts of the condition are the view's (fSqlTiaoJian); the queries read the counts and the page's keys
    // from the base table when they can, which needs no join for the rows that are not shown.
    QStringList sqls;
    bool onTable = false;
    // The bar's total is reused only while the condition is the one it was counted for; -1 stands
    // for not known.
    const int known = fSqlTiaoJian == m_countedCondition ? pagingBar->recordCount() : -1;
    // Chooses among three ways to query. Without the table's fields only the view is used. A
    // search exists only as text for the view, so its condition is passed as it is. A panel filter
    // is rebuilt from m_filter for the base table, and only this way makes use of knownCount,
    // which onTable records for the check below.
    auto build = [&](int knownCount) {
        if (m_zTbFields.isEmpty())
            return DanJuPageSqls(m_zb->selectList(), ZSt, fSqlTiaoJian, order, pagingBar->currentPage(),
                                 pagingBar->recordInAPage());
        if (dateTreeShowsSearch())
            return DanJuFastPageSqls(m_zb->selectList(), ZSt, ZTb, m_zTbFields, fSqlTiaoJian, order,
                                     pagingBar->currentPage(), pagingBar->recordInAPage());
        onTable = true;
        return DanJuBasePageSqls(m_zb->selectList(), ZSt, DanJuTiaoJianOnTable(m_filter, ZTb), m_zTbFields,
                                 fSqlTiaoJian, order, pagingBar->currentPage(), pagingBar->recordInAPage(), knownCount);
    };
    sqls = build(known);
    QList<DataPacket> data;
    if (!Dm1->dmGetSj1(sqls, Qx::WuXu, data))
        return false;
    // A page read from the end needs the true count: when notes came or went since it was counted, again.
    if (onTable && known >= 0 && data.at(0).rowCount() && data.at(0).value(0, 0).toInt() != known) {
        // The first packet holds the true count. If 101 was known and 100 comes back, the batch is
        // built again with 100. This happens at most once per load, so notes that keep coming and
        // going cannot hold the window here.
        sqls = build(data.at(0).value(0, 0).toInt());
        if (!Dm1->dmGetSj1(sqls, Qx::WuXu, data))
            return false;
    }
    const int count = data.at(0).rowCount() ? data.at(0).value(0, 0).toInt() : 0;
    // Setting the packet and the current row can raise currentRowChanged. With the flag set
    // headerRowChanged ignores it, and the lines are read once, at the end, instead of for each
    // passing row.
    m_loadingRows = true;
    DbGrdEhZb->setPacket(data.at(1));
    m_zb->afterFill();
    int row = keepLsh.isEmpty() ? -1 : DbGrdEhZb->locate(u"lsh", keepLsh);
    if (row < 0 && DbGrdEhZb->rowCount())
        row = 0;
    DbGrdEhZb->setCurrentRow(row);
    m_loadingRows = false;
    pagingBar->setResult(count, DbGrdEhZb->rowCount());
    // Goes with the count just given to the bar. If the two were not updated together, the next
    // load would take the total of another condition as known.
    m_countedCondition = fSqlTiaoJian;
    SetDbGrd1Caption();
    setSortButtonCaption();
    LoadLines();
    return true;
}

void TFrmDanJuGuanLiBase::SetDbGrd1Caption()
{
    if (m_zb)
        m_zb->markSort();
}

void TFrmDanJuGuanLiBase::redrawStatus()
{
    pagingBar->setRowsOnPage(DbGrdEhZb->rowCount());
}

void TFrmDanJuGuanLiBase::headerRowChanged()
{
    if (!m_loadingRows)
        LoadLines();
}

void TFrmDanJuGuanLiBase::LoadLines()
{
    // A hidden line grid costs no query; setLineGridVisible calls this again when the grid is
    // shown.
    if (CSt.isEmpty() || !m_cb || !lineGridShown())
        return;
    const QString lsh = currentLsh();
    if (DbGrdEhZb->rowCount() == 0 || DbGrdEhZb->currentRow() < 0) {
        // Without a current header the old lines and their sums must go, or they would seem to
        // belong to some note.
        DbGrdEhCb->clear();
        SetHeJiRow();
        return;
    }
    QList<DataPacket> data;
    // The batch shows the gateway's own message; the list adds what it was doing.
    if (!Dm1->dmGetSj1({m_cb->selectList() + u" from "_s + CSt + u" where lsh = "_s + QuotedStr(lsh)}, Qx::WuXu,
                       data)) {
        ShowTiShi(u"取得单据详情时出错！"_s);
        return;
    }
    DbGrdEhCb->setPacket(data.first());
    m_cb->afterFill();
    SetHeJiRow();
}

// Whether the operator shows the line grid, also while the list itself is hidden (a tab page behind another).
bool TFrmDanJuGuanLiBase::lineGridShown() const
{
    return DbGrdEhCb->isVisibleTo(this);
}

void TFrmDanJuGuanLiBase::setLineGridVisible(bool visible)
{
    if (CSt.isEmpty())
        return;
    // The height is noted while the grid is still shown, so that showing it again can restore it.
    if (!visible && lineGridShown())
        m_lineHeight = DbGrdEhCb->height();
    DbGrdEhCb->setVisible(visible);
    btn20->setText(visible ? u"∨"_s : u"∧"_s);
    if (visible) {
        const int total = splitterLines->height();
        // A height under 50, or one that leaves the headers less than 100, is replaced by half the
        // space. With 450 in all, a remembered 400 leaves 50, so both parts get 225.
        int h = m_lineHeight;
        if (h < 50 || total - h < 100)
            h = total / 2;
        splitterLines->setSizes({qMax(100, total - h), h});
        LoadLines();
    }
}

void TFrmDanJuGuanLiBase::setLeftVisible(bool visible)
{
    pnlLeft->setVisible(visible);
    btn19->setText(visible ? u"<"_s : u">"_s);
}

void TFrmDanJuGuanLiBase::setSortButtonCaption()
{
    btn22->setText(sortCaption(Zbzd()));
}

// ---- search

void TFrmDanJuGuanLiBase::Search()
{
    const std::optional<QString> cond = findBar->condition();
    if (!cond)
        return;
    // The search replaces the panel's condition, it does not narrow it. m_filter keeps its old
    // value and no longer matches this text, which is why loadPage asks for the search node before
    // using m_filter.
    fSqlTiaoJian = *cond;
    m_suspendTree = true;
    if (!dateTreeShowsSearch())
        tvYeWuRiQi->addTopLevelItem(new QTreeWidgetItem({SearchResText}));
    tvYeWuRiQi->setCurrentItem(tvYeWuRiQi->topLevelItem(tvYeWuRiQi->topLevelItemCount() - 1));
    // The tree was suspended so that making the search node current does not count as a choice of
    // date.
    m_suspendTree = false;
    pagingBar->setCurrentPage(1);
    DbGrd1Fill();
}

// ---- commands

bool TFrmDanJuGuanLiBase::haveRecord() const
{
    if (DbGrdEhZb->rowCount() == 0 || DbGrdEhZb->currentRow() < 0) {
        ShowTiShi(u"当前没有可供操作的记录！"_s);
        return false;
    }
    return true;
}

bool TFrmDanJuGuanLiBase::allowed(int qx, const QString &action) const
{
    if (CurUser.GetQuanXian(qx))
        return true;
    ShowTiShi(u"当前用户没有“"_s + QuanXianQianZui + action + u"”权限！"_s);
    return false;
}

QString TFrmDanJuGuanLiBase::currentField(QStringView field) const
{
    const int row = DbGrdEhZb->currentRow();
    return row < 0 ? QString() : DbGrdEhZb->value(row, field).toString();
}

QString TFrmDanJuGuanLiBase::currentLsh() const
{
    return currentField(u"lsh");
}

void TFrmDanJuGuanLiBase::openEntry(TXianShiFangShi mode, const QString &lsh)
{
    // Whether the entry window opens modally is read from that window's own settings section, not
    // from this list's, and counts as true when nothing is stored.
    OpenDanJuXinXi(DanJuXinXiClass, mode, lsh, handle(), SetIni::IsShowModal.read(fIniFile, DanJuXinXiSname, true),
                   this);
}

void TFrmDanJuGuanLiBase::ChaKan()
{
    if (!haveRecord())
        return;
    openEntry(XsCaKan, currentLsh());
}

void TFrmDanJuGuanLiBase::TianJia()
{
    if (!allowed(DjTjQx, u"添加"_s))
        return;
    openEntry(XsTianJia, QString());
}

void TFrmDanJuGuanLiBase::XiuGai()
{
    if (!haveRecord() || !allowed(DjXgQx, u"修改"_s))
        return;
    // Anything other than 0 blocks editing, an empty value too, so the header rows have to deliver
    // ysh.
    if (currentField(u"ysh") != u"0") {
        ShowTiShi(u"单据已审核，如需修改请先反审本单！"_s);
        return;
    }
    openEntry(XsXiuGai, currentLsh());
}

void TFrmDanJuGuanLiBase::ShuaXin()
{
    // Stays on the same page and, if it is still there, on the same note.
    loadPage(currentLsh());
}

void TFrmDanJuGuanLiBase::ShanChu()
{
    if (!haveRecord() || !allowed(DjScQx, u"删除"_s))
        return;
    if (!AskYesNo(u"此操作将彻底从数据库中删除本单据，不可恢复！！！"_s))
        return;
    const QString lsh = currentLsh();
    // The row is not removed here. ExecuteCmd does that when the message arrives: it compares Par1
    // with ZSt, finds the row by the lsh in Par2 and tells by the handle whether this window asked
    // for the deletion. Par1 therefore has to name the view, although the deletion itself goes to
    // ZTb.
    TCommandInfo cmd;
    cmd.MessageID = MsgRecordDeleted;
    cmd.Par1 = ZSt;
    cmd.Par2 = lsh;
    cmd.CtrlFormHandle = handle();
    QString err;
    if (Dm1->dmDjSc(DjScQx, err, cmd, ZTb, lsh))
        ShowTiShi(u"单据删除成功！"_s);
    else
        ShowTiShi(u"单据删除失败！"_s + err);
}

void TFrmDanJuGuanLiBase::auditCommand(bool audit)
{
    if (!haveRecord() || !allowed(audit ? DjShQx : DjFsQx, audit ? u"审核"_s : u"反审"_s))
        return;
    const QString lsh = currentLsh();
    TCommandInfo cmd;
    cmd.MessageID = MsgRecordChanged;
    cmd.Par1 = ZSt;
    cmd.CtrlFormHandle = handle();
    QString err;
    // Reads the changed header with the grid's own column list, the shape applyHeaderNotification
    // needs to update a row in place.
    const QStringList follow{DanJuRecordSql(m_zb->selectList(), ZSt, lsh)};
    const QString word = audit ? u"审核"_s : u"反审"_s;
    if (Dm1->dmDjsh(audit ? DjShQx : DjFsQx, err, follow, audit ? 1 : 0, cmd, ZTb, lsh))
        ShowTiShi(u"单据"_s + word + u"成功！"_s);
    else
        ShowTiShi(u"单据"_s + word + u"失败！"_s + err);
}

void TFrmDanJuGuanLiBase::ShenHe()
{
    auditCommand(true);
}

void TFrmDanJuGuanLiBase::FanShen()
{
    auditCommand(false);
}

// One routine for two amounts. For a receipt it shows bdys and writes yjje; for a discount it
// shows yjye and writes yhje, each under its own permission. The number entered replaces the
// stored one, it is not added to it.
void TFrmDanJuGuanLiBase::changeAmount(bool discount)
{
    if (!haveRecord())
        return;
    if (!allowed(discount ? DjYhQx : DjSkQx, discount ? u"优惠金额修改"_s : u"收款"_s))
        return;
    const QString lsh = currentLsh();
    // The amount as the grid shows it (its display format), the raw value when the column is not in the layout.
    const QStringView field = discount ? u"yjye" : u"bdys";
    const int col = DbGrdEhZb->columnIndex(field);
    const QString shown = col >= 0 ? DbGrdEhZb->displayText(DbGrdEhZb->currentRow(), col) : currentField(field);
    const QString prompt = discount ? u"当前单据应收余额为："_s + shown + u" 请输入优惠金额！"_s
                                    : u"当前单据应收金额为："_s + shown + u" 请输入已收金额！"_s;
    // The box starts with the shown amount, so confirming it unchanged writes that amount.
    QString text = shown;
    if (!InputText(prompt, text))
        return;
    text = text.trimmed();
    FixedDecimal value;
    if (FixedDecimal::parse(text, value) != FixedDecimal::Parsed::Number) {
        ShowTiShi(u"请输入正确的数字类型！"_s);
        return;
    }
    // Rounded to the amount decimals and written in its shortest exact form.
    const QString amount = FixedDecimal::fromText(ShdMoney::format(value, TShdDecimals::current().JinE)).toText();
    // The amount can stand in the statement without quotes because it was rebuilt from the parsed
    // number, not taken from the typed text. With two amount decimals, an entry of 12.504 is
    // written as 12.5.
    const QString sql = u"update "_s + ZTb + (discount ? u" set yhje = "_s : u" set yjje = "_s) + amount +
                        u" where lsh = "_s + QuotedStr(lsh);
    TCommandInfo cmd;
    cmd.MessageID = MsgRecordChanged;
    cmd.Par1 = ZSt;
    cmd.CtrlFormHandle = handle();
    QString err;
    const QString what = discount ? u"修改优惠金额"_s : u"修改已收金额"_s;
    if (Dm1->dmExcSql({sql}, QStringList{DanJuRecordSql(m_zb->selectList(), ZSt, lsh)}, err, cmd,
                      discount ? DjYhQx : DjSkQx))
        ShowTiShi(what + u"成功！"_s);
    else
        ShowTiShi(what + u"失败！"_s + err);
}

void TFrmDanJuGuanLiBase::ShouKuan()
{
    changeAmount(false);
}

void TFrmDanJuGuanLiBase::XiuGaiYouHui()
{
    changeAmount(true);
}

void TFrmDanJuGuanLiBase::PiLiangJieZang()
{
    TFrmPiLiangJieZang dlg;
    dlg.ChuShiZhi();
    dlg.showModalDialog(this);
    if (!dlg.SelOk)
        return;
    // Carries no record, unlike the single-note commands: a settlement may touch many notes, so
    // ExecuteCmd answers MsgBatchSettled with a reload of the page instead of updating rows.
    TCommandInfo cmd;
    cmd.MessageID = MsgBatchSettled;
    cmd.Par1 = ZSt;
    cmd.CtrlFormHandle = handle();
    QString err;
    if (Dm1->dmExcSql({PiLiangJieZangSql(ZTb, dlg.args())}, QVariant(), err, cmd, DjPljzQx))
        ShowTiShi(u"批量结账成功！"_s);
    else
        ShowTiShi(u"批量结账失败！错误："_s + err);
}

void TFrmDanJuGuanLiBase::DaYin()
{
    // The printing sequence tests the permission itself, after the template chooser.
    if (!haveRecord())
        return;
    TDanJuDaYinArgs a;
    a.muBanName = DanJuMuBanName;
    a.qx = DjDyQx;
    a.zSelect = m_zb->selectList();
    a.zStName = ZSt;
    // A kind without lines has no m_cb, and its line select stays empty together with CSt.
    a.cSelect = m_cb ? m_cb->selectList() : QString();
    a.cStName = CSt;
    a.lsh = currentLsh();
    ::DanJuDaYin(this, a);
}

void TFrmDanJuGuanLiBase::columnSettings(bool header)
{
    TGridLayoutBinding *b = header ? m_zb : m_cb;
    DataGrid *grid = header ? DbGrdEhZb : DbGrdEhCb;
    if (!b)
        return;
    // Takes over the widths and the sort as they stand in the grid, so that the dialog starts from
    // what the operator sees and saving does not bring back older ones.
    b->cols().SetColSortandWidthFromDbGrd(grid);
    TFrmColInfoSet dlg(&b->cols(), Xs, this);
    dlg.exec();
    if (!dlg.HasSave)
        return;
    // The current note is remembered by its key and looked up again after the columns are rebuilt;
    // m_loadingRows keeps the row changes in between from reading lines.
    const QString keep = currentLsh();
    m_loadingRows = true;
    b->cols().FillDbgrdCol(grid);
    b->cols().FormatCds(grid);
    if (!keep.isEmpty())
        DbGrdEhZb->setCurrentRow(DbGrdEhZb->locate(u"lsh", keep));
    m_loadingRows = false;
    // Changed header columns also change what the find bar can offer, so it is refilled; for the
    // line grid the rows are read again.
    if (header) {
        SetDbGrd1Caption();
        Cbb1Fill();
    } else {
        LoadLines();
    }
}

void TFrmDanJuGuanLiBase::ZhuBiaoLieSheZhi()
{
    columnSettings(true);
}

void TFrmDanJuGuanLiBase::MingXiLieSheZhi()
{
    columnSettings(false);
}

void TFrmDanJuGuanLiBase::PaiXuSheZhi()
{
    if (!m_zb)
        return;
    TFrmPaiXuSeZhi dlg(&m_zb->cols(), this);
    dlg.exec();
    if (dlg.HadSave)
        loadPage(currentLsh());
    setSortButtonCaption();
}

// ---- notifications

void TFrmDanJuGuanLiBase::applyHeaderNotification(const TCommandInfo &cmd, bool added)
{
    // The header arrives as XML in the first packet. A message without a readable row is dropped
    // and leaves the grid as it was.
    const QStringList packets = cmd.neiRonPackets();
    if (packets.isEmpty())
        return;
    DataPacket p;
    if (!DataPacket::fromXml(packets.first(), p) || p.rowCount() == 0)
        return;
    // When this window gave the command, the touched row becomes current. For a change from
    // elsewhere the operator stays on the note that was current, found by lsh because an added row
    // can move positions.
    const bool own = cmd.CtrlFormHandle == handle();
    const int before = DbGrdEhZb->currentRow();
    const QString beforeLsh = currentLsh();
    int row = -1;
    m_loadingRows = true;
    if (added) {
        row = DbGrdEhZb->appendRecord(p, 0);
    } else {
        const QVariant lsh = p.value(0, u"lsh");
        row = DbGrdEhZb->locate(u"lsh", lsh, Qt::CaseInsensitive);
        if (row < 0) {
            // The changed note is not on this page, so there is nothing to update. The flag has to
            // be cleared on this way out as well, or later row changes would no longer read any
            // lines.
            m_loadingRows = false;
            return;
        }
        DbGrdEhZb->updateRecord(row, p, 0);
    }
    if (own) {
        DbGrdEhZb->setCurrentRow(row);
    } else {
        // In a grid that had no current row `keep` is -1, so the row just added becomes current.
        const int keep = beforeLsh.isEmpty() ? before : DbGrdEhZb->locate(u"lsh", beforeLsh);
        DbGrdEhZb->setCurrentRow(keep >= 0 ? keep : row);
    }
    m_loadingRows = false;
    m_zb->afterFill();
    LoadLines();
    // A note dated outside the years shown would otherwise have no node to be filtered by.
    growDateTree(p.value(0, u"ywrq").toDate());
    if (added)
        pagingBar->changeRecordCount(1, DbGrdEhZb->rowCount());
    else
        redrawStatus();
}

void TFrmDanJuGuanLiBase::ExecuteCmd(const TCommandInfo &cmd)
{
    if (!m_zb)
        return;
    // Par1 names the view a message is about, and messages for another kind of document are
    // ignored. A settings change concerns each list and passes whatever Par1 holds.
    const QString par1 = cmd.Par1.toString();
    if (par1.compare(ZSt, Qt::CaseInsensitive) != 0 && cmd.MessageID != MsgSettingsChanged)
        return;
    // While search results are shown, new notes, batch settlements and changes made by other
    // windows are left out, so the result stays as it was found. Deletions, this window's own
    // changes and settings changes still come through.
    switch (cmd.MessageID) {
    case MsgRecordAdded:
        if (!dateTreeShowsSearch())
            applyHeaderNotification(cmd, true);
        break;
    case MsgRecordChanged:
        if ((!dateTreeShowsSearch() || cmd.CtrlFormHandle == handle()) && DbGrdEhZb->rowCount() > 0)
            applyHeaderNotification(cmd, false);
        break;
    case MsgRecordDeleted: {
        if (par1 != ZSt)
            break;
        const QString beforeLsh = currentLsh();
        const int row = DbGrdEhZb->locate(u"lsh", cmd.Par2);
        if (row < 0)
            break;
        m_loadingRows = true;
        DbGrdEhZb->removeRow(row);
        // After a deletion from elsewhere the operator's note is made current again. If that very
        // note was deleted, it is no longer found and the current row stays where removeRow left
        // it.
        if (cmd.CtrlFormHandle != handle()) {
            const int keep = DbGrdEhZb->locate(u"lsh", beforeLsh);
            if (keep >= 0)
                DbGrdEhZb->setCurrentRow(keep);
        }
        m_loadingRows = false;
        LoadLines();
        pagingBar->changeRecordCount(-1, DbGrdEhZb->rowCount());
        break;
    }
    case MsgBatchSettled:
        if (!dateTreeShowsSearch())
            loadPage(currentLsh());
        break;
    case MsgSettingsChanged: {
        // The current note is also found again by its key after the columns are rebuilt.
        const QString keep = currentLsh();
        m_loadingRows = true;
        for (auto [b, grid] : {std::pair{m_zb, DbGrdEhZb}, std::pair{m_cb, DbGrdEhCb}}) {
            // m_cb is null for a kind without lines.
            if (!b)
                continue;
            b->cols().SetColSortandWidthFromDbGrd(grid);
            b->reapplyDefaults();
            b->afterFill();
        }
        if (!keep.isEmpty())
            DbGrdEhZb->setCurrentRow(DbGrdEhZb->locate(u"lsh", keep));
        m_loadingRows = false;
        // The rebuilt line grid's footer sums follow its rows again once they are set anew.
        LoadLines();
        break;
    }
    default:
        break;
    }
}

// ---- closing

bool TFrmDanJuGuanLiBase::FormCloseQuery()
{
    saveSettings();
    return true;
}

void TFrmDanJuGuanLiBase::saveSettings()
{
    // Both FormCloseQuery and the destructor come here, and the flag lets only the first one
    // write. Without m_zb the stored settings were never read, so writing now would replace them
    // with defaults.
    if (m_settingsSaved || !m_zb)
        return;
    m_settingsSaved = true;
    QString failed;
    try {
        bool ok = true;
        if (!CSt.isEmpty()) {
            // The write stands to the left of `&& ok`, so it runs even when an earlier one has
            // failed; the other way round, one failure would skip the rest. The same holds for the
            // writes below.
            ok = SetIni::DbGrdCbVisible.write(fIniFile, sName, lineGridShown()) && ok;
            // A hidden grid has no useful height, so the stored one is kept; the same goes for the
            // left panel's width below.
            if (lineGridShown())
                ok = SetIni::DbGrdCbHeight.write(fIniFile, sName, DbGrdEhCb->height()) && ok;
        }
        ok = SetIni::RecordInAPage.write(fIniFile, sName, pagingBar->recordInAPage()) && ok;
        if (pnlLeft->isVisibleTo(this))
            ok = SetIni::PnlLeftWidth.write(fIniFile, sName, pnlLeft->width()) && ok;
        ok = SetIni::Cbb1Text.write(fIniFile, sName, findBar->currentCaption()) && ok;
        if (!ok)
            failed = u"settings file not written: "_s + fIniFile;
        // The layouts say themselves why they could not be written.
        saveLayouts();
    } catch (const std::exception &e) {
        failed = QString::fromUtf8(e.what());
    }
    if (failed.isEmpty())
        return;
    // This also runs inside the destructor, which must not let an exception out or the program
    // would end; hence the catch-all around the report.
    try {
        ShowErrorAndLog(u"窗口关闭时出错，请将此错误报告给我们。错误号：201010140742"_s, failed, AppInfo.LogFile,
                        33333);
    } catch (...) {
        // The box was shown; a log that cannot be written is not the window's to report.
    }
}
