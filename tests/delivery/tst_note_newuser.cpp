// A new operator's first note, typed at the keyboard as in the shop: suggestions for the customer, a new
// customer registered on save, three goods typed with suggestions, one scanned, prices from the last sale, a
// discount; save and continue; reopen in modify mode; audit; try to modify the audited note.

#include "delivery/tfrmsonhuodanxinxi.h"

#include "common/utils.h"
#include "delivery/shishitishi.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "testfixtures.h"
#include "widgets/tmystringgrid2.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Types into whatever has the focus, one key at a time, letting posted events run after each key (the
// suggestion lists follow the text one event-loop turn later).
void typeText(const QString &text)
{
    for (const QChar ch : text) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (ch.unicode() < 128) {
            QTest::keyClick(focus, char(ch.unicode()));
        } else {
            // Chinese arrives from the input method as committed text, not as key presses.
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(focus, &commit);
        }
        QCoreApplication::processEvents();
    }
}

void key(Qt::Key k)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, k);
    QCoreApplication::processEvents();
}

QString cell(TFrmSonHuoDanXinXi *w, int row, const QString &caption)
{
    return w->StrGrd1->GetCellValue(caption, row);
}

} // namespace

class TstNoteNewUser : public QObject
{
    Q_OBJECT

private slots:
    void firstNote();
};

void TstNoteNewUser::firstNote()
{
    TestAccountSet set;
    QVERIFY2(set.isValid(), qPrintable(set.error()));
    set.addMasterData();
    set.execute(QStringList{
        u"insert into spzl(id, spmc, xhgg, dw, dj, txm) values ('S3', '垫片', 'M6', '片', 0.2, '6903')"_s,
        u"insert into spzl(id, spmc, xhgg, dw, dj) values ('S4', '弹簧', 'K1', '只', 4)"_s,
        // Earlier sales: 螺丝 last went for 1.80, 螺母 for 1.20; 弹簧 and 垫片 were never sold.
        u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, yx) values ('L1', 'A1', '客户甲', '默认员工', '2026-11-5', 1)"_s,
        u"insert into shdcb(lsh, xh, spmc, xhgg, dj, sl, je) values ('L1', 1, '螺丝', 'M6', 1.8, 1, 1.8)"_s,
        u"insert into shdcb(lsh, xh, spmc, xhgg, dj, sl, je) values ('L1', 2, '螺母', 'M6', 1.2, 1, 1.2)"_s,
    });
    ScriptedAnswers boxes;
    TDm1 dm;
    QVERIFY(loginDefaultOperator(dm, set));
    CurXtszInfo.QiYonShiShiTiShi = true;
    CurXtszInfo.ZiDonJiXinDanWei = true;
    CurXtszInfo.ZiDonJiXinSangPin = true;
    CurXtszInfo.ZiDonJiXinYuanGon = true;

    auto w = std::make_unique<TFrmSonHuoDanXinXi>();
    w->DanJuXianShiFangShi = XsTianJia;
    w->ChuShiZhi();
    w->resize(1000, 660);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QVERIFY(QTest::qWaitFor([&] { return !w->Timer1->isActive(); }, 5000));
    QCoreApplication::processEvents();
    const QString firstNumber = w->EdtDjbh->text();
    QVERIFY(!firstNumber.isEmpty());
    w->CbbZiDonDanJia->setCurrentIndex(2); // 最后销售价
    w->chkAfterSaveAdd->setChecked(true);

    // The focus starts in 客户名称. Typing shows the matching partners under the box.
    QCOMPARE(QApplication::focusWidget(), w->EdtWangLaiDanWei);
    typeText(u"客户"_s);
    QVERIFY(QTest::qWaitFor([&] { return w->WldwSsTs->isVisible() && w->WldwSsTs->rowCount() == 2; }, 3000));
    QVERIFY(w->WldwSsTs->geometry().top() >= w->EdtWangLaiDanWei->mapTo(w.get(), QPoint(0, 0)).y());
    QCOMPARE(w->WldwSsTs->width(),
             qMin(2 * w->EdtWangLaiDanWei->width(), w->width() - w->WldwSsTs->geometry().left() - 2));
    QVERIFY(w->WldwSsTs->geometry().right() < w->width());
    w->grab().save(ScreenshotPath(u"newuser_1_partner_suggestions.png"_s));
    key(Qt::Key_Down); // the list moves, the box keeps the focus
    QCOMPARE(QApplication::focusWidget(), w->EdtWangLaiDanWei);
    QCOMPARE(w->WldwSsTs->currentRow(), 1);
    key(Qt::Key_Escape);
    QVERIFY(!w->WldwSsTs->isVisible());

    // A customer the master data does not have yet: Enter keeps the typed name and moves on.
    w->EdtWangLaiDanWei->clear();
    typeText(u"新客户"_s);
    QVERIFY(QTest::qWaitFor([&] { return w->WldwSsTs->isVisible(); }, 3000));
    QCOMPARE(w->WldwSsTs->rowCount(), 0);
    key(Qt::Key_Return);
    QCOMPARE(w->EdtWangLaiDanWei->text(), u"新客户"_s);
    QVERIFY(!w->WldwSsTs->isVisible());
    QCOMPARE(QApplication::focusWidget(), w->EdtDinDanHao);
    typeText(u"PO-1"_s);

    // Three goods typed into the grid, each taken from the suggestions with Enter.
    struct Typed
    {
        QString search, quantity, spmc, price;
    };
    const QList<Typed> typed{{u"螺丝"_s, u"10"_s, u"螺丝"_s, u"1.80"_s},
                             {u"M6"_s, u"4"_s, u"螺母"_s, u"1.20"_s}, // found by its model; Down picks the second
                             {u"弹"_s, u"2"_s, u"弹簧"_s, u"4.00"_s}};
    for (int i = 0; i < typed.size(); ++i) {
        const int row = i + 1;
        w->StrGrd1->setFocus();
        w->StrGrd1->SetCurrentCell(1, row);
        typeText(typed[i].search);
        QVERIFY2(QTest::qWaitFor([&] { return w->SpSsTs->isVisible() && w->SpSsTs->rowCount() > 0; }, 3000),
                 qPrintable(typed[i].search));
        // Every typed character is in the cell, the first one too (it opened the editor).
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && w->StrGrd1->isAncestorOf(editor));
        QCOMPARE(editor->text(), typed[i].search);
        if (i == 0)
            w->grab().save(ScreenshotPath(u"newuser_2_goods_suggestions.png"_s));
        if (i == 1) {
            QVERIFY(w->SpSsTs->rowCount() >= 2);
            while (w->SpSsTs->currentValue(u"spmc").toString() != u"螺母"_s &&
                   w->SpSsTs->currentRow() < w->SpSsTs->rowCount() - 1)
                key(Qt::Key_Down);
        }
        key(Qt::Key_Return);
        QVERIFY(!w->SpSsTs->isVisible());
        QCOMPARE(cell(w.get(), row, u"商品名称"_s), typed[i].spmc);
        QCOMPARE(cell(w.get(), row, u"单价"_s), typed[i].price);
        QCOMPARE(w->StrGrd1->Cells(w->StrGrd1->Col(), 0), u"数量"_s); // the quantity is next
        typeText(typed[i].quantity);
        key(Qt::Key_Return); // on to 金额
    }
    QCOMPARE(cell(w.get(), 1, u"型号规格"_s), u"M6"_s);
    QCOMPARE(cell(w.get(), 1, u"单位"_s), u"个"_s);

    // One by the scanner.
    w->chkScan->setChecked(true);
    w->EdtBarCode->setFocus();
    typeText(u"6903"_s);
    key(Qt::Key_Return);
    QCOMPARE(w->scanHint->text(), u"扫描成功！"_s);
    QCOMPARE(cell(w.get(), 4, u"商品名称"_s), u"垫片"_s);
    QCOMPARE(cell(w.get(), 4, u"单价"_s), u"0.20"_s); // never sold: the preset price

    // A discount; leaving the box recalculates.
    w->EdtYouHuiJinE->setFocus();
    w->EdtYouHuiJinE->selectAll();
    typeText(u"0.5"_s);
    w->EdtYiSouJinE->setFocus();
    QCOMPARE(cell(w.get(), 1, u"金额"_s), u"18.00"_s);
    QCOMPARE(cell(w.get(), 3, u"金额"_s), u"8.00"_s);
    QCOMPARE(w->EdtDanJuJinE->text(), u"31.00"_s); // 18 + 4.80 + 8 + 0.20
    QCOMPARE(w->EdtYinSouJinE->text(), u"30.50"_s);
    w->grab().save(ScreenshotPath(u"newuser_3_before_save.png"_s));
    QVERIFY(boxes.messages.isEmpty());

    // Save and continue.
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{u"保存成功！"_s});
    const QString lsh = w->fLSH;
    QVERIFY(w->isVisible());
    QVERIFY(w->EdtDjbh->text() != firstNumber);
    QVERIFY(w->EdtWangLaiDanWei->text().isEmpty());
    QCOMPARE(w->EdtJinSouRen->text(), u"默认员工"_s);
    QCOMPARE(QApplication::focusWidget(), w->EdtWangLaiDanWei); // ready for the next customer
    QCOMPARE(w->StrGrd1->Row(), 1);
    w->grab().save(ScreenshotPath(u"newuser_4_after_save_continue.png"_s));
    QCOMPARE(set.scalar(u"select count(*) from wldwzl where dwmc = '新客户'"_s).toInt(), 1);
    const DataPacket lines =
        set.query(u"select xh, spmc, dj, sl, je from shdcb where lsh = "_s + QuotedStr(lsh) + u" order by xh"_s);
    QCOMPARE(lines.rowCount(), 4);
    QCOMPARE(lines.value(3, 1).toString(), u"垫片"_s);
    QCOMPARE(lines.value(1, 2).value<FixedDecimal>().toString(2), u"1.20"_s);
    QCOMPARE(set.scalar(u"select bdys from shdzbst where lsh = "_s + QuotedStr(lsh)).value<FixedDecimal>().toString(2),
             u"30.50"_s);
    w->close();

    // Reopen in modify mode, change a quantity, save with audit.
    boxes.clear();
    auto m = std::make_unique<TFrmSonHuoDanXinXi>();
    m->DanJuXianShiFangShi = XsXiuGai;
    m->fLSH = lsh;
    m->ChuShiZhi();
    m->show();
    QVERIFY(QTest::qWaitFor([&] { return !m->Timer1->isActive(); }, 5000));
    QCoreApplication::processEvents();
    QCOMPARE(m->EdtDjbh->text(), firstNumber);
    QCOMPARE(m->EdtWangLaiDanWei->text(), u"新客户"_s);
    QCOMPARE(m->EdtDinDanHao->text(), u"PO-1"_s);
    QCOMPARE(m->EdtYouHuiJinE->text(), u"0.50"_s);
    QCOMPARE(cell(m.get(), 2, u"数量"_s), u"4.00"_s);
    m->grab().save(ScreenshotPath(u"newuser_5_modify.png"_s));
    m->StrGrd1->SetCells(m->StrGrd1->columnOfCaption(u"数量"), 2, u"5"_s);
    m->StrGrd1->SetCurrentCell(1, 2);
    QTest::mouseClick(m->btn3, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{u"保存成功！"_s});
    QCOMPARE(set.scalar(u"select ysh from shdzb where lsh = "_s + QuotedStr(lsh)).toInt(), 1);
    QCOMPARE(set.scalar(u"select djje from shdzb where lsh = "_s + QuotedStr(lsh)).value<FixedDecimal>().toString(2),
             u"32.20"_s);
    QVERIFY(QTest::qWaitFor([&] { return !m->isVisible(); }, 3000));

    // The audited note cannot be modified.
    boxes.clear();
    auto a = std::make_unique<TFrmSonHuoDanXinXi>();
    a->DanJuXianShiFangShi = XsXiuGai;
    a->fLSH = lsh;
    a->ChuShiZhi();
    a->show();
    QVERIFY(QTest::qWaitFor([&] { return !a->Timer1->isActive(); }, 5000));
    QCoreApplication::processEvents();
    a->EdtBeiZu->setText(u"改一下"_s);
    QTest::mouseClick(a->btn1, Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{u"保存到数据库失败！此单据已审核，如需修改请先反审本单！"_s});
    QVERIFY(a->isVisible());
    QCOMPARE(set.scalar(u"select bz from shdzb where lsh = "_s + QuotedStr(lsh)).toString(), QString());
}

QTEST_MAIN(TstNoteNewUser)
#include "tst_note_newuser.moc"
