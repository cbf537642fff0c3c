/*
 * Builds the graphic menu: a header, five section panels on the left and a tab page of picture
 * buttons for each section. The functions in the unnamed namespace describe the buttons as plain
 * data (TFenZu, TAnNiu), and makePage() turns that data into widgets while build() runs. A click
 * calls the function stored with the button, which ends in runMenuEntry(), CreateDanJuXinXi() or
 * CreateZiLiaoXinXi(). Changing the page, by tab or by panel, goes through ActivePage(), which
 * keeps the tab and the panel colours in step. The panels and the tabs are matched both by index
 * and by caption, so their order and texts have to agree.
 */
#include "app/tfrmtuxincandan.h"

#include "app/menutable.h"
#include "app/tfrmzucuangkou.h"
#include "common/utils.h"
#include "delivery/tfrmsonhuodanxinxi.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "masterdata/tfrmsangpinziliaoxinxi.h"
#include "masterdata/tfrmwanglaidanweixinxi.h"
#include "masterdata/tfrmyuangonziliaoxinxi.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIconEngine>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

const QColor TFrmTuXinCanDan::ActiveColor = QColor(255, 255, 128);
const QColor TFrmTuXinCanDan::InactiveColor = QColor(228, 228, 228);

namespace {

// The pictures are SVG files of the Tango icon theme (public domain), compiled in from the installed theme.
QIcon tangoIcon(const QString &name)
{
    // The name is the bare file name; the resource prefix and the ".svg" ending are added here.
    return QIcon(u":/tango/"_s + name + u".svg"_s);
}

// A picture with a small one in its lower right corner ("+" on a goods parcel: a new goods item), drawn
// from the two SVG pictures at whatever size and scale is asked for.
class TBadgeIconEngine : public QIconEngine
{
public:
    // Both icons are held by value, so the engine does not depend on the arguments after
    // construction.
    TBadgeIconEngine(const QIcon &base, const QIcon &badge) : m_base(base), m_badge(badge) {}
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_base.paint(painter, rect, Qt::AlignCenter, mode, state);
        // The small picture takes 9/20 of the width in integer arithmetic: a 56 pixel button
        // picture gives 56 * 9 / 20 = 25.
        const int side = rect.width() * 9 / 20;
        // QRect::right() is left + width - 1, hence the + 1. In a 56 pixel rectangle starting at 0
        // the small picture starts at 55 + 1 - 25 = 31 and ends exactly on the last pixel, 55. It
        // is painted second so that it lies over the base.
        m_badge.paint(painter, QRect(rect.right() + 1 - side, rect.bottom() + 1 - side, side, side), Qt::AlignCenter,
                      mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        // A new QPixmap has undefined contents; without this fill the parts that neither picture
        // covers would show garbage.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    // Every size can be drawn, so the size asked for is the size given.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    // QIcon calls this when it needs its own copy of the engine; the caller owns the result.
    QIconEngine *clone() const override { return new TBadgeIconEngine(m_base, m_badge); }

private:
    QIcon m_base;
    QIcon m_badge;
};

// "name" or "name+badge".
QIcon buttonIcon(const QString &spec)
{
    // "package-x-generic+list-add" splits into two parts and gets the badge engine, which the
    // QIcon then owns. A name without "+" is one part and is loaded directly; hyphens have no
    // special meaning.
    const QStringList parts = spec.split(u'+');
    if (parts.size() == 2)
        return QIcon(new TBadgeIconEngine(tangoIcon(parts.at(0)), tangoIcon(parts.at(1))));
    return tangoIcon(spec);
}

// The header: a blue band behind the title (the header's picture), drawn at any size.
class THeaderPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The colour stops are fractions of the current width, so the band stretches with the
        // window without a picture to scale.
        QLinearGradient g(rect().topLeft(), rect().topRight());
        g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
        g.setColorAt(0.6, QColor(0x35, 0x7a, 0xc2));
        g.setColorAt(1, QColor(0x8e, 0xc1, 0xea));
        p.fillRect(rect(), g);
        // White with alpha 60 of 255: a faint line that closes the band at its lower edge.
        p.setPen(QColor(255, 255, 255, 60));
        p.drawLine(rect().bottomLeft(), rect().bottomRight());
    }
};

// One button of a page: object name, caption, picture, what it does. A cell without a caption keeps the
// grid's shape only.
struct TAnNiu
{
    // Becomes the button's object name; not set on a placeholder.
    QString name;
    QString caption;
    QString icon;
    std::function<void(TFrmTuXinCanDan &)> click;
};

// One framed group of buttons. The buttons fill the grid row by row, so a placeholder in the list
// shifts the ones after it by one cell. `columns` is used as a divisor and must be at least 1.
struct TFenZu
{
    QString title; // empty: a frame without a title
    int columns;
    QList<TAnNiu> buttons;
};

// A button that runs a main menu entry. The entry is kept by name and looked up at the click, so
// building the menu does not need the entry to exist. The strings are captured by copy because the
// function outlives the arguments.
TAnNiu menu(const QString &name, const QString &caption, const QString &icon, const QString &entry)
{
    return {name, caption, icon, [entry, caption](TFrmTuXinCanDan &m) { m.runMenuEntry(entry, caption); }};
}

// An empty cell: makeButton() recognises it by the empty caption and never connects its empty
// `click`.
TAnNiu placeholder()
{
    return {};
}

// A button that opens the entry form of a new master-data record. `qx` is the permission tested at
// the click, not while the menu is built, so the button is there for every user.
TAnNiu newRecord(const QString &name, const QString &caption, const QString &icon, int qx, TXinXiFrmClass cls)
{
    return {name, caption, icon, [qx, cls](TFrmTuXinCanDan &m) { m.CreateZiLiaoXinXi(qx, cls); }};
}

// The pages' buttons (object names as the menu has always had them; the entries are the main menu's).
QList<TFenZu> xiTonWeiHu()
{
    return {{{},
             4,
             {menu(u"SpeedButton1"_s, u"系统设置"_s, u"preferences-system"_s, u"mnXiTonSeZhi"_s),
              menu(u"SpeedButton27"_s, u"操作员管理"_s, u"system-lock-screen"_s, u"mnCaoZuoYuanGuanLi"_s),
              menu(u"btn1"_s, u"编号规则设置"_s, u"x-office-document-template"_s, u"mnBianHaoGuiZe"_s),
              menu(u"btn3"_s, u"杂项设置"_s, u"preferences-desktop"_s, u"mnPuTonSeZhi"_s)}}};
}

QList<TFenZu> yeWuGuanLi()
{
    // Written out because it is the one button that goes through CreateDanJuXinXi(). With
    // forcedModal false, the account set's setting decides between dialog and tab.
    const TAnNiu newNote{u"SpeedButton4"_s, u"新增送货单"_s, u"document-new"_s, [](TFrmTuXinCanDan &m) {
                             m.CreateDanJuXinXi(Qx::SonHuoDanTianJia, TFrmSonHuoDanXinXi::Section.toString(), false,
                                                &danJuXinXiClass<TFrmSonHuoDanXinXi>);
                         }};
    return {
        {u"日常业务"_s,
         4,
         {newNote,
          newRecord(u"SpeedButton12"_s, u"新增客户"_s, u"address-book-new"_s, Qx::KeHuTianJia,
                    &xinXiFrmClass<TFrmWangLaiDanWeiXinXi>),
          newRecord(u"SpeedButton22"_s, u"新增商品"_s, u"package-x-generic+list-add"_s, Qx::SangPinTianJia,
                    &xinXiFrmClass<TFrmSangPinZiLiaoXinXi>),
          newRecord(u"SpeedButton14"_s, u"新增员工"_s, u"contact-new"_s, Qx::YuanGonTianJia,
                    &xinXiFrmClass<TFrmYuanGonZiLiaoXinXi>)}},
        {u"历史单据管理"_s,
         1,
         {menu(u"btn192"_s, u"送货单管理"_s, u"system-file-manager"_s, u"mnSonHuoDanGuanLi"_s), placeholder()}},
        {u"往来对账"_s,
         1,
         {menu(u"btn193"_s, u"送货单据对账单"_s, u"x-office-spreadsheet"_s, u"mnSonHuoDanJuTonJi"_s),
          menu(u"btn71"_s, u"送货明细对账单"_s, u"edit-find"_s, u"mnSonHuoMinXiTonJi"_s)}},
        {u"基础资料管理"_s,
         2,
         {menu(u"btn203"_s, u"员工资料管理"_s, u"system-users"_s, u"mnYuanGonZiLiao"_s),
          menu(u"btn205"_s, u"客户资料管理"_s, u"x-office-address-book"_s, u"mnWangLaiDanWei"_s),
          menu(u"btn206"_s, u"商品资料管理"_s, u"package-x-generic"_s, u"mnSangPinZiLiao"_s), placeholder()}},
    };
}

// The two entries here are also on the page of yeWuGuanLi(), under other object names; a changed
// entry name has to be changed in both places.
QList<TFenZu> xiaoSouDuiZang()
{
    return {{{},
             4,
             {menu(u"BtnXsch1"_s, u"送货明细对账"_s, u"edit-find"_s, u"mnSonHuoMinXiTonJi"_s),
              menu(u"Btn5"_s, u"送货单据对账"_s, u"x-office-spreadsheet"_s, u"mnSonHuoDanJuTonJi"_s), placeholder(),
              placeholder()}}};
}

QList<TFenZu> zenTiTonJi()
{
    // Four columns: the placeholder at index 3 ends the first row, so the button at index 4 opens
    // the second.
    return {{{},
             4,
             {menu(u"SpeedButton52"_s, u"按日统计"_s, u"office-calendar"_s, u"mnZenTiAnRi"_s),
              menu(u"SpeedButton53"_s, u"按月统计"_s, u"x-office-calendar"_s, u"mnZenTiAnYue"_s),
              menu(u"SpeedButton45"_s, u"按年统计"_s, u"x-office-presentation"_s, u"mnZenTiAnNian"_s), placeholder(),
              menu(u"SpeedButton37"_s, u"按客户统计"_s, u"x-office-address-book"_s, u"mnZenTiAnKeHu"_s),
              menu(u"SpeedButton48"_s, u"按经手人统计"_s, u"system-users"_s, u"mnZenTiAnJinSouRen"_s), placeholder(),
              placeholder()}}};
}

QList<TFenZu> minXiTonJi()
{
    return {{{},
             4,
             {menu(u"SpeedButton78"_s, u"按日统计"_s, u"office-calendar"_s, u"mnMinXiAnRi"_s),
              menu(u"SpeedButton79"_s, u"按月统计"_s, u"x-office-calendar"_s, u"mnMinXiAnYue"_s),
              menu(u"SpeedButton72"_s, u"按年统计"_s, u"x-office-presentation"_s, u"mnMinXiAnNian"_s), placeholder(),
              menu(u"SpeedButton64"_s, u"按客户统计"_s, u"x-office-address-book"_s, u"mnMinXiAnKeHu"_s),
              menu(u"SpeedButton83"_s, u"按商品统计"_s, u"package-x-generic"_s, u"mnMinXiAnSangPin"_s),
              menu(u"SpeedButton84"_s, u"按经手人统计"_s, u"system-users"_s, u"mnMinXiAnJinSouRen"_s), placeholder()}}};
}

// The fixed size is shared by buttons and placeholders, which keeps the cells of a grid equal
// whatever the captions are.
constexpr QSize ButtonSize(136, 116);
constexpr int IconSide = 56;

QToolButton *makeButton(TFrmTuXinCanDan *menu, const TAnNiu &b, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setFixedSize(ButtonSize);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(IconSide, IconSide));
    button->setFocusPolicy(Qt::StrongFocus);
    // A placeholder keeps its cell's size but gets no name, text or click. Auto-raise draws no
    // frame around it, and the property is what buttons() uses to leave it out.
    if (b.caption.isEmpty()) {
        button->setEnabled(false);
        button->setProperty("placeholder", true);
        return button;
    }
    button->setObjectName(b.name);
    button->setText(b.caption);
    button->setIcon(buttonIcon(b.icon));
    QFont f = button->font();
    // Relative to the inherited font, so the caption follows the application's font: 10 points
    // become 11.
    f.setPointSizeF(f.pointSizeF() * 1.1);
    button->setFont(f);
    // The function is copied into the connection because `b` belongs to a list that is gone once
    // the page is built. `menu` as context ends the connection when the menu is destroyed.
    QObject::connect(button, &QToolButton::clicked, menu, [menu, click = b.click] { click(*menu); });
    return button;
}

// The groups of a page: the first alone in the first row, the others side by side under it, all of them in
// the middle of the page's width.
QWidget *makePage(TFrmTuXinCanDan *menu, const QString &name, const QList<TFenZu> &groups)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QGridLayout(page);
    layout->setContentsMargins(18, 24, 18, 18);
    layout->setHorizontalSpacing(18);
    layout->setVerticalSpacing(18);
    // Four groups give 3: the first spans columns 1 to 3 and the others take one column each. A
    // single group gives 0, raised to 1, since a span must be at least one column.
    const int below = qMax(1, int(groups.size()) - 1); // columns of the second row
    int column = 1;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const TFenZu &group = groups.at(g);
        auto *box = new QGroupBox(group.title, page);
        auto *grid = new QGridLayout(box);
        grid->setContentsMargins(12, 8, 12, 12);
        grid->setSpacing(8);
        // The index gives the cell: with 4 columns, index 5 lands in row 1, column 1.
        for (qsizetype i = 0; i < group.buttons.size(); ++i)
            grid->addWidget(makeButton(menu, group.buttons.at(i), box), int(i / group.columns), int(i % group.columns));
        if (g == 0)
            layout->addWidget(box, 0, 1, 1, below, Qt::AlignLeft | Qt::AlignTop);
        else
            layout->addWidget(box, 1, column++, Qt::AlignLeft | Qt::AlignTop);
    }
    // The empty columns on both sides share the spare width equally, which centres the groups;
    // with three columns in use these are columns 0 and 4. The empty row 2 takes the spare height
    // and keeps the groups at the top.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(below + 1, 1);
    layout->setRowStretch(2, 1);
    return page;
}

} // namespace

TFrmTuXinCanDan::TFrmTuXinCanDan(TFrmZuCuangKou &main, QWidget *parent) : TFrmBase(parent), m_main(main)
{
    // Registers the compiled-in pictures before build() makes icons from their ":/tango/" paths.
    // The macro cannot be used inside a namespace, so it stands here and not beside tangoIcon().
    Q_INIT_RESOURCE(tangoicons);
    setObjectName(u"FrmTuXinCanDan"_s);
    setWindowTitle(u"图形菜单"_s);
    build();
}

TFrmTuXinCanDan::~TFrmTuXinCanDan() = default;

// ChuShiZhi() runs before the window is handed over, so the main window receives it with sName set
// and its page chosen.
TFrmTuXinCanDan *TFrmTuXinCanDan::create(TFrmZuCuangKou &main)
{
    auto *menu = new TFrmTuXinCanDan(main);
    menu->ChuShiZhi();
    main.addTabWindow(menu);
    return menu;
}

// Creates all the widgets once. The pages, the tabs and the panels each list the five sections in
// the same order, and a new section has to be added to all of them as well as to the pnlM array.
void TFrmTuXinCanDan::build()
{
    pnl1 = new THeaderPanel(this);
    pnl1->setObjectName(u"pnl1"_s);
    pnl1->setFixedHeight(78);
    lbl1 = new QLabel(u"Sendora"_s, pnl1);
    lbl1->setObjectName(u"lbl1"_s);
    lbl1->setStyleSheet(u"QLabel { color: white; font-size: 24pt; font-weight: bold; }"_s);
    Label1 = new QLabel(pnl1);
    Label1->setObjectName(u"Label1"_s);
    Label1->setStyleSheet(u"QLabel { color: #e8f1fb; font-size: 12pt; }"_s);
    auto *subtitle = new QLabel(u"送货单管理 · 单机版"_s, pnl1);
    subtitle->setObjectName(u"lblSubTitle"_s);
    subtitle->setStyleSheet(u"QLabel { color: white; font-size: 12pt; }"_s);
    auto *header = new QHBoxLayout(pnl1);
    header->setContentsMargins(24, 0, 24, 0);
    header->setSpacing(12);
    header->addWidget(lbl1, 0, Qt::AlignVCenter);
    header->addWidget(Label1, 0, Qt::AlignBottom);
    header->addStretch();
    header->addWidget(subtitle, 0, Qt::AlignVCenter);
    // The bottom margin lifts the smaller version text, which is aligned to the lower edge,
    // towards the line of the title.
    Label1->setContentsMargins(0, 0, 0, 16);

    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(u"pgc1"_s);
    tsXiTonWeiHu = makePage(this, u"tsXiTonWeiHu"_s, xiTonWeiHu());
    tsYeWuGuanLi = makePage(this, u"tsYeWuGuanLi"_s, yeWuGuanLi());
    tsxiaoSouduiZang = makePage(this, u"tsxiaoSouduiZang"_s, xiaoSouDuiZang());
    tsZenTiTonJi = makePage(this, u"tsZenTiTonJi"_s, zenTiTonJi());
    tsMinXitonJi = makePage(this, u"tsMinXitonJi"_s, minXiTonJi());
    pgc1->addTab(tsXiTonWeiHu, u"系统维护"_s);
    pgc1->addTab(tsYeWuGuanLi, u"业务管理"_s);
    pgc1->addTab(tsxiaoSouduiZang, u"送货对账"_s);
    pgc1->addTab(tsZenTiTonJi, u"整体统计"_s);
    pgc1->addTab(tsMinXitonJi, u"明细统计"_s);
    // Connected only after the tabs are added: the first addTab() changes the current page, and
    // the handler would then reach ActivePage() while pnlM still holds null pointers.
    connect(pgc1, &QTabWidget::currentChanged, this, &TFrmTuXinCanDan::pgc1Change);

    auto *left = new QWidget(this);
    left->setObjectName(u"pnlLeft"_s);
    left->setFixedWidth(190);
    auto *sections = new QVBoxLayout(left);
    sections->setContentsMargins(10, 10, 0, 10);
    sections->setSpacing(8);
    // Each text has to contain the caption of its tab, since ActivePage() finds the panel to
    // colour that way: "◆ 业务管理" contains "业务管理".
    const QString captions[5] = {u"◆ 系统维护"_s, u"◆ 业务管理"_s, u"◆ 送货对账"_s, u"◆ 整体统计"_s, u"◆ 明细统计"_s};
    for (int i = 0; i < 5; ++i) {
        QLabel *panel = new QLabel(captions[i], left);
        panel->setObjectName(u"pnlM%1"_s.arg(i));
        // Without this the Window colour that ActivePage() sets in the palette would not be
        // painted.
        panel->setAutoFillBackground(true);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setMinimumHeight(52);
        panel->setIndent(14);
        panel->setCursor(Qt::PointingHandCursor);
        QFont f = panel->font();
        f.setPointSizeF(f.pointSizeF() * 1.25);
        f.setBold(true);
        panel->setFont(f);
        // A QLabel has no clicked signal, so its mouse events are watched in eventFilter().
        panel->installEventFilter(this);
        sections->addWidget(panel);
        pnlM[i] = panel;
    }
    sections->addStretch();

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 10, 10);
    body->setSpacing(10);
    body->addWidget(left);
    body->addWidget(pgc1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(pnl1);
    layout->addLayout(body, 1);
}

void TFrmTuXinCanDan::ChuShiZhi()
{
    sName = u"TuXinCanDanSname"_s;
    ActivePage(tsYeWuGuanLi);
}

void TFrmTuXinCanDan::FormShow()
{
    // Each call returns to this page, whatever page was open before.
    ActivePage(tsYeWuGuanLi);
    Label1->setText(u"V"_s + AppInfo.Version);
}

void TFrmTuXinCanDan::ActivePage(QWidget *page)
{
    // A widget that is not a tab of pgc1 gives -1 and changes nothing.
    const int index = pgc1->indexOf(page);
    if (index < 0)
        return;
    // If the page really changes, this emits currentChanged, and pgc1Change() calls ActivePage()
    // once more from inside. That inner call finds the index already current, emits nothing and
    // ends, so the nesting stops after one level.
    pgc1->setCurrentIndex(index);
    const QString caption = pgc1->tabText(index);
    for (QLabel *panel : pnlM) {
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, panel->text().contains(caption) ? ActiveColor : InactiveColor);
        panel->setPalette(pal);
    }
}

// Reached when the user picks a tab directly; it brings the panel colours up to date.
void TFrmTuXinCanDan::pgc1Change(int index)
{
    ActivePage(pgc1->widget(index));
}

bool TFrmTuXinCanDan::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release, of whichever mouse button. Panel i opens tab i, and returning true
    // keeps the event from the label; other events go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 5; ++i) {
            if (watched == pnlM[i]) {
                ActivePage(pgc1->widget(i));
                return true;
            }
        }
    }
    return TFrmBase::eventFilter(watched, event);
}

QList<QToolButton *> TFrmTuXinCanDan::buttons(QWidget *page) const
{
    QList<QToolButton *> list;
    // The search goes through all levels, because the buttons are children of the group boxes and
    // not of the page itself. A button without the property yields false and is kept.
    for (QToolButton *b : page->findChildren<QToolButton *>()) {
        if (!b->property("placeholder").toBool())
            list << b;
    }
    return list;
}

// Takes the first entry whose name matches exactly and leaves the rest to the main window. The
// caption is used only for the message when nothing matches.
void TFrmTuXinCanDan::runMenuEntry(const QString &name, const QString &caption)
{
    for (const TMenuEntry &e : mainMenuEntries()) {
        if (e.name == name) {
            m_main.runMenuEntry(e);
            return;
        }
    }
    ShowTiShi(u"“"_s + caption + u"”功能尚未提供，将在以后的版本中加入。"_s);
}

void TFrmTuXinCanDan::CreateDanJuXinXi(int qx, const QString &section, bool forcedModal, TDanJuXinXiClass cls)
{
    // Tested before the setting is read or a window is made, so a refused user sees only the
    // message.
    if (!CurUser.GetQuanXian(qx)) {
        ShowTiShi(u"当前用户没有“"_s + QxName(qx) + u"”权限！"_s);
        return;
    }
    // A set forcedModal skips reading the setting.
    const bool modal = forcedModal || SetIni::IsShowModal.read(CurZtInfo.IniFile, section, true);
    OpenDanJuXinXi(cls, XsTianJia, QString(), handle(), modal, this);
}

void TFrmTuXinCanDan::CreateZiLiaoXinXi(int qx, TXinXiFrmClass cls)
{
    if (!CurUser.GetQuanXian(qx)) {
        ShowTiShi(u"当前用户没有“"_s + QxName(qx) + u"”权限！"_s);
        return;
    }
    // The escaped literal is "所有" followed by a single backslash.
    OpenJiBenZiLiaoXinXi(cls, XsTianJia, QString(), handle(), QString(), u"所有\\"_s, this);
}
