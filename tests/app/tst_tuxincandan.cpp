// The graphic menu on the real main window with a real account set and 默认员工 logged in: its sections and
// their colours, every button of every page (the same as the main menu's item of its function, or the
// permission's warning), the entry windows of the "新增" buttons, the pictures, the layout at the screen
// sizes offices have, and that it cannot be closed.

#include "app/tfrmtuxincandan.h"
#include "app/tfrmzucuangkou.h"
#include "common/inifile.h"
#include "delivery/tfrmsonhuodanxinxi.h"
#include "gateway/session.h"
#include "gateway/settingkeys.h"
#include "gateway/tdm1.h"
#include "masterdata/tfrmjibenziliaoxinxibase.h"
#include "testfixtures.h"
#include "testmainwindow.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

QColor colourOf(const QLabel *panel)
{
    return panel->palette().color(QPalette::Window);
}

// The pages in order: object name, caption.
const QList<std::pair<QString, QString>> Pages = {
    {u"tsXiTonWeiHu"_s, u"系统维护"_s}, {u"tsYeWuGuanLi"_s, u"业务管理"_s}, {u"tsxiaoSouduiZang"_s, u"送货对账"_s},
    {u"tsZenTiTonJi"_s, u"整体统计"_s}, {u"tsMinXitonJi"_s, u"明细统计"_s},
};

// Every button: page, object name, caption, the main menu's item of the same function (empty for the
// buttons that open an entry window themselves) and what an operator without any permission is told (empty:
// the function needs none and opens as for everyone).
struct Button
{
    QString page, name, caption, menuItem, refused;
};
const QList<Button> Buttons = {
    {u"tsXiTonWeiHu"_s, u"SpeedButton1"_s, u"系统设置"_s, u"mnXiTonSeZhi"_s, u"此操作需要：“系统设置”权限"_s},
    {u"tsXiTonWeiHu"_s, u"SpeedButton27"_s, u"操作员管理"_s, u"mnCaoZuoYuanGuanLi"_s,
     u"此操作需要：“操作员管理”权限"_s},
    {u"tsXiTonWeiHu"_s, u"btn1"_s, u"编号规则设置"_s, u"mnBianHaoGuiZe"_s, u"此操作需要：“编号规则设置”权限"_s},
    {u"tsXiTonWeiHu"_s, u"btn3"_s, u"杂项设置"_s, u"mnPuTonSeZhi"_s, {}},
    {u"tsYeWuGuanLi"_s, u"SpeedButton4"_s, u"新增送货单"_s, {}, u"当前用户没有“送货单添加”权限！"_s},
    {u"tsYeWuGuanLi"_s, u"SpeedButton12"_s, u"新增客户"_s, {}, u"当前用户没有“客户添加”权限！"_s},
    {u"tsYeWuGuanLi"_s, u"SpeedButton22"_s, u"新增商品"_s, {}, u"当前用户没有“商品添加”权限！"_s},
    {u"tsYeWuGuanLi"_s, u"SpeedButton14"_s, u"新增员工"_s, {}, u"当前用户没有“员工添加”权限！"_s},
    {u"tsYeWuGuanLi"_s, u"btn192"_s, u"送货单管理"_s, u"mnSonHuoDanGuanLi"_s, {}},
    {u"tsYeWuGuanLi"_s, u"btn193"_s, u"送货单据对账单"_s, u"mnSonHuoDanJuTonJi"_s, u"该操作需要“生成对账单”权限"_s},
    {u"tsYeWuGuanLi"_s, u"btn71"_s, u"送货明细对账单"_s, u"mnSonHuoMinXiTonJi"_s, u"该操作需要“生成对账单”权限"_s},
    {u"tsYeWuGuanLi"_s, u"btn203"_s, u"员工资料管理"_s, u"mnYuanGonZiLiao"_s, {}},
    {u"tsYeWuGuanLi"_s, u"btn205"_s, u"客户资料管理"_s, u"mnWangLaiDanWei"_s, {}},
    {u"tsYeWuGuanLi"_s, u"btn206"_s, u"商品资料管理"_s, u"mnSangPinZiLiao"_s, {}},
    {u"tsxiaoSouduiZang"_s, u"BtnXsch1"_s, u"送货明细对账"_s, u"mnSonHuoMinXiTonJi"_s, u"该操作需要“生成对账单”权限"_s},
    {u"tsxiaoSouduiZang"_s, u"Btn5"_s, u"送货单据对账"_s, u"mnSonHuoDanJuTonJi"_s, u"该操作需要“生成对账单”权限"_s},
    {u"tsZenTiTonJi"_s, u"SpeedButton52"_s, u"按日统计"_s, u"mnZenTiAnRi"_s, u"该操作需要“销售情况统计”权限"_s},
    {u"tsZenTiTonJi"_s, u"SpeedButton53"_s, u"按月统计"_s, u"mnZenTiAnYue"_s, u"该操作需要“销售情况统计”权限"_s},
    {u"tsZenTiTonJi"_s, u"SpeedButton45"_s, u"按年统计"_s, u"mnZenTiAnNian"_s, u"该操作需要“销售情况统计”权限"_s},
    {u"tsZenTiTonJi"_s, u"SpeedButton37"_s, u"按客户统计"_s, u"mnZenTiAnKeHu"_s, u"该操作需要“销售情况统计”权限"_s},
    {u"tsZenTiTonJi"_s, u"SpeedButton48"_s, u"按经手人统计"_s, u"mnZenTiAnJinSouRen"_s,
     u"该操作需要“销售情况统计”权限"_s},
    {u"tsMinXitonJi"_s, u"SpeedButton78"_s, u"按日统计"_s, u"mnMinXiAnRi"_s, u"该操作需要“销售情况统计”权限"_s},
    {u"tsMinXitonJi"_s, u"SpeedButton79"_s, u"按月统计"_s, u"mnMinXiAnYue"_s, u"该操作需要“销售情况统计”权限"_s},
    {u"tsMinXitonJi"_s, u"SpeedButton72"_s, u"按年统计"_s, u"mnMinXiAnNian"_s, u"该操作需要“销售情况统计”权限"_s},
    {u"tsMinXitonJi"_s, u"SpeedButton64"_s, u"按客户统计"_s, u"mnMinXiAnKeHu"_s, u"该操作需要“销售情况统计”权限"_s},
    {u"tsMinXitonJi"_s, u"SpeedButton83"_s, u"按商品统计"_s, u"mnMinXiAnSangPin"_s, u"该操作需要“销售情况统计”权限"_s},
    {u"tsMinXitonJi"_s, u"SpeedButton84"_s, u"按经手人统计"_s, u"mnMinXiAnJinSouRen"_s,
     u"该操作需要“销售情况统计”权限"_s},
};

} // namespace

class TstTuXinCanDan : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestSession> m_session;
    std::unique_ptr<TestMainWindow> m_main;
    QPointer<TFrmTuXinCanDan> m_menu;

    QToolButton *button(const QString &name) { return m_menu->findChild<QToolButton *>(name); }
    QWidget *page(const QString &name) { return m_menu->pgc1->findChild<QWidget *>(name); }
    // Brings the graphic menu's tab and the button's page to the front and clicks it, as the operator does.
    void click(QToolButton *b)
    {
        m_main->window().activateWindow(m_menu);
        for (QWidget *w = b; w; w = w->parentWidget()) {
            if (m_menu->pgc1->indexOf(w) >= 0)
                m_menu->ActivePage(w);
        }
        QVERIFY(b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void init()
    {
        m_session = std::make_unique<TestSession>(false);
        QVERIFY(m_session->ok);
        AppInfo.Version = u"16.10.01"_s;
        m_main = std::make_unique<TestMainWindow>();
        m_main->window().resize(1366, 768);
        m_menu = TFrmTuXinCanDan::create(m_main->window());
        testharness::waitShown(m_menu);
    }
    void cleanup()
    {
        m_main.reset();
        m_session.reset();
    }

    void firstTabOnStart()
    {
        TFrmZuCuangKou &w = m_main->window();
        QCOMPARE(w.RPgc1->widget(0), m_menu.data());
        QCOMPARE(w.RPgc1->tabText(0), u"图形菜单"_s);
        QCOMPARE(m_menu->lbl1->text(), u"Sendora"_s);
        QCOMPARE(m_menu->Label1->text(), u"V16.10.01"_s);
        QCOMPARE(m_menu->pgc1->currentWidget(), m_menu->tsYeWuGuanLi);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(colourOf(m_menu->pnlM[i]), i == 1 ? TFrmTuXinCanDan::ActiveColor : TFrmTuXinCanDan::InactiveColor);
        QCOMPARE(TFrmTuXinCanDan::ActiveColor, QColor(255, 255, 128));
        QCOMPARE(TFrmTuXinCanDan::InactiveColor, QColor(228, 228, 228));
        QStringList captions, tabs;
        for (int i = 0; i < 5; ++i) {
            captions << m_menu->pnlM[i]->text();
            tabs << m_menu->pgc1->tabText(i);
            QCOMPARE(m_menu->pgc1->widget(i)->objectName(), Pages.at(i).first);
        }
        QCOMPARE(captions,
                 (QStringList{u"◆ 系统维护"_s, u"◆ 业务管理"_s, u"◆ 送货对账"_s, u"◆ 整体统计"_s, u"◆ 明细统计"_s}));
        QCOMPARE(tabs, (QStringList{u"系统维护"_s, u"业务管理"_s, u"送货对账"_s, u"整体统计"_s, u"明细统计"_s}));
    }

    // A click on a section panel and a click on the page control's own tab colour the panels alike.
    void coloursFollowTheActivePage_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<bool>("byTab");
        for (int i = 0; i < 5; ++i) {
            QTest::addRow("panel %s", qPrintable(Pages.at(i).second)) << i << false;
            QTest::addRow("tab %s", qPrintable(Pages.at(i).second)) << i << true;
        }
    }
    void coloursFollowTheActivePage()
    {
        QFETCH(int, section);
        QFETCH(bool, byTab);
        // Start from another section than the one chosen.
        m_menu->ActivePage(m_menu->pgc1->widget((section + 2) % 5));
        if (byTab) {
            QTabBar *bar = m_menu->pgc1->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(section).center());
        } else {
            QTest::mouseClick(m_menu->pnlM[section], Qt::LeftButton);
        }
        QCOMPARE(m_menu->pgc1->currentIndex(), section);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(colourOf(m_menu->pnlM[i]),
                     i == section ? TFrmTuXinCanDan::ActiveColor : TFrmTuXinCanDan::InactiveColor);
    }

    // Each page has exactly the buttons of its functions; the rest of its grid are disabled placeholders.
    void buttonsOfEachPage_data()
    {
        QTest::addColumn<QString>("page");
        for (const auto &p : Pages)
            QTest::newRow(qPrintable(p.second)) << p.first;
    }
    void buttonsOfEachPage()
    {
        QFETCH(QString, page);
        QStringList expected, found;
        for (const Button &b : Buttons) {
            if (b.page == page)
                expected << b.name + u':' + b.caption;
        }
        for (QToolButton *b : m_menu->buttons(this->page(page))) {
            found << b->objectName() + u':' + b->text();
            QVERIFY(b->isEnabled());
        }
        expected.sort();
        found.sort();
        QCOMPARE(found, expected);
        for (QToolButton *b : this->page(page)->findChildren<QToolButton *>()) {
            if (b->text().isEmpty())
                QVERIFY(!b->isEnabled());
        }
    }

    // Every button does what the main menu's item of its function does: the same window, dialog or
    // message (a function whose window is not there yet says so, after its permission).
    void everyButtonAsItsMenuItem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("menuItem");
        for (const Button &b : Buttons) {
            if (!b.menuItem.isEmpty())
                QTest::newRow(qPrintable(b.page + u'/' + b.caption)) << b.name << b.menuItem;
        }
    }
    void everyButtonAsItsMenuItem()
    {
        QFETCH(QString, name);
        QFETCH(QString, menuItem);
        TFrmZuCuangKou &w = m_main->window();
        QAction *item = w.findChild<QAction *>(menuItem);
        QVERIFY(item);
        QToolButton *b = button(name);
        QVERIFY(b);
        const QStringList byMenu = WhatItShows(w, [item] { item->trigger(); });
        const QStringList byButton = WhatItShows(w, [&] { click(b); });
        QVERIFY(!byButton.isEmpty());
        QCOMPARE(byButton, byMenu);
    }

    // An operator without any permission gets each function's own warning and no window, except where the
    // function needs none.
    void everyButtonWithoutPermissions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("menuItem");
        for (const Button &b : Buttons)
            QTest::newRow(qPrintable(b.page + u'/' + b.caption)) << b.name << b.refused << b.menuItem;
    }
    void everyButtonWithoutPermissions()
    {
        QFETCH(QString, name);
        QFETCH(QString, refused);
        QFETCH(QString, menuItem);
        TFrmZuCuangKou &w = m_main->window();
        CurUser.QuanXian = QString(44, u'0');
        QToolButton *b = button(name);
        const QStringList seen = WhatItShows(w, [&] { click(b); });
        if (!refused.isEmpty()) {
            QCOMPARE(seen, QStringList{u"box:"_s + refused});
            QCOMPARE(w.RPgc1->count(), 1);
        } else {
            // 无需 (or no test at all): open as for everyone.
            QAction *item = w.findChild<QAction *>(menuItem);
            QCOMPARE(seen, WhatItShows(w, [item] { item->trigger(); }));
            QVERIFY(seen.first().startsWith(u"tab:"_s) || seen.first().startsWith(u"modal:"_s));
        }
    }

    // "新增送货单": a dialog until the operator chose the tab ("IsShowModal" 0 in ShdXxSname).
    void newNote_data()
    {
        QTest::addColumn<QString>("isShowModal"); // empty: the key is absent
        QTest::addColumn<bool>("modal");
        QTest::newRow("key absent") << QString() << true;
        QTest::newRow("IsShowModal=1") << u"1"_s << true;
        QTest::newRow("IsShowModal=0") << u"0"_s << false;
    }
    void newNote()
    {
        QFETCH(QString, isShowModal);
        QFETCH(bool, modal);
        if (!isShowModal.isEmpty())
            QVERIFY(IniWriteStr(u"IsShowModal"_s, u"ShdXxSname"_s, isShowModal, CurZtInfo.IniFile));
        TFrmZuCuangKou &w = m_main->window();
        int mode = 0;
        quintptr hwnd = 0;
        bool shownModal = false;
        ModalDriver modals;
        bool seen = false;
        modals.whenModal<TFrmSonHuoDanXinXi>(
            [&](TFrmSonHuoDanXinXi *frm) {
                mode = frm->DanJuXianShiFangShi;
                hwnd = frm->CmdFormHwnd;
                shownModal = frm->fIsShowModal;
                frm->hostDialog()->reject();
            },
            {.optional = !modal, .seen = &seen});
        ScriptedAnswers capture(false);
        click(button(u"SpeedButton4"_s));
        QCoreApplication::processEvents();
        QCOMPARE(seen, modal);
        if (!modal) {
            QCOMPARE(w.RPgc1->count(), 2);
            auto *frm = qobject_cast<TFrmSonHuoDanXinXi *>(w.RPgc1->currentWidget());
            QVERIFY(frm);
            testharness::waitShown(frm);
            mode = frm->DanJuXianShiFangShi;
            hwnd = frm->CmdFormHwnd;
            shownModal = frm->fIsShowModal;
        } else {
            QCOMPARE(w.RPgc1->count(), 1);
        }
        QCOMPARE(mode, 2);
        QCOMPARE(hwnd, m_menu->handle());
        QCOMPARE(shownModal, modal);
        QVERIFY2(capture.messages.isEmpty(), qPrintable(capture.allText()));
    }

    // "新增客户", "新增商品", "新增员工": their entry form, always modal, for a new record under the root.
    void newMasterRecord_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("form");
        QTest::newRow("新增客户") << u"SpeedButton12"_s << u"TFrmWangLaiDanWeiXinXi"_s;
        QTest::newRow("新增商品") << u"SpeedButton22"_s << u"TFrmSangPinZiLiaoXinXi"_s;
        QTest::newRow("新增员工") << u"SpeedButton14"_s << u"TFrmYuanGonZiLiaoXinXi"_s;
    }
    void newMasterRecord()
    {
        QFETCH(QString, name);
        QFETCH(QString, form);
        // Even a choice of tabs for notes does not make these forms tabs.
        QVERIFY(IniWriteStr(u"IsShowModal"_s, u"ShdXxSname"_s, u"0"_s, CurZtInfo.IniFile));
        QString cls, lbbh = u"?"_s, lbPath;
        int mode = 0;
        quintptr hwnd = 0;
        bool shownModal = false;
        ModalDriver modals;
        modals.whenModal<TFrmJiBenZiLiaoXinXiBase>([&](TFrmJiBenZiLiaoXinXiBase *frm) {
            cls = QString::fromLatin1(frm->metaObject()->className());
            mode = frm->DanJuXianShiFangShi;
            hwnd = frm->CmdFormHwnd;
            lbbh = frm->CurentLbbh;
            lbPath = frm->CurentLbPath;
            shownModal = frm->fIsShowModal;
            frm->hostDialog()->reject();
        });
        ScriptedAnswers capture(false);
        click(button(name));
        QCOMPARE(cls, form);
        QCOMPARE(mode, 2);
        QCOMPARE(hwnd, m_menu->handle());
        QCOMPARE(lbbh, QString());
        QCOMPARE(lbPath, u"所有\\"_s);
        QVERIFY(shownModal);
        QCOMPARE(m_main->window().RPgc1->count(), 1);
    }

    // The graphic menu stays: no close button on its tab, a close request through the tab strip or the
    // window itself does nothing.
    void cannotBeClosed()
    {
        TFrmZuCuangKou &w = m_main->window();
        QTabBar *bar = w.RPgc1->tabBar();
        QCOMPARE(bar->currentIndex(), 0);
        QWidget *closeButton = bar->tabButton(0, QTabBar::RightSide);
        QVERIFY(!closeButton || !closeButton->isVisible());
        emit w.RPgc1->tabCloseRequested(0);
        QCoreApplication::processEvents();
        QVERIFY(!m_menu->close());
        m_menu->closeWindow();
        QCoreApplication::processEvents();
        QVERIFY(m_menu);
        QCOMPARE(w.RPgc1->count(), 1);
        QCOMPARE(w.RPgc1->widget(0), m_menu.data());
        QVERIFY(m_menu->isVisible());
    }

    // The pictures come from vectors: at 200 % a button's picture has twice the pixels, drawn, not blank.
    void picturesAtTwiceTheScale()
    {
        for (const Button &b : Buttons) {
            QToolButton *tb = button(b.name);
            QVERIFY2(!tb->icon().isNull(), qPrintable(b.name));
            for (const qreal scale : {1.0, 2.0}) {
                const QPixmap pm = tb->icon().pixmap(tb->iconSize(), scale);
                QCOMPARE(pm.size(), tb->iconSize() * scale);
                const QImage img = pm.toImage();
                int drawn = 0;
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x)
                        drawn += qAlpha(img.pixel(x, y)) > 0;
                QVERIFY2(drawn > img.width() * img.height() / 5, qPrintable(b.name));
            }
        }
    }

    // At the screen sizes of office computers every button of every page is on screen whole, none covers
    // another, and each caption fits its button. The pictures are saved for people to look at.
    void layoutAtOfficeScreenSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("page");
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            for (const auto &p : Pages)
                QTest::addRow("%dx%d %s", size.width(), size.height(), qPrintable(p.second)) << size << p.first;
        }
    }
    void layoutAtOfficeScreenSizes()
    {
        QFETCH(QSize, size);
        QFETCH(QString, page);
        TFrmZuCuangKou &w = m_main->window();
        w.resize(size);
        m_menu->ActivePage(this->page(page));
        QCoreApplication::processEvents();
        QTRY_COMPARE(w.size(), size);
        w.grab().save(ScreenshotPath(u"tuxincandan-%1x%2-%3.png"_s.arg(size.width()).arg(size.height()).arg(page)));
        const QRect visible(m_menu->pgc1->currentWidget()->mapTo(&w, QPoint(0, 0)),
                            m_menu->pgc1->currentWidget()->size());
        QVERIFY(w.rect().contains(visible));
        const QList<QToolButton *> buttons = this->page(page)->findChildren<QToolButton *>();
        QList<QRect> rects;
        for (QToolButton *b : buttons) {
            const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
            QVERIFY2(visible.contains(r), qPrintable(b->objectName()));
            for (const QRect &other : rects)
                QVERIFY2(!other.intersects(r), qPrintable(b->objectName()));
            rects << r;
            if (!b->text().isEmpty())
                QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) < b->width() - 6, qPrintable(b->text()));
        }
        for (int i = 0; i < 5; ++i) {
            const QRect r(m_menu->pnlM[i]->mapTo(&w, QPoint(0, 0)), m_menu->pnlM[i]->size());
            QVERIFY(w.rect().contains(r));
        }
    }
};

QTEST_MAIN(TstTuXinCanDan)
#include "tst_tuxincandan.moc"
