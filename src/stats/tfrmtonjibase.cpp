/*
 * Builds and runs the shared report window, with the condition panels on the left and the toolbar,
 * title and result grid on the right. A run starts in btn5Click, which checks the permission and
 * the conditions and then calls SetSqlTiaoJian, loadRows and SetJieGuoCap, where the derived
 * window supplies its query and totals. The widgets themselves hold the conditions; tiaoJian()
 * copies them into a plain record for the check, the clause and the printed conditions. The
 * constructor creates all widgets, ChuShiZhi sets the names and paths, and FormShow needs both
 * because it loads the column layout from those paths.
 */
#include "stats/tfrmtonjibase.h"

#include "common/utils.h"
#include "frame/filedialogs.h"
#include "frame/gridlayoutbinding.h"
#include "frame/windowkind.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "masterdata/tfrmfenleixuanze.h"
#include "masterdata/tfrmjibenziliaoguanlibase.h"
#include "masterdata/tfrmsangpinziliaoguanli.h"
#include "masterdata/tfrmwanglaidanweiguanli.h"
#include "masterdata/tfrmyuangonziliaoguanli.h"
#include "print/baobiaodayin.h"
#include "print/dayinwindows.h"
#include "widgets/datagrid.h"
#include "widgets/formtexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The start value is chosen by text, so it does not depend on the order of the list. tiaoJian()
// also passes on the text and not the index.
QComboBox *relationCombo(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(TonJiGuanXi());
    c->setCurrentText(u"等于"_s);
    c->setMinimumContentsLength(4);
    return c;
}

QLineEdit *lineEdit(QWidget *parent, const QString &name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

// Keeps a category's code or code list beside the visible controls, so tiaoJian() reads it like
// any other edit. It is in no layout, and the explicit hide() keeps it from appearing when its
// parent is shown.
QLineEdit *hiddenEdit(QWidget *parent, const QString &name)
{
    QLineEdit *e = lineEdit(parent, name);
    e->hide();
    return e;
}

QPushButton *pickerButton(QWidget *parent, const QString &name)
{
    auto *b = new QPushButton(u">"_s, parent);
    b->setObjectName(name);
    b->setFixedWidth(28);
    // In a dialog an auto-default button can be pressed by Enter; off here, so Enter in an edit
    // does not open a picker.
    b->setAutoDefault(false);
    return b;
}

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression.
template <class W> W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

// Checks the pieces that the window later uses without asking again. Each failed check is reported
// under the kind's name, except the one for the name itself, which has only the caption to go by.
void RequireTonJiKind(const TTonJiSetup &s)
{
    RequireKindPiece(!s.caption.isEmpty(), s.sName, u"Caption");
    RequireKindPiece(!s.sName.isEmpty(), s.caption, u"Name");
    RequireKindPiece(s.zbzdSetPro != nullptr, s.sName, u"ZbzdSetPro");
    // Both ends are included: 0 and Qx::Count + 1 are refused.
    RequireKindPiece(s.tonJiQx >= 1 && s.tonJiQx <= Qx::Count, s.sName, u"TonJiQx");
    RequireKindPiece(DaYin::BaoBiaoDaYinKindOf(s.danJuMuBanName) != nullptr, s.sName, u"DanJuMuBanName");
    // setCurrentText ignores a text that is not in the list, so a wrong default would leave the
    // combo on its first preset without a word.
    RequireKindPiece(TonJiRiQiXiang(s.presets).contains(s.defaultPreset), s.sName, u"DefaultPreset");
}

// The whole widget tree exists when this returns, so a derived constructor can add buttons to tlb1
// and connect to DbGrdEh1. The column layout is not loaded yet; that waits for FormShow, which
// needs the path set in ChuShiZhi.
TFrmTonJiBase::TFrmTonJiBase(const TTonJiSetup &setup, QWidget *parent) : TFrmBase(parent), m_setup(setup)
{
    setWindowTitle(setup.caption);
    sName = setup.sName;
    designedSize = QSize(1100, 680);
    buildUi();
}

TFrmTonJiBase::~TFrmTonJiBase() = default;

// Has to run after construction: metaObject() is virtual, and during this class's constructor it
// would still answer TFrmTonJiBase. A derived class needs its own Q_OBJECT, or it gets the name of
// its parent class.
void TFrmTonJiBase::ChuShiZhi()
{
    // The window's name is its class's without the T (TFrmXiaoSouZenTiTonJiAnRi: FrmXiaoSouZenTiTonJiAnRi).
    setObjectName(QString::fromLatin1(metaObject()->className()).mid(1));
    sName = m_setup.sName;
    // Both paths come from CurZtInfo as it stands at this moment; a later change there does not
    // reach a window that is already set up.
    fIniFile = CurZtInfo.IniFile;
    fConfigPath = CurZtInfo.Path;
}

// Hands out the live layout, not a copy, so a change made through the reference is a change to the
// window's layout. It needs m_zb, which exists once buildUi has run.
TCols_vo &TFrmTonJiBase::Zbzd()
{
    return m_zb->cols();
}

// The grid is the only holder of the result rows; printing takes them from here.
const DataPacket &TFrmTonJiBase::ClientDataSetZb() const
{
    return DbGrdEh1->packet();
}

bool TFrmTonJiBase::hasRows() const
{
    return DbGrdEh1->rowCount() > 0;
}

// ---- building

void TFrmTonJiBase::buildUi()
{
    // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
    auto *pane = new QWidget;
    auto *paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(6, 6, 6, 6);
    paneLayout->setSpacing(8);
    paneLayout->addWidget(buildDatePanel());
    paneLayout->addWidget(buildStatePanel());
    // One builder makes both panels: true gives the customer's, false the handler's.
    paneLayout->addWidget(buildPartyPanel(true));
    paneLayout->addWidget(buildPartyPanel(false));
    paneLayout->addWidget(buildGoodsPanel());
    btn5 = named(new QPushButton(u"生成报表"_s, pane), u"btn5"_s);
    btn5->setMinimumHeight(32);
    btn5->setAutoDefault(false);
    QFont runFont = btn5->font();
    runFont.setBold(true);
    btn5->setFont(runFont);
    // Hidden panels take no room, so the run button stands right below the last panel shown.
    paneLayout->addWidget(btn5);
    // Takes up the spare height, so the panels stay at the top when the window is taller than they
    // are.
    paneLayout->addStretch();

    scrollTiaoJian = named(new QScrollArea, u"scrollTiaoJian"_s);
    scrollTiaoJian->setWidget(pane);
    // Lets the pane follow the width of the scroll area, which matters because the horizontal bar
    // is switched off.
    scrollTiaoJian->setWidgetResizable(true);
    scrollTiaoJian->setFrameShape(QFrame::NoFrame);
    pgcTiaoJian = named(new QTabWidget, u"pgcTiaoJian"_s);
    pgcTiaoJian->addTab(scrollTiaoJian, u"查询条件"_s);
    // Wide enough for the panels beside a vertical scroll bar; they scroll only up and down.
    scrollTiaoJian->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Measured before the kind's unwanted panels are hidden at the end of this method, so the
    // minimum covers them too. With a hint of 260 and a scroll bar of 17 it comes to 260 + 17 + 16
    // = 293 pixels.
    pgcTiaoJian->setMinimumWidth(pane->sizeHint().width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16);

    // The right: toolbar with the title centred over the result, then the result.
    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(4);
    auto *top = new QGridLayout;
    tlb1 = named(new QWidget(right), u"tlb1"_s);
    m_toolbarLayout = new QHBoxLayout(tlb1);
    m_toolbarLayout->setContentsMargins(0, 0, 0, 0);
    btn3 = named(new QPushButton(u"打印报表"_s, tlb1), u"btn3"_s);
    btn4 = named(new QPushButton(u"保存Excel"_s, tlb1), u"btn4"_s);
    for (QPushButton *b : {btn3, btn4}) {
        b->setAutoDefault(false);
        m_toolbarLayout->addWidget(b);
    }
    pnlTitle = new QLabel(m_setup.caption, right);
    QFont titleFont = pnlTitle->font();
    titleFont.setBold(true);
    // Relative to the font in use: a 9 point font gives a 13.5 point title.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    pnlTitle->setFont(titleFont);
    pnlTitle->setAlignment(Qt::AlignCenter);
    // Toolbar and title share one grid cell, so the title is centred over the full width and not
    // over the space the buttons leave.
    top->addWidget(tlb1, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    top->addWidget(pnlTitle, 0, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    rightLayout->addLayout(top);
    m_resultLayout = new QVBoxLayout;
    rightLayout->addLayout(m_resultLayout, 1);
    DbGrdEh1 = named(new DataGrid(right), u"DbGrdEh1"_s);
    m_resultLayout->addWidget(DbGrdEh1);

    spl4 = named(new QSplitter(Qt::Horizontal, this), u"spl4"_s);
    spl4->addWidget(pgcTiaoJian);
    spl4->addWidget(right);
    // When the window is resized, the condition side keeps its width and the result side takes the
    // difference.
    spl4->setStretchFactor(0, 0);
    spl4->setStretchFactor(1, 1);
    spl4->setChildrenCollapsible(false);
    // Wide enough for the collapse button: 14 pixels plus the layout's margin of 1 on either side
    // makes 16. Change the three numbers together.
    spl4->setHandleWidth(16);
    // The collapse button sits on the splitter, centred vertically.
    btn12 = named(new QPushButton(u"<"_s, spl4->handle(1)), u"btn12"_s);
    btn12->setFixedSize(14, 40);
    btn12->setAutoDefault(false);
    // Handle 1 lies between the two widgets and exists only after both have been added; handle 0
    // belongs to the first widget and is not shown.
    auto *handleLayout = new QVBoxLayout(spl4->handle(1));
    handleLayout->setContentsMargins(1, 0, 1, 0);
    handleLayout->addStretch();
    handleLayout->addWidget(btn12);
    handleLayout->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(spl4);

    // Needs the finished grid and the kind's default column set. Its layout file is named and
    // loaded later, in FormShow.
    m_zb = new TGridLayoutBinding(DbGrdEh1, m_setup.zbzdSetPro, this);

    connect(btn5, &QPushButton::clicked, this, &TFrmTonJiBase::btn5Click);
    connect(btn3, &QPushButton::clicked, this, &TFrmTonJiBase::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &TFrmTonJiBase::btn4Click);
    connect(btn12, &QPushButton::clicked, this, &TFrmTonJiBase::btn12Click);

    // A set bit hides its panel. With hiddenPanels = TjpGoods only the goods test gives a value
    // other than 0, so that panel is hidden and the other three stay. The date panel has no test
    // and is shown for every kind.
    const auto shown = [this](unsigned panel) { return (m_setup.hiddenPanels & panel) == 0; };
    // The panels already have the pane as parent, so setVisible(true) does not open them as
    // windows of their own.
    pnl2->setVisible(shown(TjpState));
    pnlWangLaiDanWei->setVisible(shown(TjpCustomer));
    pnlJinSouRen->setVisible(shown(TjpHandler));
    pnlSangPinZiLiao->setVisible(shown(TjpGoods));
}

QWidget *TFrmTonJiBase::buildDatePanel()
{
    pnl1 = named(new QGroupBox(u"业务日期"_s), u"pnl1"_s);
    auto *grid = new QGridLayout(pnl1);
    Cbb3 = named(new QComboBox(pnl1), u"Cbb3"_s);
    Cbb3->addItems(TonJiRiQiXiang(m_setup.presets));
    // Set before the signal is connected, so Cbb3Change does not run here. The pickers hold
    // today's date until FormShow calls it.
    Cbb3->setCurrentText(m_setup.defaultPreset);
    dtpQ = named(new QDateEdit(pnl1), u"dtpQ"_s);
    dtpZ = named(new QDateEdit(pnl1), u"dtpZ"_s);
    for (QDateEdit *d : {dtpQ, dtpZ}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"yyyy-MM-dd"_s);
        d->setDate(QDate::currentDate());
    }
    grid->addWidget(Cbb3, 0, 0, 1, 2);
    grid->addWidget(new QLabel(u"起日"_s, pnl1), 1, 0);
    grid->addWidget(dtpQ, 1, 1);
    grid->addWidget(new QLabel(u"止日"_s, pnl1), 2, 0);
    grid->addWidget(dtpZ, 2, 1);
    grid->setColumnStretch(1, 1);

    connect(Cbb3, &QComboBox::currentTextChanged, this, &TFrmTonJiBase::Cbb3Change);
    // With the Base presets the dates stay as entered. The other sets move a date to the start or
    // end of its period, the start picker to the start and the end picker to the end.
    if (m_setup.presets != TTonJiPresets::Base) {
        connect(dtpQ, &QDateEdit::editingFinished, this, [this] { dateEdited(dtpQ, true); });
        connect(dtpZ, &QDateEdit::editingFinished, this, [this] { dateEdited(dtpZ, false); });
        // editingFinished comes when Enter is pressed or the focus leaves; dateChanged comes with
        // each change, so these kinds adjust the date at once.
        if (m_setup.adjustWhileChanging) {
            connect(dtpQ, &QDateEdit::dateChanged, this, [this] { dateEdited(dtpQ, true); });
            connect(dtpZ, &QDateEdit::dateChanged, this, [this] { dateEdited(dtpZ, false); });
        }
    }
    return pnl1;
}

QWidget *TFrmTonJiBase::buildStatePanel()
{
    pnl2 = named(new QGroupBox(u"单据状态"_s), u"pnl2"_s);
    auto *grid = new QGridLayout(pnl2);
    ChkZangKuanZuangTai = named(new QCheckBox(u"账款状态"_s, pnl2), u"ChkZangKuanZuangTai"_s);
    CbbZangKuanZuangTai = named(new QComboBox(pnl2), u"CbbZangKuanZuangTai"_s);
    // tiaoJian() passes on the chosen text, so rewording an item also changes what the condition
    // code receives.
    CbbZangKuanZuangTai->addItems({u"已结清"_s, u"未结清"_s});
    chkSenHeZuangTai = named(new QCheckBox(u"审核状态"_s, pnl2), u"chkSenHeZuangTai"_s);
    cbbSenHe = named(new QComboBox(pnl2), u"cbbSenHe"_s);
    cbbSenHe->addItems({u"已审核"_s, u"未审核"_s});
    for (QComboBox *c : {CbbZangKuanZuangTai, cbbSenHe}) {
        c->setCurrentIndex(0);
        // Matches the ticks, which start off.
        c->setEnabled(false);
    }
    grid->addWidget(ChkZangKuanZuangTai, 0, 0);
    grid->addWidget(CbbZangKuanZuangTai, 0, 1);
    grid->addWidget(chkSenHeZuangTai, 1, 0);
    grid->addWidget(cbbSenHe, 1, 1);
    grid->setColumnStretch(1, 1);
    // These direct connections keep each combo in step with its tick, so this panel needs no state
    // method and no call in FormShow.
    connect(ChkZangKuanZuangTai, &QCheckBox::toggled, CbbZangKuanZuangTai, &QComboBox::setEnabled);
    connect(chkSenHeZuangTai, &QCheckBox::toggled, cbbSenHe, &QComboBox::setEnabled);
    return pnl2;
}

// Builds the panel with local pointers and then stores them in the customer or the handler
// members. Each branch has to fill its whole set, because tiaoJian() and the state methods use the
// members without a null check. A new control therefore needs a local, a place in the grid and an
// assignment in both branches.
QGroupBox *TFrmTonJiBase::buildPartyPanel(bool customer)
{
    auto *box = named(new QGroupBox, customer ? u"pnlWangLaiDanWei"_s : u"pnlJinSouRen"_s);
    auto *grid = new QGridLayout(box);
    auto *tick = named(new QCheckBox(customer ? u"客户信息"_s : u"经手人"_s, box),
                       customer ? u"ChkWangLaiDanWei"_s : u"ChkJinSouRen"_s);
    auto *byName = named(new QRadioButton(customer ? u"客户名称"_s : u"员工姓名"_s, box),
                         customer ? u"RBtnDanWeiMin"_s : u"RBtnYuanGonXinMin"_s);
    auto *byCategory = named(new QRadioButton(customer ? u"客户分类"_s : u"员工分类"_s, box),
                             customer ? u"RBtnDanWeiFenLei"_s : u"RBtnYuanGonFenLei"_s);
    auto *group = new QButtonGroup(box);
    group->addButton(byName);
    group->addButton(byCategory);
    // Checked before any toggled signal is connected, so no state method runs while the members
    // are still null.
    byName->setChecked(true);
    QComboBox *nameGx = relationCombo(box, customer ? u"CbbDanWeiMinGx"_s : u"CbbYuanGonXinMinGx"_s);
    QLineEdit *name = lineEdit(box, customer ? u"EdtDanWeiMin"_s : u"EdtYuanGonXinMin"_s);
    QPushButton *nameBtn = pickerButton(box, customer ? u"BtnDanWeiMin"_s : u"BtnYuanGonXinMin"_s);
    // A category is always one category or its branch: the relation stays "等于".
    auto *categoryGx = named(new QComboBox(box), customer ? u"CbbDanWeiFenLeigx"_s : u"CbbYuanGonFenLeiGx"_s);
    categoryGx->addItem(u"等于"_s);
    categoryGx->setEnabled(false);
    // Read-only because the path must match the hidden code and code list; the three change
    // together in chooseCategory.
    QLineEdit *path = lineEdit(box, customer ? u"EdtDanWeiFenLei"_s : u"EdtYuanGonFenLei"_s, true);
    QPushButton *categoryBtn = pickerButton(box, customer ? u"btnDanWeiFenLei"_s : u"BtnYuanGonFenLei"_s);
    auto *sub = named(new QCheckBox(u"含子分类"_s, box), customer ? u"ChkDanWeiHanZiLei"_s : u"ChkYuanGonHanZiLei"_s);
    QLineEdit *code = hiddenEdit(box, customer ? u"EdtDanWeiLbbh"_s : u"EdtYuanGonLbbh"_s);
    QLineEdit *list = hiddenEdit(box, customer ? u"EdtDanWeiFenLeiQuan"_s : u"EdtYuanGonFenLeiQuan"_s);

    grid->addWidget(tick, 0, 0, 1, 4);
    grid->addWidget(byName, 1, 0, 1, 4);
    grid->addWidget(nameGx, 2, 0);
    grid->addWidget(name, 2, 1, 1, 2);
    grid->addWidget(nameBtn, 2, 3);
    grid->addWidget(byCategory, 3, 0, 1, 4);
    grid->addWidget(categoryGx, 4, 0);
    grid->addWidget(path, 4, 1, 1, 2);
    grid->addWidget(categoryBtn, 4, 3);
    grid->addWidget(sub, 5, 1, 1, 3);
    grid->setColumnStretch(1, 1);

    // Names the category table for the picker dialog: wldwfl for customers, ygfl for handlers.
    const QString table = customer ? u"wldwfl"_s : u"ygfl"_s;
    if (customer) {
        pnlWangLaiDanWei = box;
        ChkWangLaiDanWei = tick;
        RBtnDanWeiMin = byName;
        RBtnDanWeiFenLei = byCategory;
        CbbDanWeiMinGx = nameGx;
        EdtDanWeiMin = name;
        BtnDanWeiMin = nameBtn;
        CbbDanWeiFenLeigx = categoryGx;
        EdtDanWeiFenLei = path;
        btnDanWeiFenLei = categoryBtn;
        ChkDanWeiHanZiLei = sub;
        EdtDanWeiLbbh = code;
        EdtDanWeiFenLeiQuan = list;
        // The casts give the list one element type, as a check box and radio buttons are mixed.
        // Changing the radio toggles two buttons and so runs the state method twice, which does no
        // harm because it sets each state afresh.
        for (QAbstractButton *b : {static_cast<QAbstractButton *>(tick), static_cast<QAbstractButton *>(byName),
                                   static_cast<QAbstractButton *>(byCategory)})
            connect(b, &QAbstractButton::toggled, this, &TFrmTonJiBase::SetWangLaiDanWeiCtrlState);
    } else {
        pnlJinSouRen = box;
        ChkJinSouRen = tick;
        RBtnYuanGonXinMin = byName;
        RBtnYuanGonFenLei = byCategory;
        CbbYuanGonXinMinGx = nameGx;
        EdtYuanGonXinMin = name;
        BtnYuanGonXinMin = nameBtn;
        CbbYuanGonFenLeiGx = categoryGx;
        EdtYuanGonFenLei = path;
        BtnYuanGonFenLei = categoryBtn;
        ChkYuanGonHanZiLei = sub;
        EdtYuanGonLbbh = code;
        EdtYuanGonFenLeiQuan = list;
        for (QAbstractButton *b : {static_cast<QAbstractButton *>(tick), static_cast<QAbstractButton *>(byName),
                                   static_cast<QAbstractButton *>(byCategory)})
            connect(b, &QAbstractButton::toggled, this, &TFrmTonJiBase::SetJinSouRenCtrlState);
    }
    connect(nameBtn, &QPushButton::clicked, this, [this, customer] { chooseName(customer); });
    // Captured by value: the local pointers are gone when the click comes, while the widgets they
    // point to live as long as the box.
    connect(categoryBtn, &QPushButton::clicked, this,
            [this, table, path, code, list] { chooseCategory(table, path, code, list); });
    return box;
}

// Unlike the party panels, the name side has an inner group in which product name and model each
// have their own tick, relation and text, so they can be used alone or together. The category side
// works like theirs.
QGroupBox *TFrmTonJiBase::buildGoodsPanel()
{
    pnlSangPinZiLiao = named(new QGroupBox, u"pnlSangPinZiLiao"_s);
    auto *grid = new QGridLayout(pnlSangPinZiLiao);
    ChkSangPinZiLiao = named(new QCheckBox(u"商品资料"_s, pnlSangPinZiLiao), u"ChkSangPinZiLiao"_s);
    btnSangPinZiLiao = pickerButton(pnlSangPinZiLiao, u"btnSangPinZiLiao"_s);
    RBtnSangPinMin = named(new QRadioButton(u"商品"_s, pnlSangPinZiLiao), u"RBtnSangPinMin"_s);
    RBtnSangPinFenLei = named(new QRadioButton(u"商品分类"_s, pnlSangPinZiLiao), u"RBtnSangPinFenLei"_s);
    auto *group = new QButtonGroup(pnlSangPinZiLiao);
    group->addButton(RBtnSangPinMin);
    group->addButton(RBtnSangPinFenLei);
    // Set before the toggles are connected further down, for the same reason as in the party
    // panels.
    RBtnSangPinMin->setChecked(true);

    grp1 = named(new QGroupBox(pnlSangPinZiLiao), u"grp1"_s);
    auto *inner = new QGridLayout(grp1);
    ChkPinMin = named(new QCheckBox(u"品名"_s, grp1), u"ChkPinMin"_s);
    CbbSangPinMinGx = relationCombo(grp1, u"CbbSangPinMinGx"_s);
    EdtSangPinMin = lineEdit(grp1, u"EdtSangPinMin"_s);
    ChkXinHao = named(new QCheckBox(u"型号"_s, grp1), u"ChkXinHao"_s);
    CbbSangPinXinHaoGx = relationCombo(grp1, u"CbbSangPinXinHaoGx"_s);
    EdtSangPinXinHao = lineEdit(grp1, u"EdtSangPinXinHao"_s);
    inner->addWidget(ChkPinMin, 0, 0);
    inner->addWidget(CbbSangPinMinGx, 0, 1);
    inner->addWidget(EdtSangPinMin, 1, 0, 1, 2);
    inner->addWidget(ChkXinHao, 2, 0);
    inner->addWidget(CbbSangPinXinHaoGx, 2, 1);
    inner->addWidget(EdtSangPinXinHao, 3, 0, 1, 2);
    inner->setColumnStretch(1, 1);

    CbbSangPinFenLeiGx = named(new QComboBox(pnlSangPinZiLiao), u"CbbSangPinFenLeiGx"_s);
    CbbSangPinFenLeiGx->addItem(u"等于"_s);
    // Stays disabled for good; its only entry is 等于, and the state method leaves it alone.
    CbbSangPinFenLeiGx->setEnabled(false);
    EdtSangPinFenLei = lineEdit(pnlSangPinZiLiao, u"EdtSangPinFenLei"_s, true);
    BtnSangPinFenLei = pickerButton(pnlSangPinZiLiao, u"BtnSangPinFenLei"_s);
    ChkSangPinHanZiLei = named(new QCheckBox(u"含子分类"_s, pnlSangPinZiLiao), u"ChkSangPinHanZiLei"_s);
    EdtSangPinLbbh = hiddenEdit(pnlSangPinZiLiao, u"EdtSangPinLbbh"_s);
    EdtSangPinFenLeiQuan = hiddenEdit(pnlSangPinZiLiao, u"EdtSangPinFenLeiQuan"_s);

    grid->addWidget(ChkSangPinZiLiao, 0, 0, 1, 3);
    grid->addWidget(btnSangPinZiLiao, 0, 3);
    grid->addWidget(RBtnSangPinMin, 1, 0, 1, 4);
    grid->addWidget(grp1, 2, 0, 1, 4);
    grid->addWidget(RBtnSangPinFenLei, 3, 0, 1, 4);
    grid->addWidget(CbbSangPinFenLeiGx, 4, 0);
    grid->addWidget(EdtSangPinFenLei, 4, 1, 1, 2);
    grid->addWidget(BtnSangPinFenLei, 4, 3);
    grid->addWidget(ChkSangPinHanZiLei, 5, 1, 1, 3);
    grid->setColumnStretch(1, 1);

    // One method serves all five toggles because the states depend on each other: a text field
    // needs the panel's tick, the name radio and its own tick.
    for (QAbstractButton *b :
         {static_cast<QAbstractButton *>(ChkSangPinZiLiao), static_cast<QAbstractButton *>(ChkPinMin),
          static_cast<QAbstractButton *>(ChkXinHao), static_cast<QAbstractButton *>(RBtnSangPinMin),
          static_cast<QAbstractButton *>(RBtnSangPinFenLei)})
        connect(b, &QAbstractButton::toggled, this, &TFrmTonJiBase::SetSangPinZiLiaoCtrlState);
    connect(btnSangPinZiLiao, &QPushButton::clicked, this, &TFrmTonJiBase::chooseGoods);
    connect(BtnSangPinFenLei, &QPushButton::clicked, this,
            [this] { chooseCategory(u"spfl"_s, EdtSangPinFenLei, EdtSangPinLbbh, EdtSangPinFenLeiQuan); });
    return pnlSangPinZiLiao;
}

// ---- control states

namespace {

// A customer or handler panel: ticked, both radios; the name's controls with the name radio, the category's
// with the category radio; unticked, everything but the tick.
void setPartyStates(bool on, QRadioButton *byName, QRadioButton *byCategory, std::initializer_list<QWidget *> name,
                    std::initializer_list<QWidget *> category)
{
    byName->setEnabled(on);
    byCategory->setEnabled(on);
    for (QWidget *w : name)
        w->setEnabled(on && byName->isChecked());
    // The two radios exclude each other, so at most one of the two groups is enabled.
    for (QWidget *w : category)
        w->setEnabled(on && byCategory->isChecked());
}

} // namespace

// CbbDanWeiFenLeigx is left out on purpose of neither list: it has a single entry and stays
// disabled. Disabling does not clear anything, so a text typed earlier is back in use when its
// tick and radio are set again.
void TFrmTonJiBase::SetWangLaiDanWeiCtrlState()
{
    setPartyStates(ChkWangLaiDanWei->isChecked(), RBtnDanWeiMin, RBtnDanWeiFenLei,
                   {CbbDanWeiMinGx, EdtDanWeiMin, BtnDanWeiMin}, {EdtDanWeiFenLei, btnDanWeiFenLei, ChkDanWeiHanZiLei});
}

void TFrmTonJiBase::SetJinSouRenCtrlState()
{
    setPartyStates(ChkJinSouRen->isChecked(), RBtnYuanGonXinMin, RBtnYuanGonFenLei,
                   {CbbYuanGonXinMinGx, EdtYuanGonXinMin, BtnYuanGonXinMin},
                   {EdtYuanGonFenLei, BtnYuanGonFenLei, ChkYuanGonHanZiLei});
}

void TFrmTonJiBase::SetSangPinZiLiaoCtrlState()
{
    const bool on = ChkSangPinZiLiao->isChecked();
    const bool byName = on && RBtnSangPinMin->isChecked();
    const bool byCategory = on && RBtnSangPinFenLei->isChecked();
    RBtnSangPinMin->setEnabled(on);
    RBtnSangPinFenLei->setEnabled(on);
    // Disabling the group box disables everything in it, whatever the single states below say.
    grp1->setEnabled(on);
    btnSangPinZiLiao->setEnabled(on);
    // Three levels: with the panel ticked, the name radio on and ChkPinMin off, the tick itself
    // can be used but its relation and text cannot.
    ChkPinMin->setEnabled(byName);
    ChkXinHao->setEnabled(byName);
    CbbSangPinMinGx->setEnabled(byName && ChkPinMin->isChecked());
    EdtSangPinMin->setEnabled(byName && ChkPinMin->isChecked());
    CbbSangPinXinHaoGx->setEnabled(byName && ChkXinHao->isChecked());
    EdtSangPinXinHao->setEnabled(byName && ChkXinHao->isChecked());
    for (QWidget *w : std::initializer_list<QWidget *>{EdtSangPinFenLei, BtnSangPinFenLei, ChkSangPinHanZiLei})
        w->setEnabled(byCategory);
}

// ---- dates

void TFrmTonJiBase::Cbb3Change()
{
    // TonJiRiQi fills both dates from the preset's name and today's date. When it returns false,
    // the dates in the pickers stay as they are.
    QDate q, z;
    if (!TonJiRiQi(m_setup.presets, Cbb3->currentText(), QDate::currentDate(), q, z))
        return;
    // Without the blockers setDate would send dateChanged, and in kinds that adjust while
    // changing, dateEdited could move the dates the preset has just given.
    const QSignalBlocker bq(dtpQ), bz(dtpZ);
    dtpQ->setDate(q);
    dtpZ->setDate(z);
}

// Moves one picker to the edge of its period. It is connected only for sets other than Base, so
// the else branch serves each remaining set that is not Month.
void TFrmTonJiBase::dateEdited(QDateEdit *picker, bool start)
{
    const QDate d = picker->date();
    QDate moved;
    if (m_setup.presets == TTonJiPresets::Month)
        moved = start ? TonJiYueChu(d) : TonJiYueMo(d);
    else
        moved = start ? TonJiNianChu(d) : TonJiNianMo(d);
    // A date already on the edge needs no change.
    if (moved == d)
        return;
    // The picker's own change does not come back here.
    const QSignalBlocker block(picker);
    picker->setDate(moved);
}

// ---- pickers

void TFrmTonJiBase::chooseName(bool customer)
{
    // ChooseRecord takes the wanted field names and returns their values under the same names. A
    // cancelled choice leaves the edit alone. The relation is not touched either, so the chosen
    // name is used with whatever relation is set.
    QVariantMap out;
    if (customer) {
        if (ChooseRecord<TFrmWangLaiDanWeiGuanLi>(this, {u"dwmc"_s}, out))
            EdtDanWeiMin->setText(out.value(u"dwmc"_s).toString());
    } else if (ChooseRecord<TFrmYuanGonZiLiaoGuanLi>(this, {u"ygxm"_s}, out)) {
        EdtYuanGonXinMin->setText(out.value(u"ygxm"_s).toString());
    }
}

void TFrmTonJiBase::chooseGoods()
{
    QVariantMap out;
    if (!ChooseRecord<TFrmSangPinZiLiaoGuanLi>(this, {u"spmc"_s, u"xhgg"_s}, out))
        return;
    // Both ticks go on and both relations go to 等于, so the condition asks for exactly the chosen
    // product name and model together. Setting the ticks also runs the state method, which updates
    // the fields.
    ChkPinMin->setChecked(true);
    ChkXinHao->setChecked(true);
    CbbSangPinMinGx->setCurrentText(u"等于"_s);
    CbbSangPinXinHaoGx->setCurrentText(u"等于"_s);
    EdtSangPinMin->setText(out.value(u"spmc"_s).toString());
    EdtSangPinXinHao->setText(out.value(u"xhgg"_s).toString());
}

void TFrmTonJiBase::chooseCategory(const QString &table, QLineEdit *path, QLineEdit *code, QLineEdit *list)
{
    // Only the present code goes in; path, code and list all come back from the dialog.
    TFenLeiTiaoJian category{code->text(), {}, {}};
    if (!ChooseFenLeiTiaoJian(this, table, category))
        return;
    // All three are written together, and none after a cancel, so the visible path and the hidden
    // codes describe the same category.
    path->setText(category.path);
    code->setText(category.code);
    list->setText(category.list);
}

// ---- the conditions

TTonJiTiaoJian TFrmTonJiBase::tiaoJian() const
{
    // Reads the controls of hidden panels as well; the mask in panels tells the receiver which
    // ones count. With TjpGoods hidden, the mask is TjpAll without that bit, while sangPin is
    // still filled in.
    TTonJiTiaoJian t;
    t.panels = TjpAll & ~m_setup.hiddenPanels;
    t.qiRi = dtpQ->date();
    t.zhiRi = dtpZ->date();
    t.zangKuan = ChkZangKuanZuangTai->isChecked();
    t.zangKuanText = CbbZangKuanZuangTai->currentText();
    t.senHe = chkSenHeZuangTai->isChecked();
    t.senHeText = cbbSenHe->currentText();
    // Four of the parameters are plain QLineEdit pointers, so the compiler does not notice if
    // name, path, code and list are swapped in a call. The relation is the name's; a category has
    // no other than 等于.
    auto party = [](QCheckBox *tick, QRadioButton *byCategory, QComboBox *gx, QLineEdit *name, QLineEdit *path,
                    QLineEdit *code, QLineEdit *list, QCheckBox *sub) {
        TTonJiDuiXiang p;
        p.ticked = tick->isChecked();
        p.byCategory = byCategory->isChecked();
        p.relation = gx->currentText();
        p.name = name->text();
        p.path = path->text();
        p.code = code->text();
        p.codeList = list->text();
        p.withSub = sub->isChecked();
        return p;
    };
    t.keHu = party(ChkWangLaiDanWei, RBtnDanWeiFenLei, CbbDanWeiMinGx, EdtDanWeiMin, EdtDanWeiFenLei, EdtDanWeiLbbh,
                   EdtDanWeiFenLeiQuan, ChkDanWeiHanZiLei);
    t.jinSouRen = party(ChkJinSouRen, RBtnYuanGonFenLei, CbbYuanGonXinMinGx, EdtYuanGonXinMin, EdtYuanGonFenLei,
                        EdtYuanGonLbbh, EdtYuanGonFenLeiQuan, ChkYuanGonHanZiLei);
    TTonJiSangPin &g = t.sangPin;
    g.ticked = ChkSangPinZiLiao->isChecked();
    g.byCategory = RBtnSangPinFenLei->isChecked();
    g.pinMin = ChkPinMin->isChecked();
    g.pinMinGx = CbbSangPinMinGx->currentText();
    g.pinMinText = EdtSangPinMin->text();
    g.xinHao = ChkXinHao->isChecked();
    g.xinHaoGx = CbbSangPinXinHaoGx->currentText();
    g.xinHaoText = EdtSangPinXinHao->text();
    g.path = EdtSangPinFenLei->text();
    g.code = EdtSangPinLbbh->text();
    g.codeList = EdtSangPinFenLeiQuan->text();
    g.withSub = ChkSangPinHanZiLei->isChecked();
    return t;
}

bool TFrmTonJiBase::BeforetonJiCheck()
{
    // Comes before tiaoJian() so that the check sees the trimmed texts. They are trimmed in the
    // form itself, so the clause built afterwards reads the same ones.
    TrimFormTexts(this);
    const QString warning = TonJiJianCha(tiaoJian());
    if (warning.isEmpty())
        return true;
    ShowTiShi(warning);
    return false;
}

void TFrmTonJiBase::SetTonJiTiaoJianCds(const TTonJiCdsForm &form, const QString &text)
{
    // Reads the panels at the time of the call and keeps the result for btn3Click, so edits made
    // after a run do not reach the printed conditions until the next one.
    CdsTonJiTiaoJian = TonJiTiaoJianCds(tiaoJian(), form, text);
}

// ---- showing the result

void TFrmTonJiBase::showRows(const DataPacket &rows)
{
    // The packet goes in first, because afterFill is the binding's step for a grid that has its
    // rows.
    DbGrdEh1->setPacket(rows);
    m_zb->afterFill();
}

void TFrmTonJiBase::setTotals(const QStringList &sumFields)
{
    // Ignores case, so a column named DJJE matches djje in the list.
    auto summed = [&](const QString &field) { return sumFields.contains(field, Qt::CaseInsensitive); };
    // Sums stay off while the footers are replaced and come back on at the end, when each column
    // has its final footer.
    DbGrdEh1->setSumsEnabled(false);
    DbGrdEh1->clearFooters();
    bool textPlaced = false;
    // Say lsh is hidden, a visible column without a sum follows, and djje is summed: lsh gets
    // nothing, the second column gets 合计 and djje its sum. A summed column gets its footer even
    // while hidden. If each visible column is summed, the label does not appear.
    for (int i = 0; i < DbGrdEh1->columnCount(); ++i) {
        const DataGridColumn c = DbGrdEh1->column(i);
        if (summed(c.fieldName))
            DbGrdEh1->setFooterSum(c.fieldName);
        else if (!textPlaced && c.visible) {
            DbGrdEh1->setFooterText(c.fieldName, u"合计"_s, DqfsCenter);
            textPlaced = true;
        }
    }
    DbGrdEh1->setFooterVisible(true);
    DbGrdEh1->setSumsEnabled(true);
}

// ---- commands

void TFrmTonJiBase::FormShow()
{
    for (QComboBox *c : {CbbDanWeiFenLeigx, CbbYuanGonFenLeiGx, CbbSangPinFenLeiGx})
        c->setCurrentText(u"等于"_s);
    // Called directly because the default preset was set before the signal was connected; this
    // gives the pickers their first real dates.
    Cbb3Change();
    // No toggle has come yet for a new window, so these three calls bring the controls in line
    // with their ticks.
    SetWangLaiDanWeiCtrlState();
    SetJinSouRenCtrlState();
    SetSangPinZiLiaoCtrlState();
    // Has to come before load(). The file is chosen by sName, so each kind of window keeps its own
    // layout.
    m_zb->setLayoutFile(fConfigPath, sName, u"_db1.db"_s);
    m_zb->load();
    pgcTiaoJian->setFocus();
}

void TFrmTonJiBase::btn5Click()
{
    // The grid does not repaint while its rows are replaced.
    DbGrdEh1->setUpdatesEnabled(false);
    // Turns painting on again on whichever way the method is left, the early returns included.
    const auto reattach = qScopeGuard([this] { DbGrdEh1->setUpdatesEnabled(true); });
    // Asked at each run, before the conditions are looked at, so a user without the permission
    // sees this message and no warning about the input.
    if (!CurUser.GetQuanXian(m_setup.tonJiQx)) {
        ShowTiShi(u"当前用户没有“"_s + QxName(m_setup.tonJiQx) + u"”的权限"_s);
        return;
    }
    // The order matters: the clause is built only from checked conditions, and loadRows needs the
    // clause that SetSqlTiaoJian has stored. The first false ends the run, and the totals are not
    // set again.
    if (!BeforetonJiCheck() || !SetSqlTiaoJian() || !loadRows())
        return;
    SetJieGuoCap();
}

void TFrmTonJiBase::btn3Click()
{
    // Prints the rows in the grid with the conditions recorded by SetTonJiTiaoJianCds, not the
    // panels as they stand now.
    BaoBiaoDaYin(this, m_setup.danJuMuBanName, ClientDataSetZb(), CdsTonJiTiaoJian);
}

void TFrmTonJiBase::btn4Click()
{
    if (!hasRows()) {
        ShowTiShi(u"当前没有可供操作的记录！"_s);
        return;
    }
    // The window title is offered as the file name; an empty answer means that no file was chosen,
    // and nothing is written.
    const QString file = AskXlsxFileName(this, windowTitle());
    if (!file.isEmpty())
        m_zb->exportXlsx(file);
}

void TFrmTonJiBase::btn12Click()
{
    const bool show = !pgcTiaoJian->isVisible();
    pgcTiaoJian->setVisible(show);
    btn12->setText(show ? u"<"_s : u">"_s);
}
