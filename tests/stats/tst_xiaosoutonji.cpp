// The sales statistics windows on a real account set, opened from the main menu as the operator opens them:
// each window as its description says (caption, panels, presets, sName, template kind, columns), the enabling
// rules of the condition pane, the pickers (the root refused), the pickers of the month and year windows, a run
// with its clause, readable text and condition record, the summary family's upper-casing, totals that add up to
// the note model's sums (also near the limit of the amounts), a statement the database refuses, the permission
// refusals, printing, the workbook and the chart page.

#include "testfixtures.h"
#include "testmainwindow.h"
#include "tonjitestsupport.h"

#include "common/fixeddecimal.h"
#include "common/lbzdsets.h"
#include "delivery/sonhuodan.h"
#include "frame/filedialogs.h"
#include "gateway/apphome.h"
#include "gateway/installsettings.h"
#include "gateway/permissions.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "masterdata/fenleitree.h"
#include "masterdata/tfrmfenleixuanze.h"
#include "masterdata/tfrmsangpinziliaoguanli.h"
#include "print/dayinsupport.h"
#include "print/dayinwindows.h"
#include "print/tfrmdayinbase.h"
#include "print/tfrmdanjumubanxuanze.h"
#include "stats/tfrmxiaosoutonji.h"
#include "stats/ttonjichart.h"
#include "widgets/datagrid.h"

#include <QBarSet>
#include <QAbstractBarSeries>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace TonJiTest;

// QTest stores data columns in QVariant, so this pointer type has to be known to the meta-type
// system before addColumn and QFETCH can carry the kind of each window.
Q_DECLARE_METATYPE(const TXiaoSouTonJiKind *)

namespace {

// Price and quantity stay texts, as the note model takes and returns them, so no binary rounding
// enters before the amount is computed.
struct Line
{
    QString spmc, xhgg, dj, sl;
};

// A note as the entry window would have it: line amounts and the note's total by the note model.
struct ModelNote
{
    QString lsh, wldw, jsr;
    QDate ywrq;
    // Only yhje goes through the note model, into NoteTotals. yjje and yf are written into the
    // insert statement as they stand, so they must be plain number literals.
    QString yhje = u"0"_s, yjje = u"0"_s, yf = u"0"_s;
    QList<Line> lines;
    // 1 is a valid note and 0 a void one. The clause of a run asks for yx = 1, so a void note must
    // not show up in any result.
    int yx = 1;
};

} // namespace

// QtTest calls init and cleanup around each test function, and around each data row of
// windowsAsDescribed, so every run gets a fresh account set, login and main window. The class is
// declared in a source file, which is why the .moc file is included at the end.
class TstXiaoSouTonJi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowsAsDescribed_data();
    void windowsAsDescribed();
    void enablingRules();
    void runByCustomer();
    void summaryUpperCases();
    void totalsAddUpToTheNoteModel();
    void nearTheLimitOfAmounts();
    void refusedStatementKeepsTheRows();
    void permissionRefusals();
    void monthAndYearPickers();
    void categoryPickerRefusesTheRoot();
    void goodsPicker();
    void printedThroughTheDefaultTemplate();
    void workbook();
    void chartPage();
    void collapseAndLayout();
    void screenshots();

private:
    // Opens a window through its menu action and returns it, or null when no new tab came up. It
    // returns null rather than using QVERIFY, because that macro expands to a plain return and
    // cannot stand in a function with a result; the callers verify the pointer.
    TFrmXiaoSouTonJiBase *open(const QString &menuItem);
    void addModelNotes(const QList<ModelNote> &notes);
    void setMonth(TFrmXiaoSouTonJiBase *w, int year, int month);

    // These four are built in the order account set, data module, message boxes, main window, and
    // cleanup releases them in exactly the reverse order.
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<TDm1> m_dm;
    std::unique_ptr<TestMainWindow> m_main;
    // Takes the place of the operator at message boxes: it records what was shown and gives the
    // default answer. Tests clear it before a step whose messages they compare as a whole list.
    std::unique_ptr<ScriptedAnswers> m_boxes;
    // The notes now in the database. totalsAddUpToTheNoteModel computes its expected sums from
    // this list, so it has to match what addModelNotes inserted.
    QList<ModelNote> m_notes;
};

// Builds the whole environment: account set with master data, login, number settings, main window
// and seven notes. The notes are picked so that each condition used by the tests separates some of
// them: two handlers, three customers, a void note, a leap day and two months of 2023.
void TstXiaoSouTonJi::init()
{
    m_set = std::make_unique<TestAccountSet>();
    QVERIFY2(m_set->isValid(), qPrintable(m_set->error()));
    // The default templates, as a new account set has them.
    QFile::remove(m_set->path() + u"dymb.mdb"_s);
    QString error;
    QVERIFY2(createTemplateDatabase(m_set->path() + u"dymb.mdb"_s, InstallSettings{}, &error), qPrintable(error));
    // A1 is a child of A, and the customers are spread on purpose: 东风五金 in A, O'Neil in A1, ABC in
    // no category. Category A alone therefore finds one customer, and A with its children finds
    // two. The doubled quote in O''Neil is SQL escaping for a name that contains one.
    m_set->execute({
        u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('A', '华东', null, 1)"_s,
        u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('A1', '上海', 'A', 2)"_s,
        u"insert into ygfl(lbbh, lbmc, flbh, cc) values ('Y', '销售部', null, 1)"_s,
        u"insert into spfl(lbbh, lbmc, flbh, cc) values ('S', '五金', null, 1)"_s,
        u"insert into wldwzl(id, dwmc, lbbh) values ('1', '东风五金', 'A')"_s,
        u"insert into wldwzl(id, dwmc, lbbh) values ('2', 'O''Neil', 'A1')"_s,
        u"insert into wldwzl(id, dwmc) values ('3', 'ABC')"_s,
        u"insert into ygzl(id, ygxm, kdl, lbbh) values ('4', '张三', 0, 'Y')"_s,
        u"insert into spzl(id, spmc, xhgg, dw, dj, lbbh) values ('5', '螺丝', 'M6', '个', 1.5, 'S')"_s,
        u"insert into spzl(id, spmc, xhgg, dw, dj) values ('6', '螺母', 'M8', '个', 0.8)"_s,
    });
    m_dm = std::make_unique<TDm1>();
    QVERIFY(loginDefaultOperator(*m_dm, *m_set));
    // Has to come after createTemplateDatabase above, which puts a new dymb.mdb in the place of
    // the removed one.
    QVERIFY(m_dm->ConToDyMbDb());
    // Four decimals everywhere, so that the totals show every digit of the amounts.
    CurXtszInfo.DanJiaXiaoSu = CurXtszInfo.SuLiangXiaoSu = CurXtszInfo.JinEXiaoSu = 4;
    CurXtszInfoChanged();
    m_boxes = std::make_unique<ScriptedAnswers>();
    m_main = std::make_unique<TestMainWindow>();
    m_main->window().resize(1366, 768);
    // Amounts such as 1.3333 x 3 = 3.9999 and 0.0125 x 0.1 = 0.00125 use the fourth decimal or
    // need rounding to it, so a total computed with fewer digits or in another rounding order
    // would be noticed.
    m_notes = {
        {u"N1"_s,
         u"东风五金"_s,
         u"张三"_s,
         QDate(2024, 3, 1),
         u"0.1234"_s,
         u"0"_s,
         u"5"_s,
         {{u"螺丝"_s, u"M6"_s, u"1.3333"_s, u"3"_s}, {u"螺母"_s, u"M8"_s, u"0.0125"_s, u"0.1"_s}}},
        {u"N2"_s,
         u"东风五金"_s,
         u"默认员工"_s,
         QDate(2024, 3, 31),
         u"0"_s,
         u"100"_s,
         u"0"_s,
         {{u"螺丝"_s, u"M6"_s, u"2.5"_s, u"40"_s}}},
        {u"N3"_s,
         u"O'Neil"_s,
         u"张三"_s,
         QDate(2024, 3, 10),
         u"1"_s,
         u"0"_s,
         u"0"_s,
         {{u"螺母"_s, u"M8"_s, u"7.7777"_s, u"1.5"_s}, {u"赠品"_s, QString(), u"0"_s, u"0"_s}}},
        {u"N4"_s,
         u"ABC"_s,
         u"默认员工"_s,
         QDate(2024, 2, 29),
         u"0"_s,
         u"3"_s,
         u"0"_s,
         {{u"螺丝"_s, u"M6"_s, u"1"_s, u"3"_s}}},
        {u"N5"_s,
         u"东风五金"_s,
         u"张三"_s,
         QDate(2024, 3, 5),
         u"0"_s,
         u"0"_s,
         u"0"_s,
         {{u"螺丝"_s, u"M6"_s, u"99"_s, u"1"_s}},
         0}, // void: never counted
        {u"N6"_s,
         u"东风五金"_s,
         u"张三"_s,
         QDate(2023, 10, 2),
         u"0"_s,
         u"0"_s,
         u"0"_s,
         {{u"螺丝"_s, u"M6"_s, u"3"_s, u"1"_s}}},
        {u"N7"_s,
         u"ABC"_s,
         u"张三"_s,
         QDate(2023, 9, 20),
         u"0"_s,
         u"0"_s,
         u"0"_s,
         {{u"螺母"_s, u"M8"_s, u"2"_s, u"2"_s}}},
    };
    addModelNotes(m_notes);
}

// Open modal windows are closed first, since they may still use the main window or the data
// module. After that the members go in reverse order of creation, so that no window outlives the
// database objects behind it.
void TstXiaoSouTonJi::cleanup()
{
    ModalDriver::closeModals();
    // The hook is global, and the lambdas set by the tests capture local variables by reference.
    // Leaving one installed would let a later test call into a finished function.
    SetFileDialogHook({});
    m_main.reset();
    m_boxes.reset();
    m_dm.reset();
    m_set.reset();
    // Puts the global settings back to their defaults and announces the change, so the four
    // decimals of init do not stay in force after the test.
    CurXtszInfo = TXtszInfo();
    CurXtszInfoChanged();
}

// Writes notes the way the entry window would have them: each line goes through RecalcLine, the
// resulting amounts go through NoteTotals, and only the computed texts reach the SQL. The stored
// amounts are thus the model's own, which lets the window totals be compared with it exactly.
void TstXiaoSouTonJi::addModelNotes(const QList<ModelNote> &notes)
{
    const TShdDecimals dec{4, 4, 4};
    QStringList sqls;
    for (const ModelNote &n : notes) {
        QStringList amounts;
        QStringList lines;
        int xh = 0;
        for (const Line &l : n.lines) {
            // The amount starts empty and RecalcLine fills it in. The insert below takes price,
            // quantity and amount all from t, so what is stored is what the model left there.
            TShdLineTexts t{l.spmc, l.dj, l.sl, {}};
            RecalcLine(t, dec);
            amounts << t.je;
            // Lines are numbered from 1 within each note. QuotedStr is needed for names such as
            // O'Neil, while the numbers go in unquoted. An empty model becomes null and not an
            // empty string.
            lines << u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ("_s + QuotedStr(n.lsh) + u", "_s +
                         QString::number(++xh) + u", "_s + QuotedStr(l.spmc) + u", "_s +
                         (l.xhgg.isEmpty() ? u"null"_s : QuotedStr(l.xhgg)) + u", '个', "_s + t.dj + u", "_s + t.sl +
                         u", "_s + t.je + u")"_s;
        }
        // The header total is derived from the line amounts and yhje, not typed into the test
        // data. An overflow here would mean that the test data itself is out of range.
        const TShdTotals totals = NoteTotals(amounts, n.yhje);
        QVERIFY(!totals.overflow);
        sqls << u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, yf, djje, yhje, yjje, yx, ysh) values ("_s +
                    QuotedStr(n.lsh) + u", "_s + QuotedStr(n.lsh) + u", "_s + QuotedStr(n.wldw) + u", "_s +
                    QuotedStr(n.jsr) + u", "_s + ShdDateLiteral(n.ywrq) + u", "_s + n.yf + u", "_s +
                    totals.djje.toText() + u", "_s + totals.yhje.toText() + u", "_s + n.yjje + u", "_s +
                    QString::number(n.yx) + u", 0)"_s;
        // The lines follow their own header in the list, to which they refer by lsh.
        sqls << lines;
    }
    m_set->execute(sqls);
}

TFrmXiaoSouTonJiBase *TstXiaoSouTonJi::open(const QString &menuItem)
{
    QAction *action = m_main->window().findChild<QAction *>(menuItem);
    if (!action)
        return nullptr;
    // The tab count tells whether the menu really opened something. When the permission is missing
    // the action only shows a message and the count stays the same, which gives null here.
    const int before = m_main->window().RPgc1->count();
    action->trigger();
    if (m_main->window().RPgc1->count() == before)
        return nullptr;
    // A newly opened window is the current tab. The cast gives null if the menu opened a window of
    // some other family.
    auto *w = qobject_cast<TFrmXiaoSouTonJiBase *>(m_main->window().RPgc1->currentWidget());
    if (w)
        testharness::waitShown(w);
    return w;
}

void TstXiaoSouTonJi::setMonth(TFrmXiaoSouTonJiBase *w, int year, int month)
{
    w->dtpQ->setDate(QDate(year, month, 1));
    // The last day is found as the first of the next month minus one day, which suits every month
    // length: for 2024-2 it is 2024-3-1 minus one day, so 2024-2-29.
    w->dtpZ->setDate(QDate(year, month, 1).addMonths(1).addDays(-1));
}

// One row for each of the eleven windows. The values follow the order of the addColumn calls, and
// QFETCH in windowsAsDescribed finds them by the column names.
void TstXiaoSouTonJi::windowsAsDescribed_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<const TXiaoSouTonJiKind *>("kind");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("sName");
    QTest::addColumn<QString>("muBan");
    QTest::addColumn<QString>("printWindow");
    QTest::addColumn<QString>("shown"); // state, customer, handler, goods panels: 1 shown, 0 hidden
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("keyCaption");
    // The day, month and year windows of a family share one print window, but each has its own
    // sName and template kind. A layout or template saved for one therefore does not turn up in
    // another.
    QTest::newRow("整体 日") << u"mnZenTiAnRi"_s << &XiaoSouZenTiTonJiAnRi << u"TFrmXiaoSouZenTiTonJiAnRi"_s
                             << u"销售整体情况日报表"_s << u"XstjAnRSName"_s << u"XstjAnRMb"_s
                             << u"TFrmxiaoSouZenTitonJiDaYinAnRiQi"_s << u"1110"_s << u"前1月"_s << u"日期"_s;
    // The presets of the two month windows differ: 近6月 here and 今年 in the detail family.
    QTest::newRow("整体 月") << u"mnZenTiAnYue"_s << &XiaoSouZenTiTonJiAnYue << u"TFrmXiaoSouZenTiTonJiAnYue"_s
                             << u"销售整体情况月报表"_s << u"XstjAnYSName"_s << u"XstjAnYMb"_s
                             << u"TFrmxiaoSouZenTitonJiDaYinAnRiQi"_s << u"1110"_s << u"近6月"_s << u"日期"_s;
    QTest::newRow("整体 年") << u"mnZenTiAnNian"_s << &XiaoSouZenTiTonJiAnNian << u"TFrmXiaoSouZenTiTonJiAnNian"_s
                             << u"销售整体情况年报表"_s << u"XstjAnNSName"_s << u"XstjAnNMb"_s
                             << u"TFrmxiaoSouZenTitonJiDaYinAnRiQi"_s << u"1110"_s << u"近3年"_s << u"日期"_s;
    // A summary window hides the panel of the thing it groups by. In 1010 the customer panel is
    // off, and in the next row 1100 has the handler panel off.
    QTest::newRow("整体 客户") << u"mnZenTiAnKeHu"_s << &XiaoSouZenTiTonJiAnKeHu << u"TFrmXiaoSouZenTiTonJiAnKeHu"_s
                               << u"销售整体情况客户报表"_s << u"XstjAnKhSName"_s << u"XstjAnKhMb"_s
                               << u"TFrmXiaoSouZenTitonJiDaYinAnKeHu"_s << u"1010"_s << u"前1月"_s << u"客户名称"_s;
    QTest::newRow("整体 经手人") << u"mnZenTiAnJinSouRen"_s << &XiaoSouZenTiTonJiAnJinSouRen
                                 << u"TFrmXiaoSouZenTiTonJiAnJinSouRen"_s << u"销售整体情况经手人报表"_s
                                 << u"XstjAnJsrSName"_s << u"XstjAnJsrMb"_s
                                 << u"TFrmXiaoSouZenTiTonJiDanYinAnJinSouRen"_s << u"1100"_s << u"前1月"_s
                                 << u"经手人姓名"_s;
    // The detail family has the goods panel in place of the state panel, so the first digit is 0
    // in all its rows and the last is 1 except in the goods window.
    QTest::newRow("明细 日") << u"mnMinXiAnRi"_s << &XiaoSouMinXiTonJiAnRi << u"TFrmXiaoSouMinXiTonJiAnRi"_s
                             << u"销售明细情况日报表"_s << u"XsMxtjAnRSName"_s << u"XsMxtjAnRMb"_s
                             << u"TFrmxiaoSouMinXitonJiDaYinAnRiQi"_s << u"0111"_s << u"前1月"_s << u"日期"_s;
    QTest::newRow("明细 月") << u"mnMinXiAnYue"_s << &XiaoSouMinXiTonJiAnYue << u"TFrmXiaoSouMinXiTonJiAnYue"_s
                             << u"销售明细情况月报表"_s << u"XsMxtjAnYSName"_s << u"XsMxtjAnYMb"_s
                             << u"TFrmxiaoSouMinXitonJiDaYinAnRiQi"_s << u"0111"_s << u"今年"_s << u"日期"_s;
    QTest::newRow("明细 年") << u"mnMinXiAnNian"_s << &XiaoSouMinXiTonJiAnNian << u"TFrmXiaoSouMinXiTonJiAnNian"_s
                             << u"销售明细情况年报表"_s << u"XsMxtjAnNSName"_s << u"XsMxtjAnNMb"_s
                             << u"TFrmxiaoSouMinXitonJiDaYinAnRiQi"_s << u"0111"_s << u"近3年"_s << u"日期"_s;
    QTest::newRow("明细 客户") << u"mnMinXiAnKeHu"_s << &XiaoSouMinxiTonJiAnKeHu << u"TFrmXiaoSouMinxiTonJiAnKeHu"_s
                               << u"销售明细情况客户报表"_s << u"XsMxtjAnKhSName"_s << u"XsMxtjAnKhMb"_s
                               << u"TFrmXiaoSouMinXiTonJiAnKehuDaYin"_s << u"0011"_s << u"前1月"_s << u"客户名称"_s;
    // Unlike the summary window by handler, this one keeps the handler panel, so 0111 is the same
    // pattern as in the day window.
    QTest::newRow("明细 经手人") << u"mnMinXiAnJinSouRen"_s << &XiaoSouMinxiTonJiAnJinSouRen
                                 << u"TFrmXiaoSouMinxiTonJiAnJinSouRen"_s << u"销售明细情况经手人报表"_s
                                 << u"XsMxtjAnJsrSName"_s << u"XsMxtjAnJsrMb"_s
                                 << u"TFrmXiaoSouMinXiTonJiDaYinAnJinSouRen"_s << u"0111"_s << u"前1月"_s
                                 << u"经手人姓名"_s;
    QTest::newRow("明细 商品") << u"mnMinXiAnSangPin"_s << &XiaoSouMinxiTonJiAnSangPin
                               << u"TFrmXiaoSouMinxiTonJiAnSangPin"_s << u"销售明细统计商品报表"_s
                               << u"XsMxtjAnSpSName"_s << u"XsMxtjAnSpMb"_s << u"TFrmXiaoSouMinXiTonJiDaYinAnSangPin"_s
                               << u"0110"_s << u"前1月"_s << u"商品"_s;
}

// Checks a window in the state the operator first sees it, before any run. Texts are compared with
// literals of the data row and not only with the kind, so a wrong entry in the kind is noticed as
// well.
void TstXiaoSouTonJi::windowsAsDescribed()
{
    QFETCH(QString, menuItem);
    QFETCH(const TXiaoSouTonJiKind *, kind);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QString, sName);
    QFETCH(QString, muBan);
    QFETCH(QString, printWindow);
    QFETCH(QString, shown);
    QFETCH(QString, preset);
    QFETCH(QString, keyCaption);
    TFrmXiaoSouTonJiBase *w = open(menuItem);
    QVERIFY(w);
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), window);
    // The object name is the class name without its leading T.
    QCOMPARE(w->objectName(), window.mid(1));
    QCOMPARE(w->Caption, kind->Caption);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->pnlTitle->text(), caption);
    QCOMPARE(w->sName, sName);
    QCOMPARE(w->DanJuMuBanName, muBan);
    QCOMPARE(int(w->TonJiQx), int(Qx::XiaoSouTonJi));
    QCOMPARE(w->fConfigPath, CurZtInfo.Path);
    // The print window is the one of the template kind.
    std::unique_ptr<TFrmBaoBiaoDaYinBase> print(DaYin::CreateBaoBiaoDaYin(muBan, nullptr, 1));
    QVERIFY(print);
    QCOMPARE(QString::fromLatin1(print->metaObject()->className()), printWindow);
    QString panels;
    // isHidden tells whether the panel itself was hidden, while isVisible would also be false
    // because of a hidden parent. The casts give the list one element type, which the loop over a
    // braced list needs.
    for (QWidget *p : {w->pnl2, static_cast<QWidget *>(w->pnlWangLaiDanWei), static_cast<QWidget *>(w->pnlJinSouRen),
                       static_cast<QWidget *>(w->pnlSangPinZiLiao)})
        panels += p->isHidden() ? u'0' : u'1';
    QCOMPARE(panels, shown);
    QCOMPARE(w->Cbb3->currentText(), preset);
    QDate q, z;
    // The expected dates come from the function that turns a preset into a range, starting from
    // today, so the test does not depend on the day it runs.
    QVERIFY(TonJiRiQi(kind->Presets, preset, QDate::currentDate(), q, z));
    QCOMPARE(w->dtpQ->date(), q);
    QCOMPARE(w->dtpZ->date(), z);
    QCOMPARE(w->DbGrdEh1->column(0).caption, keyCaption);
    QCOMPARE(w->pgc2->tabText(0), u"报表"_s);
    QCOMPARE(w->pgc2->tabText(1), u"图表"_s);
    for (QComboBox *c : {w->CbbDanWeiMinGx, w->CbbYuanGonXinMinGx, w->CbbSangPinMinGx, w->CbbSangPinXinHaoGx})
        QCOMPARE(c->currentText(), u"等于"_s);
    QVERIFY(!w->CbbDanWeiFenLeigx->isEnabled());
    QVERIFY(!w->CbbZangKuanZuangTai->isEnabled());
    QCOMPARE(w->CbbZangKuanZuangTai->currentText(), u"已结清"_s);
    QCOMPARE(w->cbbSenHe->currentText(), u"已审核"_s);
    QVERIFY(w->RBtnDanWeiMin->isChecked());
    QVERIFY(w->RBtnSangPinMin->isChecked());
    // Before the first run nothing can be printed or saved.
    m_boxes->clear();
    QTest::mouseClick(w->btn3, Qt::LeftButton);
    QTest::mouseClick(w->btn4, Qt::LeftButton);
    // Both buttons give the same message, once for each click.
    QCOMPARE(m_boxes->texts(), QStringList(2, u"当前没有可供操作的记录！"_s));
}

// Walks through the condition pane of one window that has the customer, handler and goods panels.
// The order of clicks matters, since each check relies on the ticks left by the step before.
void TstXiaoSouTonJi::enablingRules()
{
    TFrmXiaoSouTonJiBase *w = open(u"mnMinXiAnJinSouRen"_s);
    QVERIFY(w);
    // Unticked: everything of the panel off but its tick.
    for (QWidget *c : std::initializer_list<QWidget *>{w->RBtnDanWeiMin, w->EdtDanWeiMin, w->BtnDanWeiMin,
                                                       w->EdtDanWeiFenLei, w->ChkDanWeiHanZiLei, w->ChkPinMin,
                                                       w->ChkXinHao, w->btnSangPinZiLiao, w->BtnSangPinFenLei})
        QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    QVERIFY(w->ChkWangLaiDanWei->isEnabled());
    click(w, w->ChkWangLaiDanWei);
    QVERIFY(w->EdtDanWeiMin->isEnabled() && w->CbbDanWeiMinGx->isEnabled() && w->BtnDanWeiMin->isEnabled());
    // The name choice is the ticked radio button by default, so ticking the panel enables the name
    // fields and leaves the category fields off.
    QVERIFY(!w->EdtDanWeiFenLei->isEnabled() && !w->btnDanWeiFenLei->isEnabled());
    click(w, w->RBtnDanWeiFenLei);
    QVERIFY(!w->EdtDanWeiMin->isEnabled());
    QVERIFY(w->btnDanWeiFenLei->isEnabled() && w->ChkDanWeiHanZiLei->isEnabled());
    // The relation box of the category stays off even when the category is chosen.
    QVERIFY(!w->CbbDanWeiFenLeigx->isEnabled());

    click(w, w->ChkSangPinZiLiao);
    QVERIFY(w->ChkPinMin->isEnabled() && w->ChkXinHao->isEnabled() && w->btnSangPinZiLiao->isEnabled());
    // Two levels of ticks: the panel tick frees the two inner ticks, and each inner tick frees
    // only its own field and relation box. The name field is thus still off here, and ticking the
    // name leaves the model field off.
    QVERIFY(!w->EdtSangPinMin->isEnabled());
    click(w, w->ChkPinMin);
    QVERIFY(w->EdtSangPinMin->isEnabled() && w->CbbSangPinMinGx->isEnabled());
    QVERIFY(!w->EdtSangPinXinHao->isEnabled());
    w->EdtSangPinMin->setText(u"螺丝"_s);
    click(w, w->RBtnSangPinFenLei);
    QVERIFY(!w->ChkPinMin->isEnabled() && !w->EdtSangPinMin->isEnabled());
    QVERIFY(w->BtnSangPinFenLei->isEnabled());
    click(w, w->RBtnSangPinMin);
    // Unticking keeps the inner ticks and texts, and the clause and record forget them.
    click(w, w->ChkSangPinZiLiao);
    QVERIFY(!w->ChkPinMin->isEnabled() && !w->grp1->isEnabled());
    QVERIFY(w->ChkPinMin->isChecked());
    QCOMPARE(w->EdtSangPinMin->text(), u"螺丝"_s);
    // Builds the clause and the condition record without running a statement. An unticked panel
    // must leave no trace of its kept text in either: the record says 不限 and 无 instead.
    QVERIFY(w->SetSqlTiaoJian());
    QVERIFY(!w->fSqlTiaoJian.contains(u"spmc"_s));
    QCOMPARE(w->CdsTonJiTiaoJian.value(0, u"PinMin").toString(), u"不限"_s);
    QCOMPARE(w->CdsTonJiTiaoJian.value(0, u"PinMinGx").toString(), u"无"_s);

    click(w, w->ChkWangLaiDanWei);
    // The category choice was still selected, yet both the radio buttons and the picker button go
    // off with the panel tick.
    QVERIFY(!w->RBtnDanWeiMin->isEnabled() && !w->btnDanWeiFenLei->isEnabled());
}

// Follows one run from the input to the result: field text, SQL clause, readable text, condition
// record, rows and footer. The readable text and the clause are made from the same conditions but
// write dates differently, 2024/3/1 and 2024-3-1.
void TstXiaoSouTonJi::runByCustomer()
{
    TFrmXiaoSouTonJiBase *w = open(u"mnZenTiAnKeHu"_s);
    QVERIFY(w);
    setMonth(w, 2024, 3);
    click(w, w->ChkJinSouRen);
    w->EdtYuanGonXinMin->setText(u"  张三 "_s);
    click(w, w->btn5);
    QCOMPARE(m_boxes->texts(), QStringList());
    // Trimmed before the check and the clause.
    QCOMPARE(w->EdtYuanGonXinMin->text(), u"张三"_s);
    QCOMPARE(w->fSqlTiaoJian, u" where ywrq >= '2024-3-1' and ywrq <='2024-3-31' and yx = 1 and jsr ='张三'"_s);
    QCOMPARE(w->fCaXunTiaoJian, u"“日期范围”在“2024/3/1至2024/3/31” 且 “经手人”等于“张三”"_s);
    QCOMPARE(w->CdsTonJiTiaoJian.value(0, u"JinSouRenMin").toString(), u"张三"_s);
    QCOMPARE(w->CdsTonJiTiaoJian.value(0, u"ZonTiaoJian").toString(), w->fCaXunTiaoJian);
    // The customer panel is hidden in the customer window: its fields stay empty.
    QVERIFY(w->CdsTonJiTiaoJian.value(0, u"WangLaiDanWeiMin").isNull());
    // N1 and N3 (N5 is void).
    DataGrid *g = w->DbGrdEh1;
    QCOMPARE(g->rowCount(), 2);
    QCOMPARE(g->value(0, u"rq").toString(), u"O'Neil"_s);
    QCOMPARE(g->value(1, u"rq").toString(), u"东风五金"_s);
    // "合计" in the first visible column that is not summed; every summed column has its sum.
    QCOMPARE(g->footerText(0), u"合计"_s);
    // The footer is compared with the sum of the exact decimal values of the two rows, formatted
    // the way the grid does it, and not with a sum of displayed texts.
    QCOMPARE(g->footerText(u"djze"),
             FormatXiaoSu(4, g->value(0, u"djze").value<FixedDecimal>() + g->value(1, u"djze").value<FixedDecimal>()));
    // With the key column hidden the text moves to the next column that is not summed: there is none.
    w->Zbzd().ColInfos[w->Zbzd().IndexOfDbZdm(u"rq"_s)].XSFS = lxsYinCang;
    w->Zbzd().FillDbgrdCol(g);
    w->SetJieGuoCap();
    for (int i = 0; i < g->columnCount(); ++i)
        QVERIFY(g->footerText(i) != u"合计"_s);
    // A condition that no note meets gives no rows, not zero rows.
    w->EdtYuanGonXinMin->setText(u"李四"_s);
    click(w, w->btn5);
    QCOMPARE(g->rowCount(), 0);
}

void TstXiaoSouTonJi::summaryUpperCases()
{
    TFrmXiaoSouTonJiBase *w = open(u"mnZenTiAnRi"_s);
    QVERIFY(w);
    w->dtpQ->setDate(QDate(2024, 1, 1));
    w->dtpZ->setDate(QDate(2024, 12, 31));
    click(w, w->ChkWangLaiDanWei);
    // Sent as key presses, so the panel tick above is required: a disabled field would take no
    // input.
    QTest::keyClicks(w->EdtDanWeiMin, u"abc"_s);
    click(w, w->btn5);
    QCOMPARE(w->EdtDanWeiMin->text(), u"ABC"_s);
    QVERIFY(w->fSqlTiaoJian.endsWith(u" and wldw ='ABC'"_s));
    QVERIFY(w->fCaXunTiaoJian.endsWith(u"“客户名称”等于“ABC”"_s));
    QCOMPARE(w->CdsTonJiTiaoJian.value(0, u"WangLaiDanWeiMin").toString(), u"ABC"_s);
    // Only N4 matches in 2024. ABC also has N7, but that one is dated September 2023.
    QCOMPARE(w->DbGrdEh1->rowCount(), 1);
    QCOMPARE(w->DbGrdEh1->value(0, u"rq").toDate(), QDate(2024, 2, 29));
    // The detail family compares the name as typed.
    TFrmXiaoSouTonJiBase *d = open(u"mnMinXiAnRi"_s);
    QVERIFY(d);
    click(d, d->ChkWangLaiDanWei);
    d->EdtDanWeiMin->setText(u"abc"_s);
    // Only the clause is of interest here, so it is built directly and no run or date range is
    // needed.
    QVERIFY(d->SetSqlTiaoJian());
    QCOMPARE(d->EdtDanWeiMin->text(), u"abc"_s);
    QVERIFY(d->fSqlTiaoJian.endsWith(u" and wldw ='abc'"_s));
}

// Every group and the total row add up to the notes' own amounts as the note model computed them.
void TstXiaoSouTonJi::totalsAddUpToTheNoteModel()
{
    // The model's sums of the valid notes of 2024: per customer the note amounts, per goods the line amounts.
    const TShdDecimals dec{4, 4, 4};
    QMap<QString, FixedDecimal::Sum> byCustomer, byGoods;
    FixedDecimal::Sum all, allLines;
    for (const ModelNote &n : std::as_const(m_notes)) {
        // The same choice as the windows make for this run: valid notes inside the range. It drops
        // N5, N6 and N7.
        if (n.yx != 1 || n.ywrq.year() != 2024)
            continue;
        QStringList amounts;
        for (const Line &l : n.lines) {
            TShdLineTexts t{l.spmc, l.dj, l.sl, {}};
            RecalcLine(t, dec);
            amounts << t.je;
            const FixedDecimal je = ShdMoney::toNumber(t.je);
            // The key is put together like the key text of the goods window, name, space, model,
            // for example 螺丝 M6. The gift line gets a key that is never looked up, but its zero
            // amount still enters allLines.
            byGoods[l.spmc + u" "_s + l.xhgg].add(je);
            allLines.add(je);
        }
        const TShdTotals totals = NoteTotals(amounts, n.yhje);
        byCustomer[n.wldw].add(totals.djje);
        all.add(totals.djje);
    }
    TFrmXiaoSouTonJiBase *w = open(u"mnZenTiAnKeHu"_s);
    QVERIFY(w);
    w->dtpQ->setDate(QDate(2024, 1, 1));
    w->dtpZ->setDate(QDate(2024, 12, 31));
    click(w, w->btn5);
    // The row count is checked first, so a customer missing from the result cannot slip through
    // the loop, which looks only at the rows that are there.
    QCOMPARE(w->DbGrdEh1->rowCount(), byCustomer.size());
    for (int r = 0; r < w->DbGrdEh1->rowCount(); ++r) {
        const QString rq = w->DbGrdEh1->value(r, u"rq").toString();
        QCOMPARE(w->DbGrdEh1->value(r, u"djze").value<FixedDecimal>(), byCustomer.value(rq).value());
    }
    QCOMPARE(w->DbGrdEh1->footerText(u"djze"), all.value().toString(4));

    TFrmXiaoSouTonJiBase *d = open(u"mnMinXiAnSangPin"_s);
    QVERIFY(d);
    d->dtpQ->setDate(QDate(2024, 1, 1));
    d->dtpZ->setDate(QDate(2024, 12, 31));
    click(d, d->btn5);
    int keyed = 0;
    for (int r = 0; r < d->DbGrdEh1->rowCount(); ++r) {
        const QVariant rq = d->DbGrdEh1->value(r, u"rq");
        if (rq.isNull())
            continue; // the goods without a model: no key text
        ++keyed;
        QCOMPARE(d->DbGrdEh1->value(r, u"zje").value<FixedDecimal>(), byGoods.value(rq.toString()).value());
    }
    // 螺丝 M6 and 螺母 M8. Without this count the loop would also pass if every row came without a
    // key.
    QCOMPARE(keyed, 2);
    QCOMPARE(d->DbGrdEh1->footerText(u"zje"), allLines.value().toString(4));
}

// Amounts near the limit: each customer's sum is exact to the last digit; the total row, beyond the range,
// shows the marker instead of a number; a group beyond the range is refused by the database and the rows stay.
void TstXiaoSouTonJi::nearTheLimitOfAmounts()
{
    // Removes the note headers of init, so that only the two large notes below are counted.
    m_set->execute({u"delete from shdzb"_s});
    // With a quantity of 1 the amount equals the price. One such amount is within range, and two
    // make 1000000000000000.0002, which is beyond it. The last digit would be lost if the value
    // passed through a double.
    const QString big = u"500000000000000.0001"_s;
    m_notes = {
        {u"L1"_s,
         u"东风五金"_s,
         u"张三"_s,
         QDate(2024, 3, 2),
         u"0"_s,
         u"0"_s,
         u"0"_s,
         {{u"螺丝"_s, u"M6"_s, big, u"1"_s}}},
        {u"L2"_s,
         u"O'Neil"_s,
         u"张三"_s,
         QDate(2024, 3, 3),
         u"0"_s,
         u"0"_s,
         u"0"_s,
         {{u"螺丝"_s, u"M6"_s, big, u"1"_s}}},
    };
    addModelNotes(m_notes);
    TFrmXiaoSouTonJiBase *w = open(u"mnZenTiAnKeHu"_s);
    QVERIFY(w);
    setMonth(w, 2024, 3);
    click(w, w->btn5);
    QCOMPARE(w->DbGrdEh1->rowCount(), 2);
    QCOMPARE(w->DbGrdEh1->value(0, u"djze").value<FixedDecimal>(), FixedDecimal::fromText(big));
    QCOMPARE(w->DbGrdEh1->displayText(0, 1), u"500000000000000.0001"_s);
    QCOMPARE(w->DbGrdEh1->footerText(u"djze"), u"超出范围"_s);
    // The model's own sum must overflow at the same point, so the marker in the footer stands for
    // the same limit and not for a display error.
    FixedDecimal::Sum model;
    model.add(FixedDecimal::fromText(big)).add(FixedDecimal::fromText(big));
    QVERIFY(model.overflow());

    // Puts both notes under one customer, so the sum within the group now leaves the range while
    // the statement runs, and no longer just in the footer.
    m_set->execute({u"update shdzb set wldw = '东风五金'"_s});
    m_boxes->clear();
    click(w, w->btn5);
    QCOMPARE(m_boxes->messages.size(), 1);
    QCOMPARE(m_boxes->messages.first().kind, MessageKind::Error);
    QCOMPARE(w->DbGrdEh1->rowCount(), 2);
    // The two rows are those of the first run. A successful second run would have given one row
    // for 东风五金.
    QCOMPARE(w->DbGrdEh1->value(1, u"rq").toString(), u"东风五金"_s);
}

// A failed statement must leave data and footer as they were. The packet and a footer text are
// kept from a good run and compared after the failure.
void TstXiaoSouTonJi::refusedStatementKeepsTheRows()
{
    TFrmXiaoSouTonJiBase *w = open(u"mnMinXiAnKeHu"_s);
    QVERIFY(w);
    setMonth(w, 2024, 3);
    click(w, w->btn5);
    const DataPacket before = w->ClientDataSetZb();
    QVERIFY(before.rowCount() > 0);
    const QString footer = w->DbGrdEh1->footerText(u"zje");
    m_boxes->clear();
    // The clause is set by hand and OpenDb is called directly, because a click on the run button
    // would build the clause anew from the pane and overwrite it.
    w->fSqlTiaoJian = u" where no_such_column = 1"_s;
    QVERIFY(!w->OpenDb());
    QCOMPARE(m_boxes->messages.size(), 1);
    QVERIFY(w->ClientDataSetZb() == before);
    QCOMPARE(w->DbGrdEh1->footerText(u"zje"), footer);
}

void TstXiaoSouTonJi::permissionRefusals()
{
    TFrmXiaoSouTonJiBase *w = open(u"mnZenTiAnRi"_s);
    QVERIFY(w);
    // Taken away after the window was opened: the run is refused, nothing changes.
    CurUser.QuanXian[Qx::XiaoSouTonJi - 1] = u'0';
    click(w, w->btn5);
    QCOMPARE(m_boxes->texts(), QStringList{u"当前用户没有“销售情况统计”的权限"_s});
    // No fields at all means that no statement was opened, which differs from a run that found no
    // rows.
    QCOMPARE(w->ClientDataSetZb().fieldCount(), 0);
    // And the menu refuses to open the window.
    m_boxes->clear();
    const int tabs = m_main->window().RPgc1->count();
    m_main->window().findChild<QAction *>(u"mnMinXiAnSangPin"_s)->trigger();
    // The two refusals have different texts: the window reports a missing permission for its run,
    // the menu names the permission needed for opening.
    QCOMPARE(m_main->window().RPgc1->count(), tabs);
    QCOMPARE(m_boxes->texts(), QStringList{u"该操作需要“销售情况统计”权限"_s});
}

void TstXiaoSouTonJi::monthAndYearPickers()
{
    // Focus changes are delivered only in an active window, and the pickers of the detail and year
    // windows react to losing the focus. Without this the dates would never move.
    m_main->window().QWidget::activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_main->window()));
    // Plays the operator who enters a date and goes on to the next field. The picker must hold the
    // focus before the date is set, or there would be nothing to leave.
    auto leave = [](QDateEdit *picker, const QDate &date, QWidget *next) {
        picker->setFocus();
        picker->setDate(date);
        next->setFocus();
    };
    // The detail month window moves a date when the operator leaves the picker.
    TFrmXiaoSouTonJiBase *d = open(u"mnMinXiAnYue"_s);
    QVERIFY(d);
    d->dtpZ->setFocus();
    d->dtpZ->setDate(QDate(2024, 2, 10));
    // Still the date as entered, because the focus has not moved yet. After leaving, the end date
    // goes to the last day of its month and the start date to the first.
    QCOMPARE(d->dtpZ->date(), QDate(2024, 2, 10));
    d->Cbb3->setFocus();
    QTRY_COMPARE(d->dtpZ->date(), QDate(2024, 2, 29));
    leave(d->dtpQ, QDate(2024, 3, 17), d->Cbb3);
    QTRY_COMPARE(d->dtpQ->date(), QDate(2024, 3, 1));
    // The summary month window already while the date changes.
    TFrmXiaoSouTonJiBase *s = open(u"mnZenTiAnYue"_s);
    QVERIFY(s);
    s->dtpQ->setDate(QDate(2024, 3, 17));
    // Compared at once and without any focus change, which is what sets this window apart from the
    // detail month window.
    QCOMPARE(s->dtpQ->date(), QDate(2024, 3, 1));
    s->dtpZ->setDate(QDate(2024, 2, 10));
    QCOMPARE(s->dtpZ->date(), QDate(2024, 2, 29));
    s->Cbb3->setCurrentText(u"近3月"_s);
    QDate q, z;
    TonJiRiQi(TTonJiPresets::Month, u"近3月"_s, QDate::currentDate(), q, z);
    QCOMPARE(s->dtpQ->date(), q);
    QCOMPARE(s->dtpZ->date(), z);
    // The year window.
    TFrmXiaoSouTonJiBase *y = open(u"mnZenTiAnNian"_s);
    QVERIFY(y);
    leave(y->dtpQ, QDate(2023, 6, 6), y->Cbb3);
    leave(y->dtpZ, QDate(2024, 2, 2), y->Cbb3);
    // The start goes to 1 January and the end to 31 December of the year entered.
    QTRY_COMPARE(y->dtpQ->date(), QDate(2023, 1, 1));
    QTRY_COMPARE(y->dtpZ->date(), QDate(2024, 12, 31));
    // A month window's run: 2023年10月 after 2023年9月.
    click(y, y->btn5);
    d->dtpQ->setDate(QDate(2023, 9, 1));
    d->dtpZ->setDate(QDate(2024, 3, 31));
    click(d, d->btn5);
    QStringList labels;
    for (int r = 0; r < d->DbGrdEh1->rowCount(); ++r)
        labels << d->DbGrdEh1->value(r, u"rq").toString();
    // Months without notes give no row: nothing appears between October 2023 and February 2024.
    QCOMPARE(labels, (QStringList{u"2023年9月"_s, u"2023年10月"_s, u"2024年2月"_s, u"2024年3月"_s}));
    // One row for 2023 and one for 2024, from the run started before the month window's.
    QCOMPARE(y->DbGrdEh1->rowCount(), 2);
}

void TstXiaoSouTonJi::categoryPickerRefusesTheRoot()
{
    TFrmXiaoSouTonJiBase *w = open(u"mnZenTiAnRi"_s);
    QVERIFY(w);
    click(w, w->ChkWangLaiDanWei);
    click(w, w->RBtnDanWeiFenLei);
    // Opens the category dialog and selects a node by its code, or the root for an empty code. The
    // handler is registered before the click, because the click returns only when the modal dialog
    // has closed.
    auto pick = [&](const QString &code) {
        ModalDriver modals;
        modals.whenModal<TfrmFenLeiXuanZe>([&](TfrmFenLeiXuanZe *dlg) {
            // The tree may be filled after the dialog appears, so the handler waits for a root
            // item before it looks for a node.
            QTRY_VERIFY(dlg->tv1->rootItem());
            QTreeWidgetItem *node = code.isEmpty() ? dlg->tv1->rootItem() : dlg->tv1->findByCode(code);
            QVERIFY(node);
            dlg->tv1->setCurrentItem(node);
            QTest::mouseClick(dlg->btnSelect, Qt::LeftButton);
        });
        click(w, w->btnDanWeiFenLei);
    };
    pick(u"A"_s);
    QCOMPARE(w->EdtDanWeiLbbh->text(), u"A"_s);
    // Holds the chosen code and the codes below it, already quoted and separated by commas, which
    // is the form used inside the in (...) of the clause.
    QCOMPARE(w->EdtDanWeiFenLeiQuan->text(), u"'A','A1'"_s);
    QVERIFY(w->EdtDanWeiFenLei->text().endsWith(u"\\华东"_s));
    const QString path = w->EdtDanWeiFenLei->text();
    m_boxes->clear();
    pick(QString());
    QCOMPARE(m_boxes->texts(),
             QStringList{u"所选择分类为：(所有) ，请选择一个有效的分类，在为所有分类时，则无须选择按分类查看！"_s});
    // A refused choice leaves the earlier category in place, both the code and the displayed path.
    QCOMPARE(w->EdtDanWeiLbbh->text(), u"A"_s);
    QCOMPARE(w->EdtDanWeiFenLei->text(), path);
    // Without 含子分类 the one code, with it the branch.
    w->dtpQ->setDate(QDate(2024, 1, 1));
    w->dtpZ->setDate(QDate(2024, 12, 31));
    click(w, w->btn5);
    QVERIFY(w->fSqlTiaoJian.endsWith(u" and WLDWLBBH = 'A'"_s));
    QCOMPARE(w->DbGrdEh1->rowCount(), 2); // 东风五金's two days of March
    click(w, w->ChkDanWeiHanZiLei);
    click(w, w->btn5);
    QVERIFY(w->fSqlTiaoJian.endsWith(u" and WLDWLBBH in ('A','A1')"_s));
    // O'Neil in A1 adds 10 March to the two days of 东风五金. ABC has no category and stays out in
    // both runs.
    QCOMPARE(w->DbGrdEh1->rowCount(), 3);
    QVERIFY(w->fCaXunTiaoJian.endsWith(u"“客户分类”包含于“"_s + path + u"”"_s));
}

void TstXiaoSouTonJi::goodsPicker()
{
    TFrmXiaoSouTonJiBase *w = open(u"mnMinXiAnKeHu"_s);
    QVERIFY(w);
    click(w, w->ChkSangPinZiLiao);
    ModalDriver modals;
    modals.whenModal<TFrmSangPinZiLiaoGuanLi>([](TFrmSangPinZiLiaoGuanLi *list) {
        // The goods list gets its rows some time after it is shown. whenReady acts once there are
        // rows, so locate does not search an empty grid.
        whenReady(
            list, [list] { return list->DbGrdEh1->rowCount() > 0; },
            [list] {
                list->DbGrdEh1->setCurrentRow(list->DbGrdEh1->locate(u"spmc", u"螺母"_s));
                QTest::mouseClick(list->btn10, Qt::LeftButton);
            });
    });
    click(w, w->btnSangPinZiLiao);
    // Nothing pending means that the dialog really appeared and was handled. If it had not opened,
    // the checks below would fail with a less clear cause.
    QVERIFY(!modals.pending());
    // Taking over a goods item ticks both inner boxes and fills name and model, so the operator
    // need not tick them first.
    QVERIFY(w->ChkPinMin->isChecked() && w->ChkXinHao->isChecked());
    QCOMPARE(w->EdtSangPinMin->text(), u"螺母"_s);
    QCOMPARE(w->EdtSangPinXinHao->text(), u"M8"_s);
    QCOMPARE(w->CbbSangPinXinHaoGx->currentText(), u"等于"_s);
    setMonth(w, 2024, 3);
    click(w, w->btn5);
    QVERIFY(w->fSqlTiaoJian.endsWith(u" and spmc ='螺母' and xhgg ='M8'"_s));
    // In March 螺母 M8 was sold to two customers, in N1 and N3.
    QCOMPARE(w->DbGrdEh1->rowCount(), 2);
    // A goods name left empty is refused before anything runs.
    w->EdtSangPinMin->clear();
    m_boxes->clear();
    click(w, w->btn5);
    QCOMPARE(m_boxes->texts(), QStringList{u"选择了按商品名统计，则商品名不能为空！"_s});
    QCOMPARE(w->DbGrdEh1->rowCount(), 2);
}

void TstXiaoSouTonJi::printedThroughTheDefaultTemplate()
{
    QTemporaryDir out;
    const QString pdf = ScreenshotPath(u"xstj_kehu_month.pdf"_s);
    // A PDF left by an earlier run would satisfy the checks below even if nothing was printed now.
    QFile::remove(pdf);
    // Replaces the system's printers by one named P1 and sends the output to a PDF, so the test
    // needs no printer. The setup is global and is set back after the click.
    DaYin::SetPrinterSetup(
        {.printers = [] { return QStringList{u"P1"_s}; }, .defaultPrinter = [] { return u"P1"_s; }, .outputPdf = pdf});
    TFrmXiaoSouTonJiBase *w = open(u"mnZenTiAnKeHu"_s);
    QVERIFY(w);
    setMonth(w, 2024, 3);
    click(w, w->btn5);
    ModalDriver modals;
    // The chooser loads its list from a timer of its own, which may be what let the driver in: the click waits
    // for the list without holding the chooser up.
    modals.whenModal<TfrmDanJuMuBanXuanZe>([](TfrmDanJuMuBanXuanZe *c) {
        whenReady(
            c, [c] { return c->ListLoaded; },
            [c] {
                QCOMPARE(c->MuBanLeiXin, u"XstjAnKhMb"_s);
                QCOMPARE(c->lst1->currentItem()->text(), u"标准格式"_s);
                QTest::mouseClick(c->findChild<QPushButton *>(u"btn1"_s), Qt::LeftButton);
            });
    });
    // Returns only after the chooser has been closed and printing is done, so the setup can be
    // withdrawn on the next line.
    QTest::mouseClick(w->btn3, Qt::LeftButton);
    DaYin::SetPrinterSetup({});
    QVERIFY(!modals.pending());
    QCOMPARE(m_boxes->texts(), QStringList());
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("%PDF"));
    QProcess text;
    // pdftotext must be installed and in the search path. The dash makes it write to standard
    // output. Finding the names there shows that the rows were printed as text in the right
    // encoding.
    text.start(u"pdftotext"_s, {pdf, u"-"_s});
    QVERIFY(text.waitForFinished(30000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(page.contains(u"东风五金"_s) && page.contains(u"O'Neil"_s), qPrintable(page));
}

void TstXiaoSouTonJi::workbook()
{
    TFrmXiaoSouTonJiBase *w = open(u"mnMinXiAnSangPin"_s);
    QVERIFY(w);
    setMonth(w, 2024, 3);
    click(w, w->btn5);
    QTemporaryDir dir;
    TFileDialogRequest asked;
    // The scripted dialog returns a name with the wrong extension, a.txt. The window is expected
    // to save as a.xlsx all the same.
    SetFileDialogHook([&](QWidget *, const TFileDialogRequest &r) {
        asked = r;
        return dir.filePath(u"a.txt"_s);
    });
    QTest::mouseClick(w->btn4, Qt::LeftButton);
    QCOMPARE(asked.Filter, u"Excel文件(*.xlsx)"_s);
    const QString file = dir.filePath(u"a.xlsx"_s);
    QVERIFY(QFile::exists(file));
    const QStringList texts = sheetTexts(file);
    const QHash<QString, XlsxCell> cells = ReadXlsxSheet(file);
    QStringList titles;
    // The titles stand in the first row in the order of the grid columns.
    for (const char16_t *ref : {u"A1", u"B1", u"C1", u"D1"})
        titles << cells.value(QString::fromUtf16(ref)).value;
    QCOMPARE(titles, (QStringList{u"商品"_s, u"总数量"_s, u"均价"_s, u"总金额"_s}));
    QVERIFY(texts.contains(u"螺丝 M6"_s));
    QVERIFY(texts.contains(u"合计"_s));
    // Saving again over it asks first; "no" keeps the file. (Sizes of two saves may differ by a byte: the
    // workbook carries its time of writing.)
    m_boxes->setDefaultAnswer(false);
    // Cutting the file to three bytes marks it: if it still has three bytes after the answer no,
    // it was not written. After yes it must have its full contents again.
    QFile::resize(file, 3);
    QTest::mouseClick(w->btn4, Qt::LeftButton);
    QVERIFY(m_boxes->texts().contains(u"目标文件已存在，确认覆盖目标文件吗？"_s));
    QCOMPARE(QFileInfo(file).size(), 3);
    m_boxes->setDefaultAnswer(true);
    QTest::mouseClick(w->btn4, Qt::LeftButton);
    // Cell texts are compared, not bytes, for the reason given above about the time of writing.
    QCOMPARE(sheetTexts(file), texts);
}

// Covers when the chart is drawn as well as what it shows. Drawing waits for the page to be shown,
// so the checks after switching the page or running again use QTRY to let the event loop work.
void TstXiaoSouTonJi::chartPage()
{
    TFrmXiaoSouTonJiBase *w = open(u"mnZenTiAnYue"_s);
    QVERIFY(w);
    w->resize(1200, 760);
    w->dtpQ->setDate(QDate(2023, 9, 1));
    w->dtpZ->setDate(QDate(2024, 3, 31));
    click(w, w->btn5);
    // Nothing is drawn while the page is not shown.
    QVERIFY(!w->chart->isBuilt());
    w->pgc2->setCurrentIndex(1);
    QTRY_VERIFY(w->chart->isBuilt());
    QCOMPARE(w->chart->drawnLabels(), (QStringList{u"2023年9月"_s, u"2023年10月"_s, u"2024年2月"_s, u"2024年3月"_s}));
    // value(0) gives null for an empty series list instead of failing an assertion, and the cast
    // passes that null on to the QVERIFY below.
    auto *series = qobject_cast<QAbstractBarSeries *>(w->chart->chart()->series().value(0));
    QVERIFY(series);
    QCOMPARE(series->barSets().size(), 2);
    QCOMPARE(series->barSets().at(0)->label(), u"应收总额"_s);
    QCOMPARE(series->barSets().at(1)->label(), u"已收总额"_s);
    QCOMPARE(series->barSets().at(0)->count(), 4);
    // Each run while the page is shown draws again.
    w->dtpQ->setDate(QDate(2024, 2, 1));
    click(w, w->btn5);
    QTRY_COMPARE(w->chart->drawnLabels(), (QStringList{u"2024年2月"_s, u"2024年3月"_s}));
    const QImage shot = w->grab().toImage();
    QVERIFY(shot.save(ScreenshotPath(u"xstj_month_chart.png"_s)));
    QTemporaryDir dir;
    SetFileDialogHook([&](QWidget *, const TFileDialogRequest &r) {
        // The name is returned without an extension, and the picture is expected under chart.png.
        // A request whose filter does not mention png gets an empty path.
        return r.Filter.contains(u"png"_s) ? dir.filePath(u"chart"_s) : QString();
    });
    QVERIFY(w->chart->savePicture());
    QImage saved(dir.filePath(u"chart.png"_s));
    QVERIFY(!saved.isNull());

    // The customer windows draw the largest groups as bars, the amount in each label.
    TFrmXiaoSouTonJiBase *k = open(u"mnMinXiAnKeHu"_s);
    QVERIFY(k);
    k->dtpQ->setDate(QDate(2023, 1, 1));
    k->dtpZ->setDate(QDate(2024, 12, 31));
    click(k, k->btn5);
    k->pgc2->setCurrentIndex(1);
    QTRY_VERIFY(k->chart->isBuilt());
    const QStringList labels = k->chart->drawnLabels();
    // All three customers have valid notes in the two years. 东风五金 is far ahead through the 100 of
    // N2.
    QCOMPARE(labels.size(), 3);
    // The largest on top, which is the last category of a horizontal bar chart.
    QVERIFY2(labels.last().startsWith(u"东风五金  "_s), qPrintable(labels.join(u'|')));
    const int row = k->DbGrdEh1->locate(u"rq", u"东风五金"_s);
    // The label is the name, two spaces and the amount with four decimals, taken from the matching
    // grid row. The row is located by name, since the grid is not ordered by amount.
    QCOMPARE(labels.last(), u"东风五金  "_s + k->DbGrdEh1->value(row, u"zje").value<FixedDecimal>().toString(4));
}

void TstXiaoSouTonJi::collapseAndLayout()
{
    TFrmXiaoSouTonJiBase *w = open(u"mnZenTiAnRi"_s);
    QVERIFY(w);
    QCOMPARE(w->btn12->text(), u"<"_s);
    QTest::mouseClick(w->btn12, Qt::LeftButton);
    QVERIFY(w->pgcTiaoJian->isHidden());
    QCOMPARE(w->btn12->text(), u">"_s);
    QTest::mouseClick(w->btn12, Qt::LeftButton);
    QVERIFY(!w->pgcTiaoJian->isHidden());
    // The layout is saved when the window closes, under the window's sName.
    w->DbGrdEh1->setColumnWidth(1, 177);
    w->closeWindow();
    // The file lies in the folder of the account set, so it goes with the test's own data. Waiting
    // for it makes sure the layout is saved before the window is opened again.
    QTRY_VERIFY(QFile::exists(CurZtInfo.Path + u"XstjAnRSName_db1.db"_s));
    TFrmXiaoSouTonJiBase *again = open(u"mnZenTiAnRi"_s);
    QVERIFY(again);
    QCOMPARE(again->DbGrdEh1->column(1).width, 177);
}

// Saves pictures of one summary and one detail window for viewing. Apart from the row count of the
// second, only the saving itself is checked.
void TstXiaoSouTonJi::screenshots()
{
    TFrmXiaoSouTonJiBase *w = open(u"mnZenTiAnKeHu"_s);
    QVERIFY(w);
    m_main->window().resize(1366, 768);
    setMonth(w, 2024, 3);
    click(w, w->btn5);
    QVERIFY(w->grab().save(ScreenshotPath(u"xstj_kehu.png"_s)));
    TFrmXiaoSouTonJiBase *d = open(u"mnMinXiAnSangPin"_s);
    QVERIFY(d);
    click(d, d->ChkWangLaiDanWei);
    d->EdtDanWeiMin->setText(u"东风五金"_s);
    setMonth(d, 2024, 3);
    click(d, d->btn5);
    // In March 东风五金 bought 螺丝 M6 and 螺母 M8. N5 would change only an amount and is void.
    QCOMPARE(d->DbGrdEh1->rowCount(), 2);
    QVERIFY(d->grab().save(ScreenshotPath(u"xsmxtj_sp.png"_s)));
}

// Supplies main with a QApplication, which the widgets need, and runs the test functions in the
// order of their declaration.
QTEST_MAIN(TstXiaoSouTonJi)
#include "tst_xiaosoutonji.moc"
