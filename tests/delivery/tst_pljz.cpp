// The batch-settlement dialog on its own: what it shows first, its refusals, the confirmation, the party boxes
// and the partner and employee choosers behind ">>".

#include "testfixtures.h"

#include "delivery/tfrmpiliangjiezang.h"
#include "gateway/tdm1.h"
#include "masterdata/tfrmwanglaidanweiguanli.h"
#include "masterdata/tfrmyuangonziliaoguanli.h"
#include "widgets/datagrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Exercises the settlement dialog without the list window behind it, so nothing is settled here:
// the outcome is read from SelOk, args() and the recorded messages. Each test gets a fresh account
// set and login from init(), which the partner and employee choosers need for their rows.
// ChuShiZhi() is called on each dialog first to set its starting values. Where the dialog runs
// modally, a ModalDriver handler fills it in and presses its buttons while showModalDialog()
// blocks, and the checks after that call see the final state.
class TstPljz : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before each test function and each data row. The account set must exist before the
        // gateway can log in to it.
        m_set = std::make_unique<TestAccountSet>();
        QVERIFY2(m_set->isValid(), qPrintable(m_set->error()));
        m_dm = std::make_unique<TDm1>();
        QVERIFY(loginDefaultOperator(*m_dm, *m_set));
        m_set->addMasterData();
    }
    void cleanup()
    {
        // Takes things down in the reverse order of init(): open dialogs first, then the gateway,
        // then the account set it is logged in to.
        ModalDriver::closeModals();
        m_dm.reset();
        m_set.reset();
    }

    void showing()
    {
        TFrmPiLiangJieZang dlg;
        // The date source is replaced before ChuShiZhi(), which works out the preset period from
        // it. With 13 March 2024 last month is 1 to 29 February, which also covers a leap year.
        dlg.today = [] { return QDate(2024, 3, 13); };
        dlg.ChuShiZhi();
        QCOMPARE(dlg.windowTitle(), u"单据批量结账"_s);
        QVERIFY(!dlg.SelOk);
        QVERIFY(dlg.rb2->isChecked());
        QVERIFY(dlg.chkKeHu->isChecked());
        // Each party box and its ">>" button follow their tick: the customer starts ticked, the
        // handler does not.
        QVERIFY(dlg.EdtKeHuMin->isEnabled());
        QVERIFY(!dlg.chkJinSouRen->isChecked());
        QVERIFY(!dlg.EdtJinSouRen->isEnabled());
        QVERIFY(!dlg.btn3->isEnabled());
        QCOMPARE(dlg.cbb3->currentText(), u"上月"_s);
        QCOMPARE(dlg.dtpQ->date(), QDate(2024, 2, 1));
        QCOMPARE(dlg.dtpZ->date(), QDate(2024, 2, 29));
        QCOMPARE(dlg.lblNote->text(),
                 u"批量结账将会使所有符合条件的单据的已收金额和应收金额相等。\n此操作仅对未作废的记录有效。"_s);
        // Another preset, then the pickers stay editable.
        dlg.cbb3->setCurrentText(u"上周"_s);
        // Changing the text from code does not emit activated(), which Qt reserves for a user's
        // choice, so it is emitted by hand.
        emit dlg.cbb3->activated(dlg.cbb3->currentIndex());
        // 13 March 2024 is a Wednesday. Weeks run from Sunday to Saturday here, so last week is 3
        // to 9 March.
        QCOMPARE(dlg.dtpQ->date(), QDate(2024, 3, 3));
        QCOMPARE(dlg.dtpZ->date(), QDate(2024, 3, 9));
        QVERIFY(dlg.dtpQ->isEnabled() && !dlg.dtpQ->isReadOnly());
        ModalDriver modals;
        modals.whenModal<TFrmPiLiangJieZang>([](TFrmPiLiangJieZang *d) {
            // The focus arrives with the window's activation, which a loaded machine may deliver late.
            QTRY_COMPARE(QApplication::focusWidget(), d->EdtKeHuMin);
            d->rb1->click();
            QTRY_COMPARE(QApplication::focusWidget(), d->EdtDanJuBianHao);
            d->btn2->click();
        });
        // Blocks until the handler above has pressed btn2, which closes the dialog and leaves
        // SelOk false.
        dlg.showModalDialog();
        QVERIFY(!dlg.SelOk);
    }

    void partyBoxes()
    {
        TFrmPiLiangJieZang dlg;
        dlg.ChuShiZhi();
        // Filled first, so that the empty box after unticking shows that the tick clears the text
        // and does not merely disable the box.
        dlg.EdtKeHuMin->setText(u"客户甲"_s);
        dlg.chkKeHu->setChecked(false);
        QVERIFY(!dlg.EdtKeHuMin->isEnabled());
        QVERIFY(!dlg.btn6->isEnabled());
        QCOMPARE(dlg.EdtKeHuMin->text(), QString());
        dlg.chkJinSouRen->setChecked(true);
        QVERIFY(dlg.EdtJinSouRen->isEnabled());
        QVERIFY(dlg.btn3->isEnabled());
    }

    void refusals_data()
    {
        // The columns must match the types and names that refusals() fetches.
        QTest::addColumn<bool>("byNumbers");
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<bool>("keHu");
        QTest::addColumn<QString>("keHuMin");
        QTest::addColumn<bool>("jsr");
        QTest::addColumn<QString>("jsrMin");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("message");
        const QDate d1(2024, 2, 1), d2(2024, 2, 29);
        // Each row breaks one rule and keeps the others satisfied, so the expected message can
        // only come from that rule. Text made of spaces alone counts as empty. The handler row
        // unticks the customer, whose empty box would otherwise be refused as well.
        QTest::newRow("no numbers") << true << u"   "_s << true << u"甲"_s << false << QString() << d1 << d2
                                    << u"单据编号不能为空！"_s;
        QTest::newRow("customer ticked, empty") << false << QString() << true << u"  "_s << false << QString() << d1
                                                << d2 << u"选择了客户，则客户名称不能为空！"_s;
        QTest::newRow("handler ticked, empty") << false << QString() << false << QString() << true << QString() << d1
                                               << d2 << u"选择了经手人，则经手人不能为空！"_s;
        QTest::newRow("from after to") << false << QString() << true << u"客户甲"_s << false << QString() << d2 << d1
                                       << u"止日应该大于等于起日！"_s;
    }
    void refusals()
    {
        QFETCH(bool, byNumbers);
        QFETCH(QString, numbers);
        QFETCH(bool, keHu);
        QFETCH(QString, keHuMin);
        QFETCH(bool, jsr);
        QFETCH(QString, jsrMin);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, message);
        TFrmPiLiangJieZang dlg;
        dlg.ChuShiZhi();
        ScriptedAnswers answers(true);
        ModalDriver modals;
        modals.whenModal<TFrmPiLiangJieZang>([&](TFrmPiLiangJieZang *d) {
            (byNumbers ? d->rb1 : d->rb2)->setChecked(true);
            d->EdtDanJuBianHao->setText(numbers);
            // The tick is set before its text, because unticking empties the box.
            d->chkKeHu->setChecked(keHu);
            d->EdtKeHuMin->setText(keHuMin);
            d->chkJinSouRen->setChecked(jsr);
            d->EdtJinSouRen->setText(jsrMin);
            d->dtpQ->setDate(from);
            d->dtpZ->setDate(to);
            d->btn1->click();
            QVERIFY(d->isVisible()); // a failed check leaves the dialog open
            // Exactly one text is expected. The confirmation would be recorded too, so this also
            // shows that the check stops before asking for it.
            QCOMPARE(answers.texts(), QStringList{message});
            d->btn2->click();
        });
        dlg.showModalDialog();
        QVERIFY(!dlg.SelOk);
    }

    void confirmation()
    {
        TFrmPiLiangJieZang dlg;
        dlg.ChuShiZhi();
        ScriptedAnswers answers;
        // Consumed in order: the first press of btn1 gets 否, the second 是.
        answers.answer({false, true});
        ModalDriver modals;
        modals.whenModal<TFrmPiLiangJieZang>([&](TFrmPiLiangJieZang *d) {
            d->EdtKeHuMin->setText(u"  客户甲 "_s);
            d->btn1->click(); // 否: stays open
            QVERIFY(d->isVisible());
            QVERIFY(!d->SelOk);
            // The trimmed name is written back into the box even though the confirmation was
            // declined.
            QCOMPARE(d->EdtKeHuMin->text(), u"客户甲"_s);
            d->btn1->click(); // 是
        });
        dlg.showModalDialog();
        QVERIFY(dlg.SelOk);
        // The question is asked afresh at each press, so the same text is recorded twice.
        QCOMPARE(answers.texts(),
                 QStringList(2,
                             u"执行此操作后，所有符合条件的单据，已收金额将会被修改为应收金额同等大小，单据状态改为已结"
                             u"清，此操作不可撤消！！"_s));
        // Closing only hides the dialog; the object lives on the stack, so its values can still be
        // read. byNumbers is false because rb2 is the starting choice.
        const TPiLiangJieZangArgs a = dlg.args();
        QVERIFY(!a.byNumbers);
        QVERIFY(a.keHu);
        QCOMPARE(a.keHuMin, u"客户甲"_s);
    }

    // ">>" opens the partner list and the employee list as choosers.
    void choosers()
    {
        TFrmPiLiangJieZang dlg;
        dlg.ChuShiZhi();
        // The handler's ">>" starts disabled, and click() on a disabled button does nothing, so
        // the tick has to come first.
        dlg.chkJinSouRen->setChecked(true);
        ModalDriver modals;
        modals.whenModal<TFrmWangLaiDanWeiGuanLi>([](TFrmWangLaiDanWeiGuanLi *list) {
            QVERIFY(list->btn10->isVisible());
            // The rows may arrive after the window is shown, so wait for both partners before
            // locating one.
            QTRY_VERIFY(list->DbGrdEh1->rowCount() == 2);
            list->DbGrdEh1->setCurrentRow(list->DbGrdEh1->locate(u"dwmc", u"客户乙"_s));
            list->btn10->click();
        });
        // Opens the chooser and returns once the handler has closed it, so the box can be checked
        // at once. A handler is registered again before each later click.
        dlg.btn6->click();
        QCOMPARE(dlg.EdtKeHuMin->text(), u"客户乙"_s);
        modals.whenModal<TFrmYuanGonZiLiaoGuanLi>([](TFrmYuanGonZiLiaoGuanLi *list) {
            QTRY_VERIFY(list->DbGrdEh1->locate(u"ygxm", u"张三"_s) >= 0);
            list->DbGrdEh1->setCurrentRow(list->DbGrdEh1->locate(u"ygxm", u"张三"_s));
            list->btn10->click();
        });
        dlg.btn3->click();
        QCOMPARE(dlg.EdtJinSouRen->text(), u"张三"_s);
        // A chooser closed without a choice changes nothing.
        modals.whenModal<TFrmWangLaiDanWeiGuanLi>([](TFrmWangLaiDanWeiGuanLi *list) { list->closeWindow(0); });
        dlg.btn6->click();
        QCOMPARE(dlg.EdtKeHuMin->text(), u"客户乙"_s);
    }

private:
    // Declared before the gateway, so that even without cleanup() the gateway would be destroyed
    // first.
    std::unique_ptr<TestAccountSet> m_set;
    std::unique_ptr<TDm1> m_dm;
};

QTEST_MAIN(TstPljz)
#include "tst_pljz.moc"
