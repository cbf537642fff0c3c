// A new operator's first session with the note list, opened from the main menu on an account set with 200
// notes of five customers: a customer category with its sub-categories and a month, a search by number, a sort
// by two columns, receiving and a discount, batch settlement of one customer's open notes of a month, audit,
// un-audit and delete. Screenshots of the steps are saved for people to look at.

#include "testfixtures.h"
#include "testmainwindow.h"

#include "common/fixeddecimal.h"
#include "delivery/tfrmcakanxuanzebase.h"
#include "delivery/tfrmpiliangjiezang.h"
#include "delivery/tfrmsonhuodanguanli.h"
#include "frame/findbar.h"
#include "frame/pagingbar.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "masterdata/fenleitree.h"
#include "masterdata/tfrmfenleixuanze.h"
#include "widgets/datagrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

// Plays one continuous session in the list window, working its real widgets and calling its public
// methods, and checks results in the grid, in the record count and with SQL on the account set.
// Modal dialogs are operated by handlers registered before the call that opens them, while message
// boxes and input prompts are answered by ScriptedAnswers. After writes the test delivers pending
// notifications itself with deliverOne() before it reads the grid again. The steps share one
// window and one database, so filters, sorting, current row and counts carry over, and moving a
// step changes what later ones expect.
class TstNoteListWalkthrough : public QObject
{
    Q_OBJECT

private slots:
    void firstSession()
    {
        TestAccountSet set;
        QVERIFY2(set.isValid(), qPrintable(set.error()));
        // Locals are destroyed in reverse order, so the gateway must be declared after the account
        // set it logs in to; the main window, declared later still, goes before both.
        TDm1 dm;
        QVERIFY(loginDefaultOperator(dm, set));
        // flbh holds the parent's code and cc the depth, giving A > A1 > A11 with B beside it. The
        // first three partners sit on different levels of A, one is under B and one has no
        // category, so a filter that takes the wrong level or leaks shows up in the count.
        set.execute({
            u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('A', '华东', null, 1)"_s,
            u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('A1', '上海', 'A', 2)"_s,
            u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('A11', '浦东', 'A1', 3)"_s,
            u"insert into wldwfl(lbbh, lbmc, flbh, cc) values ('B', '华北', null, 1)"_s,
            u"insert into wldwzl(id, dwmc, lbbh) values ('1', '东方五金', 'A')"_s,
            u"insert into wldwzl(id, dwmc, lbbh) values ('2', '浦江建材', 'A11')"_s,
            u"insert into wldwzl(id, dwmc, lbbh) values ('3', '申城电器', 'A1')"_s,
            u"insert into wldwzl(id, dwmc, lbbh) values ('4', '京北机电', 'B')"_s,
            u"insert into wldwzl(id, dwmc) values ('5', '零散客户')"_s,
            u"insert into ygzl(id, ygxm, kdl) values ('6', '张三', 0)"_s,
        });
        // 200 notes over 2024 (about 17 a month), amounts 10.5 to 2100, every fourth settled, every third audited.
        set.execute(u"execute block as declare i integer = 1; begin while (i <= 200) do begin "
                    u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, djje, yhje, yjje, yx, ysh) values ("
                    u"'2024' || lpad(:i, 13, '0'), 'SH-' || lpad(:i, 4, '0'), case mod(:i, 5) when 0 then '东方五金' "
                    u"when 1 then '浦江建材' when 2 then '申城电器' when 3 then '京北机电' else '零散客户' end, "
                    u"case mod(:i, 2) when 0 then '张三' else '默认员工' end, dateadd(mod(:i * 7, 360) day to date "
                    u"'2024-01-01'), :i * 10.5, 0, case mod(:i, 4) when 0 then :i * 10.5 else 0 end, 1, "
                    u"case mod(:i, 3) when 0 then 1 else 0 end); "
                    u"insert into shdcb(lsh, xh, spmc, xhgg, dw, dj, sl, je) values ('2024' || lpad(:i, 13, '0'), 1, "
                    u"'螺丝', 'M6', '个', 10.5, :i, :i * 10.5); i = i + 1; end end"_s);

        // Opened only after seeding, because the first load must already count 200 notes. A note's
        // date is 1 January plus 7i mod 360 days; 7 and 360 share no factor, so no two notes fall
        // on the same day and all stay within 2024.
        TestMainWindow main;
        QAction *item = main->findChild<QAction *>(u"mnSonHuoDanGuanLi"_s);
        QVERIFY(item);
        item->trigger();
        auto *w = qobject_cast<TFrmSonHuoDanGuanLi *>(main->RPgc1->currentWidget());
        QVERIFY(w);
        testharness::waitShown(w);
        // The first load happens after the window is shown, so wait until the timer has stopped
        // and a page is filled. The grid holds one page of 50, while fRecordCount() gives the
        // total over all four pages.
        QTRY_VERIFY(!w->Timer1->isActive() && w->DbGrdEhZb->rowCount() == 50);
        main->resize(1366, 800);
        QCOMPARE(w->pagingBar->statusText(), u"共200条. 50条/页.共4页第1页.当前页：50条"_s);
        QVERIFY(w->grab().save(ScreenshotPath(u"walk-1-opened.png"_s)));

        // 华东 with its sub-categories: 东方五金, 申城电器 (上海), 浦江建材 (浦东 under 上海): 120 notes.
        {
            // The tick below blocks inside the modal chooser until it closes, so its handler has
            // to be registered first. The category picker opens from within that handler and
            // therefore gets a driver of its own.
            ModalDriver modals;
            modals.whenModal<TFrmCaKanXuanZeBase>([](TFrmCaKanXuanZeBase *dlg) {
                dlg->RBtnFenLei->click();
                ModalDriver inner;
                inner.whenModal<TfrmFenLeiXuanZe>([](TfrmFenLeiXuanZe *picker) {
                    QTRY_VERIFY(picker->tv1->findByCode(u"A"_s));
                    picker->tv1->setCurrentItem(picker->tv1->findByCode(u"A"_s));
                    picker->btnSelect->click();
                });
                dlg->btn1->click();
                dlg->ChkHzfl->setChecked(true);
                dlg->btn3->click();
            });
            w->ChkKeHuMin->click();
        }
        // Each customer has 200 / 5 = 40 notes, so three customers make 120. Without the
        // sub-categories only the 40 notes of 东方五金, filed directly under A, would remain.
        QCOMPARE(w->fRecordCount(), 120);
        // And March: the notes of the three customers in March.
        QTreeWidgetItem *year = w->tvYeWuRiQi->topLevelItem(0)->child(w->tvYeWuRiQi->topLevelItem(0)->childCount() -
                                                                      1); // 2024年, the earliest
        QCOMPARE(year->text(0), u"2024年"_s);
        // Months run upwards from January below a year, so index 2 is March. Selecting it narrows
        // the category filter, which stays on.
        w->tvYeWuRiQi->setCurrentItem(year->child(2));
        const int march = set.scalar(u"select count(*) from shdzbst where wldwlbbh in ('A', 'A1', 'A11') and "
                                     u"extract(month from ywrq) = 3"_s)
                              .toInt();
        // Guards against comparing zero with zero. The seed gives at least i = 10, 11 and 12, one
        // note for each of the three customers, on 11, 18 and 25 March.
        QVERIFY(march > 0);
        QCOMPARE(w->fRecordCount(), march);
        // Checking the page checks the whole result: with one note a day at most, March cannot
        // exceed 31 rows, and a page takes 50.
        for (int r = 0; r < w->DbGrdEhZb->rowCount(); ++r) {
            QCOMPARE(w->DbGrdEhZb->value(r, u"ywrq").toDate().month(), 3);
            QVERIFY(w->DbGrdEhZb->value(r, u"wldw").toString() != u"京北机电"_s);
        }
        QVERIFY(w->grab().save(ScreenshotPath(u"walk-2-category-month.png"_s)));

        // Find by number.
        QVERIFY(w->findBar->selectCaption(u"单据编号"_s));
        w->findBar->cbb2()->setCurrentText(u"等于"_s);
        w->findBar->edt1()->setText(u"SH-0123"_s);
        QTest::keyClick(w->findBar->edt1(), Qt::Key_Return);
        // SH-0123 is i = 123: 123 mod 5 = 3 makes it 京北机电's, and 861 mod 360 = 141 days after 1
        // January is 21 May. It lies outside both the category and March, so one hit means the
        // search does not combine with those filters.
        QCOMPARE(w->fRecordCount(), 1);
        QCOMPARE(w->DbGrdEhZb->value(0, u"djbh").toString(), u"SH-0123"_s);
        QVERIFY(w->grab().save(ScreenshotPath(u"walk-3-search.png"_s)));

        // Back to all notes; sort by customer, then amount descending.
        w->ChkKeHuMin->click();
        // The root item stands for all dates. The category and the month both have to be lifted to
        // get back to 200.
        w->tvYeWuRiQi->setCurrentItem(w->tvYeWuRiQi->topLevelItem(0));
        QCOMPARE(w->fRecordCount(), 200);
        // SortFields and SortValues are paired by position, so both lists need the same length and
        // order. They are set directly here and take effect with ShuaXin().
        w->Zbzd().SortType = MuiltFieldSort;
        w->Zbzd().SortFields = {u"WLDW"_s, u"DJJE"_s};
        w->Zbzd().SortValues = {u"asc"_s, u"desc"_s};
        w->ShuaXin();
        // Only the first customer's run is compared, since the amount order starts afresh with the
        // next one. The run is 40 notes long and so fits on the first page.
        const QString firstCustomer = w->DbGrdEhZb->value(0, u"wldw").toString();
        for (int r = 1; r < w->DbGrdEhZb->rowCount(); ++r) {
            const QString c = w->DbGrdEhZb->value(r, u"wldw").toString();
            if (c != firstCustomer)
                break;
            // Compared as decimals, because as text "99.5" would rank above "1050".
            QVERIFY(FixedDecimal::fromText(w->DbGrdEhZb->value(r - 1, u"djje").toString()) >=
                    FixedDecimal::fromText(w->DbGrdEhZb->value(r, u"djje").toString()));
        }
        // In these captions ↓ marks ascending and ↑ descending.
        QVERIFY(w->DbGrdEhZb->column(w->DbGrdEhZb->columnIndex(u"WLDW")).caption.endsWith(u"↓"_s));
        QVERIFY(w->DbGrdEhZb->column(w->DbGrdEhZb->columnIndex(u"DJJE")).caption.endsWith(u"↑"_s));
        QVERIFY(w->grab().save(ScreenshotPath(u"walk-4-sorted.png"_s)));

        // Receive part of the current note, then a discount on it.
        const QString lsh = w->DbGrdEhZb->value(w->DbGrdEhZb->currentRow(), u"lsh").toString();
        ScriptedAnswers answers(true);
        // The inputs are used up in order: the first prompt, from ShouKuan(), gets 100.005 and the
        // second, from XiuGaiYouHui(), gets 0.5.
        answers.inputTexts({u"100.005"_s, u"0.5"_s});
        w->ShouKuan();
        w->XiuGaiYouHui();
        QCOMPARE(answers.texts(), (QStringList{u"修改已收金额成功！"_s, u"修改优惠金额成功！"_s}));
        while (dm.deliverOne()) {
        }
        // The note is found again by its lsh rather than by the row number remembered from before
        // the refresh.
        const int row = w->DbGrdEhZb->locate(u"lsh", lsh);
        // Amounts have two decimals and a half is rounded up, so 100.005 comes back as 100.01.
        QCOMPARE(FixedDecimal::fromText(w->DbGrdEhZb->value(row, u"yjje").toString()).toText(), u"100.01"_s);
        QCOMPARE(FixedDecimal::fromText(w->DbGrdEhZb->value(row, u"yhje").toString()).toText(), u"0.5"_s);
        const FixedDecimal djje = FixedDecimal::fromText(w->DbGrdEhZb->value(row, u"djje").toString());
        QCOMPARE(FixedDecimal::fromText(w->DbGrdEhZb->value(row, u"yjye").toString()),
                 djje - FixedDecimal::fromText(u"0.5") - FixedDecimal::fromText(u"100.01"));

        // Batch settlement of 东方五金's open notes of May.
        const int openBefore = set.scalar(u"select count(*) from shdzbst where wldw = '东方五金' and yjq = 0 and "
                                          u"ywrq between '2024-5-1' and '2024-5-31'"_s)
                                   .toInt();
        QVERIFY(openBefore > 0);
        // Counted beforehand so that the check after the settlement can prove that no other
        // customer's or month's note was closed along with these. From the seed, 东方五金 has i = 20,
        // 70 and 175 in May, and of these only 20 was entered as paid.
        const int openElsewhere = set.scalar(u"select count(*) from shdzbst where yjq = 0"_s).toInt() - openBefore;
        {
            ModalDriver modals;
            modals.whenModal<TFrmPiLiangJieZang>([](TFrmPiLiangJieZang *dlg) {
                dlg->EdtKeHuMin->setText(u"东方五金"_s);
                dlg->dtpQ->setDate(QDate(2024, 5, 1));
                dlg->dtpZ->setDate(QDate(2024, 5, 31));
                QVERIFY(dlg->grab().save(ScreenshotPath(u"walk-5-settlement.png"_s)));
                dlg->btn1->click();
            });
            w->PiLiangJieZang();
        }
        // The confirmation is recorded as well, so only the last text is the result message.
        QCOMPARE(answers.texts().last(), u"批量结账成功！"_s);
        QCOMPARE(set.scalar(u"select count(*) from shdzbst where wldw = '东方五金' and yjq = 0 and "
                            u"ywrq between '2024-5-1' and '2024-5-31'"_s)
                     .toInt(),
                 0);
        QCOMPARE(set.scalar(u"select count(*) from shdzbst where yjq = 0"_s).toInt(), openElsewhere);
        // Settled means received equals amount less discount, not the full amount. Note i = 70,
        // for 735 without a discount, must end with 735 received.
        QCOMPARE(set.scalar(u"select count(*) from shdzb where wldw = '东方五金' and ywrq between '2024-5-1' and "
                            u"'2024-5-31' and yjje <> djje - yhje"_s)
                     .toInt(),
                 0);
        while (dm.deliverOne()) {
        }

        // Audit, un-audit and delete the current note.
        answers.clear();
        // The record of messages was emptied just before, so the list compared at the end holds
        // only those of the audit, edit and delete steps.
        w->ShenHe();
        while (dm.deliverOne()) {
        }
        QCOMPARE(w->DbGrdEhZb->value(w->DbGrdEhZb->currentRow(), u"ysh").toInt(), 1);
        w->XiuGai(); // refused while audited
        w->FanShen();
        while (dm.deliverOne()) {
        }
        QCOMPARE(w->DbGrdEhZb->value(w->DbGrdEhZb->currentRow(), u"ysh").toInt(), 0);
        // Remembered before the deletion, since afterwards the current row is a different note.
        const QString gone = w->DbGrdEhZb->value(w->DbGrdEhZb->currentRow(), u"lsh").toString();
        w->ShanChu();
        while (dm.deliverOne()) {
        }
        // Five texts from four calls: the refused edit adds only its refusal, while the deletion
        // adds a warning to confirm and then its result.
        QCOMPARE(answers.texts(),
                 (QStringList{u"单据审核成功！"_s, u"单据已审核，如需修改请先反审本单！"_s, u"单据反审成功！"_s,
                              u"此操作将彻底从数据库中删除本单据，不可恢复！！！"_s, u"单据删除成功！"_s}));
        QCOMPARE(w->DbGrdEhZb->locate(u"lsh", gone), -1);
        QCOMPARE(w->fRecordCount(), 199);
        QCOMPARE(set.scalar(u"select count(*) from shdzb"_s).toInt(), 199);
        QVERIFY(w->grab().save(ScreenshotPath(u"walk-6-after-delete.png"_s)));
    }
};

// The Q_OBJECT class is defined in a .cpp, so its generated moc file has to be included after it.
QTEST_MAIN(TstNoteListWalkthrough)
#include "tst_notelist_walkthrough.moc"
