// The reference-price dialog on a real account set: the preset price of the goods master, the last sale to
// anybody and to the note's customer from real notes (by business date, then number, then line), the
// texts for prices that are not there, the refusal of "无", the remembered row per calling window, and the
// static entry the entry window calls.

#include "common/utils.h"
#include "delivery/tfrmcankaodanjia.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "testfixtures.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The section of the ini file under which the dialog remembers the row chosen for this window.
const QString Caller = u"ShdXxSname"_s;

// One note with its lines (goods, model, unit, price) in line order, stored directly.
void addNote(const TestAccountSet &set, const QString &lsh, const QString &djbh, const QString &customer,
             const QString &date, const QList<std::tuple<QString, QString, QString>> &lines)
{
    // The note and its lines share lsh. Names go through QuotedStr, but the price is put into the
    // SQL as a bare number, so callers must pass a plain numeral. The quantity is 1, which makes
    // the amount equal to the price.
    QStringList sqls{u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, yx, ysh) values ("_s + QuotedStr(lsh) + u","_s +
                     QuotedStr(djbh) + u","_s + QuotedStr(customer) + u", '默认员工', "_s + QuotedStr(date) +
                     u", 1, 0)"_s};
    int xh = 1;
    for (const auto &[spmc, xhgg, dj] : lines) {
        sqls << u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ("_s + QuotedStr(lsh) + u","_s +
                    QString::number(xh++) + u","_s + QuotedStr(spmc) + u","_s + QuotedStr(xhgg) + u", '个', "_s + dj +
                    u", 1, "_s + dj + u")"_s;
    }
    set.execute(sqls);
}

// The dialog as the entry window shows it, run modally; `act` runs on it once its prices are loaded.
struct Run
{
    bool taken = false;
    // The start value of -1 tells a price that was left alone from a price of 0, which the dialog
    // can really return.
    FixedDecimal price = FixedDecimal::fromInt(-1);
};

// The handler is registered before the dialog is opened, because chooseReferencePrice returns only
// once the dialog has closed. Each callback therefore ends with a click on 确定 or 取消. A check that
// fails inside a callback leaves only that callback, so the clicks after it are skipped.
Run runDialog(const QString &customer, const QString &spmc, const QString &xhgg, const QString &dw,
              const std::function<void(TFrmCanKaoDanJia *)> &act)
{
    Run r;
    ModalDriver modals;
    modals.whenModal<TFrmCanKaoDanJia>([&](TFrmCanKaoDanJia *dlg) {
        // The prices arrive after the dialog is shown, so this waits for them; on a timeout `act`
        // is not run.
        QTRY_VERIFY(dlg->pricesLoaded());
        act(dlg);
    });
    r.taken = TFrmCanKaoDanJia::chooseReferencePrice(nullptr, Caller, customer, spmc, xhgg, dw, r.price);
    return r;
}

// Gives the ticked row: 0 is the preset price, 1 the last sale to anybody, 2 the last sale to this
// customer. The result is -1 when none is ticked and -2 when several are.
int ticked(const TFrmCanKaoDanJia *dlg)
{
    int found = -1;
    for (int i = 0; i < 3; ++i) {
        if (dlg->DanJiaS[i].DanJiaRBtn->isChecked()) {
            if (found >= 0)
                return -2; // more than one
            found = i;
        }
    }
    return found;
}

} // namespace

// Each test and each data row gets its own account set, login and message recorder from init, so
// notes, ini values and messages do not carry over from one to the next.
class TstCanKaoDanJia : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void threePrices();
    void latestSale_data();
    void latestSale();
    void goodsNotInMaster();
    void noCustomer();
    void noSaleToThisCustomer();
    void rememberedChoice();
    void rememberedValueOutOfRange_data();
    void rememberedValueOutOfRange();
    void exclusiveTicks();
    void cancelTakesNothing();
    void decimalsOfTheSettings();
    void quotesInNames();
    void loadFailureCloses();
    void layout();

private:
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<TDm1> m_dm;
    std::unique_ptr<ScriptedAnswers> m_answers;
    // Copy of the global settings, which the tests change and cleanup puts back.
    TXtszInfo m_savedSettings;
};

void TstCanKaoDanJia::init()
{
    // Saved before anything else, so that cleanup restores the state from before the login and the
    // change of decimals.
    m_savedSettings = CurXtszInfo;
    m_answers = std::make_unique<ScriptedAnswers>();
    m_set = std::make_unique<TestAccountSet>();
    QVERIFY2(m_set->isValid(), qPrintable(m_set->error()));
    m_dm = std::make_unique<TDm1>();
    QVERIFY(loginDefaultOperator(*m_dm, *m_set));
    // Two decimals are the basis of the expected texts such as "1.50"; decimalsOfTheSettings
    // overrides this.
    CurXtszInfo.DanJiaXiaoSu = 2;
    m_set->addMasterData(); // 客户甲, 客户乙; 螺丝 M6 个 1.5, 螺母 M6 个 0.8
    // The doubled quote is SQL escaping: the stored customer is O'Neil, which quotesInNames needs.
    m_set->execute(u"insert into wldwzl(id, dwmc) values ('20170501000000011', 'O''Neil')"_s);
}

void TstCanKaoDanJia::cleanup()
{
    // The data module is released before the account set it is logged in to, and the message
    // recorder goes last. QTest calls cleanup after a failed test too, so the settings are always
    // restored.
    m_dm.reset();
    m_set.reset();
    m_answers.reset();
    CurXtszInfo = m_savedSettings;
}

void TstCanKaoDanJia::threePrices()
{
    // The sale to 客户甲 is older than the one to 客户乙, so the two sale rows must differ: 1.70 for
    // this customer and 1.90 for anybody.
    addNote(*m_set, u"L1"_s, u"No-1"_s, u"客户甲"_s, u"2017-05-01"_s, {{u"螺丝"_s, u"M6"_s, u"1.7"_s}});
    addNote(*m_set, u"L2"_s, u"No-2"_s, u"客户乙"_s, u"2017-05-03"_s, {{u"螺丝"_s, u"M6"_s, u"1.9"_s}});
    // Another goods and another model of the same name do not count.
    addNote(*m_set, u"L3"_s, u"No-3"_s, u"客户甲"_s, u"2017-05-05"_s,
            {{u"螺母"_s, u"M6"_s, u"9"_s}, {u"螺丝"_s, u"M8"_s, u"8"_s}});
    QString preset, last, lastHere, goods, customer;
    // The unit passed in is 箱 while the goods master has 个, so that the text shown reveals which
    // of them was used.
    const Run r = runDialog(u"客户甲"_s, u"螺丝"_s, u"M6"_s, u"箱"_s, [&](TFrmCanKaoDanJia *dlg) {
        preset = dlg->EdtYuSeSouJia->text();
        last = dlg->EdtMoCiSouJia->text();
        lastHere = dlg->EdtDangQianMoCiSouJia->text();
        goods = dlg->EdtSangPin->text();
        customer = dlg->EdtDanWei->text();
        // Without a stored choice, row 1 is the default.
        QCOMPARE(ticked(dlg), 1); // nothing remembered yet
        QVERIFY(dlg->isEnabled());
        QVERIFY(!dlg->pnl14->isVisible());
        // Row 2 is picked because its 1.7 differs from both other prices, so the result shows
        // which row was taken.
        QTest::mouseClick(dlg->RBtnDangQianMoCiSouJia, Qt::LeftButton);
        QTest::mouseClick(dlg->btn1, Qt::LeftButton);
    });
    QCOMPARE(preset, u"1.50"_s);
    QCOMPARE(last, u"1.90"_s);
    QCOMPARE(lastHere, u"1.70"_s);
    QCOMPARE(customer, u"客户甲"_s);
    QCOMPARE(goods, u"螺丝\\M6\\个"_s); // the master's unit replaces the line's
    QVERIFY(r.taken);
    QCOMPARE(r.price, FixedDecimal::fromText(u"1.7"));
    // An ordinary choice must not bring up a message.
    QVERIFY(m_answers->messages.isEmpty());
}

void TstCanKaoDanJia::latestSale_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("arrangement");
    QTest::newRow("later date wins over higher number") << u"2.00"_s << 0;
    QTest::newRow("same date: higher number") << u"3.00"_s << 1;
    QTest::newRow("same note: higher line") << u"4.00"_s << 2;
}

void TstCanKaoDanJia::latestSale()
{
    // All notes of the three cases go to 客户乙, the customer of the dialog, so both sale rows must
    // show the same price.
    QFETCH(QString, expected);
    QFETCH(int, arrangement);
    switch (arrangement) {
    case 0:
        // The older note has the higher number, so ordering by number before date would give 1.00
        // instead of 2.00.
        addNote(*m_set, u"A1"_s, u"No-9"_s, u"客户乙"_s, u"2017-05-01"_s, {{u"螺丝"_s, u"M6"_s, u"1"_s}});
        addNote(*m_set, u"A2"_s, u"No-1"_s, u"客户乙"_s, u"2017-06-01"_s, {{u"螺丝"_s, u"M6"_s, u"2"_s}});
        break;
    case 1:
        // The note with the higher number is stored first, so a query that simply took the last
        // one stored would give 1.00 instead of 3.00.
        addNote(*m_set, u"B2"_s, u"No-2"_s, u"客户乙"_s, u"2017-05-01"_s, {{u"螺丝"_s, u"M6"_s, u"3"_s}});
        addNote(*m_set, u"B1"_s, u"No-1"_s, u"客户乙"_s, u"2017-05-01"_s, {{u"螺丝"_s, u"M6"_s, u"1"_s}});
        break;
    case 2:
        // Sold twice on one note: the line with the higher line number, whatever the price.
        addNote(*m_set, u"C1"_s, u"No-1"_s, u"客户乙"_s, u"2017-05-01"_s,
                {{u"螺丝"_s, u"M6"_s, u"9"_s}, {u"螺母"_s, u"M6"_s, u"5"_s}, {u"螺丝"_s, u"M6"_s, u"4"_s}});
        break;
    }
    QString last, lastHere;
    runDialog(u"客户乙"_s, u"螺丝"_s, u"M6"_s, u"个"_s, [&](TFrmCanKaoDanJia *dlg) {
        last = dlg->EdtMoCiSouJia->text();
        lastHere = dlg->EdtDangQianMoCiSouJia->text();
        QTest::mouseClick(dlg->btn2, Qt::LeftButton);
    });
    QCOMPARE(last, expected);
    QCOMPARE(lastHere, expected);
}

void TstCanKaoDanJia::goodsNotInMaster()
{
    // 扳手 is sold here but is not in the goods master, so only the preset price is lacking.
    addNote(*m_set, u"L1"_s, u"No-1"_s, u"客户甲"_s, u"2017-05-01"_s, {{u"扳手"_s, u"12"_s, u"25"_s}});
    QString preset, goods, last;
    const Run r = runDialog(u"客户甲"_s, u"扳手"_s, u"12"_s, u"把"_s, [&](TFrmCanKaoDanJia *dlg) {
        preset = dlg->EdtYuSeSouJia->text();
        goods = dlg->EdtSangPin->text();
        last = dlg->EdtMoCiSouJia->text();
        QTest::mouseClick(dlg->RBtnYuSeSouJia, Qt::LeftButton);
        QTest::mouseClick(dlg->btn1, Qt::LeftButton);
    });
    // The brackets matter: the preset row shows "(无)", which can be taken, while a sale row
    // without a price shows "无", which is refused.
    QCOMPARE(preset, u"(无)"_s);
    QCOMPARE(goods, u"扳手\\12\\把"_s); // the caller's unit stays
    QCOMPARE(last, u"25.00"_s);
    // "(无)" is not refused: it is taken as 0.
    QVERIFY(r.taken);
    // A default FixedDecimal is 0, not the -1 that Run starts with, so the price was really set.
    QCOMPARE(r.price, FixedDecimal());
    QVERIFY(m_answers->messages.isEmpty());
    // The row is remembered although its price was only a placeholder.
    QCOMPARE(TFrmCanKaoDanJia::rememberedIndex(Caller), 0);
}

void TstCanKaoDanJia::noCustomer()
{
    addNote(*m_set, u"L1"_s, u"No-1"_s, u"客户甲"_s, u"2017-05-01"_s, {{u"螺丝"_s, u"M6"_s, u"1.7"_s}});
    QString lastHere, customer;
    bool stayedOpen = false;
    // With an empty customer, row 2 has no price even though the goods were sold to 客户甲; row 1
    // still shows that sale.
    const Run r = runDialog(QString(), u"螺丝"_s, u"M6"_s, u"个"_s, [&](TFrmCanKaoDanJia *dlg) {
        lastHere = dlg->EdtDangQianMoCiSouJia->text();
        customer = dlg->EdtDanWei->text();
        QTest::mouseClick(dlg->RBtnDangQianMoCiSouJia, Qt::LeftButton);
        QTest::mouseClick(dlg->btn1, Qt::LeftButton);
        // Read inside the callback, between the two attempts, because the dialog is closed by the
        // time runDialog returns.
        stayedOpen = dlg->isVisible() && !dlg->HadSelect;
        // Another row is taken.
        QTest::mouseClick(dlg->RBtnMociSouJia, Qt::LeftButton);
        QTest::mouseClick(dlg->btn1, Qt::LeftButton);
    });
    QCOMPARE(lastHere, u"无"_s);
    QCOMPARE(customer, QString());
    QVERIFY(stayedOpen);
    // Exactly one message: the first 确定 was refused and the second went through.
    QCOMPARE(m_answers->texts(), QStringList{u"所选择的单价无效！"_s});
    QVERIFY(r.taken);
    QCOMPARE(r.price, FixedDecimal::fromText(u"1.7"));
    // Only the accepted row counts; the refused row 2 left no trace.
    QCOMPARE(TFrmCanKaoDanJia::rememberedIndex(Caller), 1);
}

void TstCanKaoDanJia::noSaleToThisCustomer()
{
    addNote(*m_set, u"L1"_s, u"No-1"_s, u"客户甲"_s, u"2017-05-01"_s, {{u"螺丝"_s, u"M6"_s, u"1.7"_s}});
    QString last, lastHere;
    // The only note sells 螺丝 to 客户甲, so for 螺母 and 客户乙 both sale rows are without a price.
    const Run r = runDialog(u"客户乙"_s, u"螺母"_s, u"M6"_s, u"个"_s, [&](TFrmCanKaoDanJia *dlg) {
        last = dlg->EdtMoCiSouJia->text();
        lastHere = dlg->EdtDangQianMoCiSouJia->text();
        QTest::mouseClick(dlg->btn1, Qt::LeftButton); // row 1 ticked: "无" is refused
        // The refusal leaves the dialog open, so 取消 is needed to end the modal run.
        QTest::mouseClick(dlg->btn2, Qt::LeftButton);
    });
    QCOMPARE(last, u"无"_s);
    QCOMPARE(lastHere, u"无"_s);
    QCOMPARE(m_answers->texts(), QStringList{u"所选择的单价无效！"_s});
    QVERIFY(!r.taken);
    QCOMPARE(r.price, FixedDecimal::fromInt(-1)); // untouched
}

void TstCanKaoDanJia::rememberedChoice()
{
    addNote(*m_set, u"L1"_s, u"No-1"_s, u"客户甲"_s, u"2017-05-01"_s, {{u"螺丝"_s, u"M6"_s, u"1.7"_s}});
    // 预设售价 taken once...
    Run r = runDialog(u"客户甲"_s, u"螺丝"_s, u"M6"_s, u"个"_s, [](TFrmCanKaoDanJia *dlg) {
        QTest::mouseClick(dlg->RBtnYuSeSouJia, Qt::LeftButton);
        QTest::mouseClick(dlg->btn1, Qt::LeftButton);
    });
    QVERIFY(r.taken);
    QCOMPARE(r.price, FixedDecimal::fromText(u"1.5"));
    // The choice is kept as the row number in text form, in the ini file of the current account
    // set.
    QCOMPARE(IniReadStr(Caller, u"LastSelectDanJia"_s, CurZtInfo.IniFile, {}), u"0"_s);
    // ...is ticked the next time, and 确定 takes it without a click.
    int tickedNext = -1;
    r = runDialog(u"客户甲"_s, u"螺丝"_s, u"M6"_s, u"个"_s, [&](TFrmCanKaoDanJia *dlg) {
        tickedNext = ticked(dlg);
        QTest::mouseClick(dlg->btn1, Qt::LeftButton);
    });
    QCOMPARE(tickedNext, 0);
    // 1.5 is the preset price; had the default row 1 been taken, it would be 1.7.
    QCOMPARE(r.price, FixedDecimal::fromText(u"1.5"));

    // Another window remembers for itself.
    TFrmCanKaoDanJia other;
    // This dialog is set up without a calling window, and its set-up must not leave a choice
    // behind for another section.
    other.ChuShiZhi();
    // A section without a stored value gives the default, 1.
    QCOMPARE(TFrmCanKaoDanJia::rememberedIndex(u"OtherWindow"_s), 1);

    // 取消 changes nothing that is remembered.
    runDialog(u"客户甲"_s, u"螺丝"_s, u"M6"_s, u"个"_s, [](TFrmCanKaoDanJia *dlg) {
        QTest::mouseClick(dlg->RBtnDangQianMoCiSouJia, Qt::LeftButton);
        QTest::mouseClick(dlg->btn2, Qt::LeftButton);
    });
    QCOMPARE(TFrmCanKaoDanJia::rememberedIndex(Caller), 0);
    // A refused row is not remembered either.
    runDialog(QString(), u"螺丝"_s, u"M6"_s, u"个"_s, [](TFrmCanKaoDanJia *dlg) {
        // The empty customer makes row 2 show "无", so 确定 is refused and 取消 then closes the dialog.
        QTest::mouseClick(dlg->RBtnDangQianMoCiSouJia, Qt::LeftButton);
        QTest::mouseClick(dlg->btn1, Qt::LeftButton);
        QTest::mouseClick(dlg->btn2, Qt::LeftButton);
    });
    QCOMPARE(TFrmCanKaoDanJia::rememberedIndex(Caller), 0);
}

// Only 0, 1 and 2 are rows. A number outside that range or a text that is no number falls back to
// row 1, so a damaged ini file cannot lead to a row that does not exist.
void TstCanKaoDanJia::rememberedValueOutOfRange_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("row");
    QTest::newRow("2") << u"2"_s << 2;
    QTest::newRow("0") << u"0"_s << 0;
    QTest::newRow("3") << u"3"_s << 1;
    QTest::newRow("-1") << u"-1"_s << 1;
    QTest::newRow("text") << u"abc"_s << 1;
}

void TstCanKaoDanJia::rememberedValueOutOfRange()
{
    QFETCH(QString, stored);
    QFETCH(int, row);
    // Written straight into the ini file before the dialog opens, because the dialog itself stores
    // only valid rows.
    QVERIFY(IniWriteStr(Caller, u"LastSelectDanJia"_s, stored, CurZtInfo.IniFile));
    int seen = -1;
    runDialog(u"客户甲"_s, u"螺丝"_s, u"M6"_s, u"个"_s, [&](TFrmCanKaoDanJia *dlg) {
        seen = ticked(dlg);
        QTest::mouseClick(dlg->btn2, Qt::LeftButton);
    });
    QCOMPARE(seen, row);
}

void TstCanKaoDanJia::exclusiveTicks()
{
    runDialog(u"客户甲"_s, u"螺丝"_s, u"M6"_s, u"个"_s, [](TFrmCanKaoDanJia *dlg) {
        // The dialog starts on row 1, so each click in this order changes the row, and row 0 is
        // visited twice. If the previous tick stayed on, ticked would give -2.
        for (int i : {0, 2, 1, 0}) {
            QTest::mouseClick(dlg->DanJiaS[i].DanJiaRBtn, Qt::LeftButton);
            QCOMPARE(ticked(dlg), i);
        }
        // With none ticked, 确定 takes row 1.
        for (auto &d : dlg->DanJiaS)
            d.DanJiaRBtn->setChecked(false);
        // Qt ignores unticking the checked button of an exclusive group, so this state can be
        // reached only while the three buttons do not share one. Putting them in such a group
        // would make this check fail.
        QCOMPARE(ticked(dlg), -1);
        QTest::mouseClick(dlg->btn1, Qt::LeftButton);
        // The account set has no notes here, so row 1 shows "无" and 确定 must leave the dialog open.
        QVERIFY(dlg->isVisible());
        QTest::mouseClick(dlg->btn2, Qt::LeftButton);
    });
    // Row 1 (末次售价) is "无" here: refused.
    QCOMPARE(m_answers->texts(), QStringList{u"所选择的单价无效！"_s});
}

void TstCanKaoDanJia::cancelTakesNothing()
{
    const Run r = runDialog(u"客户甲"_s, u"螺丝"_s, u"M6"_s, u"个"_s, [](TFrmCanKaoDanJia *dlg) {
        // The preset row has a valid price of 1.50, so nothing but 取消 keeps it from being taken.
        QTest::mouseClick(dlg->RBtnYuSeSouJia, Qt::LeftButton);
        QTest::mouseClick(dlg->btn2, Qt::LeftButton);
    });
    QVERIFY(!r.taken);
    QCOMPARE(r.price, FixedDecimal::fromInt(-1));
    // Reads the ini value with its own default, since rememberedIndex gives 1 both for a stored 1
    // and for nothing stored.
    QVERIFY(IniReadStr(Caller, u"LastSelectDanJia"_s, CurZtInfo.IniFile, u"none"_s) == u"none"_s);
}

void TstCanKaoDanJia::decimalsOfTheSettings()
{
    CurXtszInfo.DanJiaXiaoSu = 3;
    // The fourth decimal is a 5, right on the rounding limit: three decimals must give 1.235,
    // where cutting off would give 1.234.
    addNote(*m_set, u"L1"_s, u"No-1"_s, u"客户甲"_s, u"2017-05-01"_s, {{u"螺丝"_s, u"M6"_s, u"1.2345"_s}});
    QString preset, last;
    const Run r = runDialog(u"客户甲"_s, u"螺丝"_s, u"M6"_s, u"个"_s, [&](TFrmCanKaoDanJia *dlg) {
        preset = dlg->EdtYuSeSouJia->text();
        last = dlg->EdtMoCiSouJia->text();
        QTest::mouseClick(dlg->btn1, Qt::LeftButton);
    });
    QCOMPARE(preset, u"1.500"_s);
    QCOMPARE(last, u"1.235"_s);
    // The price taken is the one shown.
    QCOMPARE(r.price, FixedDecimal::fromText(u"1.235"));
}

void TstCanKaoDanJia::quotesInNames()
{
    // Here the quotes are doubled by hand, while addNote gets the plain names and quotes them
    // itself. Goods, model and customer all contain a quote, so each value that goes into the
    // price queries is tried.
    m_set->execute(u"insert into spzl(id, spmc, xhgg, dw, dj) values ('Q1', 'Tom''s 螺丝', 'M''6', '只', 2.25)"_s);
    addNote(*m_set, u"L1"_s, u"No-1"_s, u"O'Neil"_s, u"2017-05-01"_s, {{u"Tom's 螺丝"_s, u"M'6"_s, u"3.1"_s}});
    QString preset, last, lastHere;
    runDialog(u"O'Neil"_s, u"Tom's 螺丝"_s, u"M'6"_s, u"个"_s, [&](TFrmCanKaoDanJia *dlg) {
        preset = dlg->EdtYuSeSouJia->text();
        last = dlg->EdtMoCiSouJia->text();
        lastHere = dlg->EdtDangQianMoCiSouJia->text();
        QTest::mouseClick(dlg->btn2, Qt::LeftButton);
    });
    QCOMPARE(preset, u"2.25"_s);
    QCOMPARE(last, u"3.10"_s);
    QCOMPARE(lastHere, u"3.10"_s);
    // A query broken by a quote would show up as a message, as loadFailureCloses demonstrates.
    QVERIFY(m_answers->messages.isEmpty());
}

void TstCanKaoDanJia::loadFailureCloses()
{
    // The sales cannot be read: the gateway says so and the dialog closes without a price.
    m_set->execute({u"drop view shdmxst"_s, u"alter table shdcb drop dj"_s});
    bool seen = false;
    ModalDriver modals;
    // The handler clicks nothing, so the dialog has to close by itself for the call below to
    // return. It is optional because the dialog may be gone before the driver gets to it.
    modals.whenModal<TFrmCanKaoDanJia>([](TFrmCanKaoDanJia *) {}, {.optional = true, .seen = &seen});
    // An arbitrary start value that must come back unchanged when no price is taken.
    FixedDecimal price = FixedDecimal::fromInt(7);
    QVERIFY(!TFrmCanKaoDanJia::chooseReferencePrice(nullptr, Caller, u"客户甲"_s, u"螺丝"_s, u"M6"_s, u"个"_s, price));
    QCOMPARE(price, FixedDecimal::fromInt(7));
    QVERIFY2(m_answers->allText().contains(u"数据库查询失败！"_s), qPrintable(m_answers->allText()));
    // The failed run stored no choice, so the default row still applies.
    QCOMPARE(TFrmCanKaoDanJia::rememberedIndex(Caller), 1);
}

void TstCanKaoDanJia::layout()
{
    addNote(*m_set, u"L1"_s, u"No-1"_s, u"客户甲"_s, u"2017-05-01"_s, {{u"螺丝"_s, u"M6"_s, u"1.7"_s}});
    runDialog(u"客户甲"_s, u"螺丝"_s, u"M6"_s, u"个"_s, [](TFrmCanKaoDanJia *dlg) {
        QCOMPARE(dlg->windowTitle(), u"参考价格"_s);
        // The form sits inside a separate host dialog; both must carry the title, as the host is
        // the window the user sees.
        QVERIFY(dlg->hostDialog());
        QCOMPARE(dlg->hostDialog()->windowTitle(), u"参考价格"_s);
        QStringList labels;
        // Hidden labels are left out, so a caption that exists but is not shown makes the test
        // fail.
        for (QLabel *l : dlg->findChildren<QLabel *>())
            if (l->isVisible())
                labels << l->text();
        for (const QString &t :
             {u"商品参考价格"_s, u"当前单位"_s, u"当前商品"_s, u"预设售价"_s, u"末次售价"_s, u"当前单位末次售价"_s})
            QVERIFY2(labels.contains(t), qPrintable(t));
        QCOMPARE(dlg->btn1->text(), u"确定"_s);
        QCOMPARE(dlg->btn2->text(), u"取消"_s);
        // The prices can be chosen but not typed over, and this holds for the goods and customer
        // fields as well.
        for (QLineEdit *e : dlg->findChildren<QLineEdit *>())
            QVERIFY(e->isReadOnly());
        for (const auto &d : dlg->DanJiaS)
            QVERIFY(d.DanJiaEdt->alignment() & Qt::AlignHCenter);
        // Grabs the host dialog, so the picture shows the whole window; a picture that cannot be
        // saved fails the test.
        QVERIFY(dlg->hostDialog()->grab().save(ScreenshotPath(u"sendora_cankaodanjia.png"_s)));
        QTest::mouseClick(dlg->btn2, Qt::LeftButton);
    });
}

// Unlike a test without a GUI, this one needs a full QApplication for its widgets and mouse
// clicks.
QTEST_MAIN(TstCanKaoDanJia)
#include "tst_cankaodanjia.moc"
