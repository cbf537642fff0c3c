// The note window on a small screen: a 1366×768 screen at 100 %, 125 % and 150 % scaling. The window opens
// within the screen's available area, frame included, and its save buttons stay in reach; the fields and lines
// scroll where the window is lower than they need.
//
// The test brings its own screens: the offscreen platform reads them from a configuration file, one screen per
// scaling side by side, each with the logical size a 1366×768 screen has at that scaling.

#include "delivery/tfrmsonhuodanxinxi.h"

#include "gateway/tdm1.h"
#include "modaldriver.h"
#include "scriptedanswers.h"
#include "testfixtures.h"
#include "widgets/tmystringgrid2.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct ScaledScreen
{
    const char *name;
    int percent;
};

constexpr ScaledScreen Screens[] = {{"s100", 100}, {"s125", 125}, {"s150", 150}};

QScreen *screenNamed(const QString &name)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

// The note window, open in its dialog on `target`: inside the screen's area, its buttons in reach, its lines
// with room for rows and, scrolled down, its totals.
void checkFits(TFrmSonHuoDanXinXi *w, QScreen *target, const QString &shot)
{
    QDialog *dialog = w->hostDialog();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->grab().save(ScreenshotPath(u"note_screen_%1.png"_s.arg(shot)));
    const QRect room = target->availableGeometry();
    const QRect frame = dialog->frameGeometry();
    QVERIFY2(room.contains(frame), qPrintable(u"window %1,%2 %3×%4 on a screen area of %5,%6 %7×%8"_s.arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())
                                                  .arg(room.x())
                                                  .arg(room.y())
                                                  .arg(room.width())
                                                  .arg(room.height())));
    for (QPushButton *b : {w->btn1, w->btn3, w->btn4, w->btn2}) {
        QVERIFY2(b->isVisible(), qPrintable(b->text()));
        const QRect onScreen(b->mapToGlobal(QPoint(0, 0)), b->size());
        QVERIFY2(room.contains(onScreen), qPrintable(b->text()));
    }
    // Nothing in the bottom row is cut: every control there has the width its text needs.
    for (QWidget *c : std::initializer_list<QWidget *>{w->chkAfterSaveAdd, w->RBtnBqck, w->RBtnDhkck, w->CbbZiDonDanJia,
                                                       w->btn1, w->btn3, w->btn4, w->btn2})
        QVERIFY2(c->width() >= c->sizeHint().width(),
                 qPrintable(u"%1: %2 of %3"_s.arg(c->objectName(), QString::number(c->width()),
                                                  QString::number(c->sizeHint().width()))));
    QVERIFY(w->StrGrd1->isVisible());
    // Four lines in sight, whatever scrolls above them.
    const int rowHeight = w->StrGrd1->verticalHeader()->defaultSectionSize();
    QVERIFY2(w->StrGrd1->viewport()->height() >= 4 * rowHeight,
             qPrintable(u"%1 for rows of %2"_s.arg(w->StrGrd1->viewport()->height()).arg(rowHeight)));
    auto *middle = w->findChild<QScrollArea *>(u"middle"_s);
    QVERIFY(middle);
    QScrollBar *bar = middle->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const QRect totals(w->grp5->mapTo(middle->viewport(), QPoint(0, 0)), w->grp5->size());
    QVERIFY(middle->viewport()->rect().contains(totals));
    bar->setValue(0);
}

} // namespace

class TstNoteScreen : public QObject
{
    Q_OBJECT

private slots:
    void noteWindowFitsTheScreen_data();
    void noteWindowFitsTheScreen();
};

void TstNoteScreen::noteWindowFitsTheScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("percent");
    // Every group shown: 更多信息, 使用物流信息 and 使用扫码录入 ticked, the tallest the note gets.
    QTest::addColumn<bool>("allGroups");
    for (const ScaledScreen &s : Screens) {
        QTest::addRow("%s", s.name) << QString::fromLatin1(s.name) << s.percent << false;
        QTest::addRow("%s all groups", s.name) << QString::fromLatin1(s.name) << s.percent << true;
    }
}

void TstNoteScreen::noteWindowFitsTheScreen()
{
    QFETCH(QString, screen);
    QFETCH(int, percent);
    QFETCH(bool, allGroups);
    QScreen *target = screenNamed(screen);
    QVERIFY2(target, "the configured screens are missing: is the offscreen platform in use?");
    QCOMPARE(target->availableGeometry().size(), QSize(qRound(1366 * 100.0 / percent), qRound(768 * 100.0 / percent)));

    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    ScriptedAnswers boxes;
    TDm1 dm;
    QVERIFY(loginDefaultOperator(dm, set));

    // The window the note is opened from sits on the screen under test.
    QWidget owner;
    owner.setScreen(target);
    owner.setGeometry(QRect(target->availableGeometry().center() - QPoint(200, 150), QSize(400, 300)));
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QCOMPARE(owner.screen(), target);

    bool looked = false;
    ModalDriver modals;
    modals.whenModal<TFrmSonHuoDanXinXi>([&](TFrmSonHuoDanXinXi *w) {
        looked = true;
        if (allGroups) {
            for (QCheckBox *c : {w->chkWangLaiDanWei, w->ChkWuLiuXinXi, w->chkScan})
                QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
            QVERIFY(QTest::qWaitFor([&] { return w->grp2Line2->isVisible() && w->grpScan->isVisible(); }, 5000));
        }
        checkFits(w, target, allGroups ? u"%1_all"_s.arg(percent) : QString::number(percent));
        w->closeWindow();
    });

    auto w = std::make_unique<TFrmSonHuoDanXinXi>();
    w->DanJuXianShiFangShi = XsTianJia;
    w->ChuShiZhi();
    w->showModalDialog(&owner);
    QVERIFY(looked);
}

int main(int argc, char **argv)
{
    // A 1366×768 screen at each scaling, side by side: the platform takes the size in logical pixels.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    QString screens;
    int x = 0;
    for (const ScaledScreen &s : Screens) {
        const int w = qRound(1366 * 100.0 / s.percent);
        const int h = qRound(768 * 100.0 / s.percent);
        if (!screens.isEmpty())
            screens += u',';
        screens += uR"({"name": "%1", "x": %2, "y": 0, "width": %3, "height": %4, "dpr": %5, "logicalDpi": 96})"_s
                       .arg(QString::fromLatin1(s.name))
                       .arg(x)
                       .arg(w)
                       .arg(h)
                       .arg(s.percent / 100.0);
        x += w;
    }
    const QString config = dir.filePath(u"screens.json"_s);
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write((u"{\"screens\": ["_s + screens + u"]}"_s).toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", (u"offscreen:configfile="_s + config).toLocal8Bit());

    QApplication app(argc, argv);
    TstNoteScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_note_screen.moc"
