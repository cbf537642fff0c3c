// The goods and employee entry forms on a real account set: their commands and rows, the unit price in the
// places of the settings, the bar code, the dates and the sex list, renaming the logged-in operator, the
// column limits, and a look at every form.

#include "masterdata/tfrmsangpinziliaoxinxi.h"
#include "masterdata/tfrmwanglaidanweixinxi.h"
#include "masterdata/tfrmyuangonziliaoxinxi.h"
#include "masterformsupport.h"

#include "common/fixeddecimal.h"
#include "common/utils.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace masterform;

namespace {

// The same id is spelled out in the SQL of goodsPriceShown, barcode and screenshots, so a change
// here must be made there too.
const QString LuoSiId = u"20170501000000003"_s;    // 螺丝 M6, 1.5 of the fixture
// Also written out in the SQL of employeeDatesAndSex, employeeRequiredName and screenshots.
const QString ZhangSanId = u"20170501000000005"_s; // 张三

// The order is a contract: pasteCutToLimits pairs these edits by index with goodsLimits and with
// the columns of its select. The price edit is left out because its text is turned into a number,
// not cut to a length.
QList<QLineEdit *> goodsEdits(TFrmSangPinZiLiaoXinXi *f)
{
    return {f->edtJm, f->edtTxm, f->edtSpmc, f->edtXhgg, f->edtDw, f->edtBz};
}

// Same contract as goodsEdits, here with employeeLimits. Sex and the two dates are missing because
// they are not line edits.
QList<QLineEdit *> employeeEdits(TFrmYuanGonZiLiaoXinXi *f)
{
    return {f->edtJm, f->edtYgxm, f->edtSfzh, f->edtSjhm, f->edtDzyj, f->edtBz};
}

// Red labels of a form, in the order of the form.
QStringList redLabels(QWidget *form)
{
    QStringList red;
    // findChildren also goes into nested widgets, and the colour must be exactly Qt::red; another
    // shade would drop the label from the list without any error.
    for (QLabel *l : form->findChildren<QLabel *>())
        if (l->palette().color(QPalette::WindowText) == QColor(Qt::red))
            red << l->text();
    return red;
}

// Unit-price places while it lives.
class PricePlaces
{
public:
    // CurXtszInfo is shared by the whole program. Restoring it in the destructor matters because a
    // failed QCOMPARE returns from the test at once, and the next test would otherwise run with
    // the wrong places.
    explicit PricePlaces(int places) : m_old(CurXtszInfo.DanJiaXiaoSu) { CurXtszInfo.DanJiaXiaoSu = places; }
    ~PricePlaces() { CurXtszInfo.DanJiaXiaoSu = m_old; }

private:
    int m_old;
};

} // namespace

// Each test opens its own Session and stops if that fails. The row counts rely on a fresh fixture:
// goodsPrice adds one goods row per data row and still finds 3 in total every time. Qt Test runs
// the private slots in the order declared and calls a slot ending in _data to fill the table of
// its namesake.
class TestMasterFormKinds : public QObject
{
    Q_OBJECT
private slots:
    void goodsAddAndChange();
    void goodsPrice_data();
    void goodsPrice();
    void goodsPriceShown();
    void barcode();
    void goodsRequiredName();
    void employeeAddAndChange();
    void employeeDatesAndSex();
    void employeeRequiredName();
    void renameLoggedInOperator();
    void pasteCutToLimits();
    void noCommandOutsideAddAndChange_data();
    void noCommandOutsideAddAndChange();
    void screenshots();
};

// Runs one record through its life: added by the first form, then loaded by its IDValue into a
// second form and changed. The second half therefore depends on the values typed in the first.
void TestMasterFormKinds::goodsAddAndChange()
{
    Session s;
    QVERIFY(s.ok);
    // Both forms need this row: the first files the goods under S1, the second has to find the
    // path text from it.
    s.set.execute(u"insert into spfl(lbbh, lbmc, flbh) values ('S1', '五金', null)"_s);
    ScriptedAnswers answers;
    TFrmSangPinZiLiaoXinXi add;
    prepare(add, 2, {}, u"S1"_s, u"(所有)\\五金"_s);
    QStringList insert, follow;
    // The lambda works on the open form. A failed check inside it leaves only the lambda, so the
    // checks after runForm still run and may fail as a consequence.
    runForm<TFrmSangPinZiLiaoXinXi>(add, [&](TFrmSangPinZiLiaoXinXi *f) {
        // With the box on, the form stays open and is emptied for the next record, as
        // employeeDatesAndSex shows. Here one record is enough, and its IDValue is read after the
        // form is done.
        f->chkAfterSaveAdd->setChecked(false);
        QCOMPARE(QApplication::focusWidget(), f->edtSpmc); // the required name has the focus when the form opens
        QCOMPARE(f->edtLbPath->text(), u"(所有)\\五金"_s);
        f->edtJm->setText(u"lsd"_s);
        f->edtTxm->setText(u"6901234567892"_s);
        f->edtSpmc->setText(u"螺丝钉"_s);
        f->edtXhgg->setText(u"M8"_s);
        f->edtDw->setText(u"盒"_s);
        f->edtDj->setText(u"12.5"_s);
        f->edtBz->setText(u"十个一盒"_s);
        QVERIFY(f->BeforeSaveCheck());
        // The commands are taken before the click, while the fields still hold the input. The id
        // is new on every run, so it is replaced by a fixed mark; this also proves that both
        // commands carry the id the form holds.
        insert = f->SetSaveSql();
        follow = f->SetCmdSql();
        insert.replaceInStrings(f->IDValue, u"<id>"_s);
        follow.replaceInStrings(f->IDValue, u"<id>"_s);
        QTest::mouseClick(f->btn1, Qt::LeftButton);
    });
    // The typed 12.5 appears as 12.50, with the two places of the settings and without quotes; the
    // other values are quoted text.
    QCOMPARE(insert, QStringList{u"insert into spzl(Id, spmc, xhgg, dw, dj, bz, lbbh, txm, jm) values ('<id>','螺丝钉',"
                                 u"'M8','盒',12.50,'十个一盒','S1','6901234567892','lsd')"_s});
    QCOMPARE(follow, QStringList{u"select SPMC,XHGG,DW,DJ,BZ,LBBH,JM,ID,TXM from spzl where id = '<id>'"_s});
    QCOMPARE(answers.texts(), QStringList{u"保存成功！"_s});
    const DataPacket row =
        s.set.query(u"select spmc, xhgg, dw, dj, bz, lbbh, txm, jm from spzl where id = '"_s + add.IDValue + u"'"_s);
    QCOMPARE(row.rowCount(), 1);
    QCOMPARE(row.value(0, u"spmc").toString(), u"螺丝钉"_s);
    QCOMPARE(row.value(0, u"xhgg").toString(), u"M8"_s);
    QCOMPARE(row.value(0, u"dw").toString(), u"盒"_s);
    QCOMPARE(row.value(0, u"dj").value<FixedDecimal>(), FixedDecimal::fromText(u"12.5"));
    QCOMPARE(row.value(0, u"bz").toString(), u"十个一盒"_s);
    QCOMPARE(row.value(0, u"lbbh").toString(), u"S1"_s);
    QCOMPARE(row.value(0, u"txm").toString(), u"6901234567892"_s);
    QCOMPARE(row.value(0, u"jm").toString(), u"lsd"_s);
    // Taking the notifications also empties the list, so the change further down finds its own
    // notice at index 0.
    const QList<TCommandInfo> sent = s.takeNotifications();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().MessageID, int(MsgRecordAdded));
    QCOMPARE(sent.first().Par1.toString(), u"spzl"_s);
    QCOMPARE(sent.first().CtrlFormHandle, OpenerHandle);
    DataPacket packet;
    // value(0) gives an empty packet text when there is none, so a missing packet ends in a failed
    // check and not in an index out of range.
    QVERIFY(DataPacket::fromXml(sent.first().neiRonPackets().value(0), packet));
    QCOMPARE(packet.value(0, u"SPMC").toString(), u"螺丝钉"_s);

    // Changing: the record reloaded, the update in its order, the row changed.
    TFrmSangPinZiLiaoXinXi change;
    // No category or path is handed over this time, so the path checked below must come from the
    // category stored with the record.
    prepare(change, 4, add.IDValue);
    QStringList update;
    runForm<TFrmSangPinZiLiaoXinXi>(change, [&](TFrmSangPinZiLiaoXinXi *f) {
        QCOMPARE(f->edtSpmc->text(), u"螺丝钉"_s);
        QCOMPARE(f->edtTxm->text(), u"6901234567892"_s);
        QCOMPARE(f->edtDj->text(), u"12.50"_s);
        QCOMPARE(f->edtLbPath->text(), u"(所有)\\五金"_s);
        // Empty fields are stored in two ways: an empty model becomes '', an empty bar code or
        // category becomes null.
        f->edtXhgg->clear();
        f->edtTxm->clear();
        f->edtDj->setText(u"3"_s);
        f->edtLbbh->clear(); // as if the root was picked
        // The command follows edtLbbh, not the path text, which still shows the old category at
        // this point.
        update = f->SetSaveSql();
        QTest::mouseClick(f->btn1, Qt::LeftButton);
    });
    // The text is compared character by character, including the run of blanks after "set", so any
    // change of layout in the form's command shows up here.
    QCOMPARE(update, QStringList{u"update spzl set   spmc = '螺丝钉', xhgg = '', dw = '盒', txm = null, dj = 3.00, "
                                 u"bz = '十个一盒', lbbh = null, jm = 'lsd' where id = '"_s +
                                 add.IDValue + u"'"_s});
    QCOMPARE(s.scalar(u"select dj from spzl where id = '"_s + add.IDValue + u"'"_s).value<FixedDecimal>(),
             FixedDecimal::fromInt(3));
    QVERIFY(s.scalar(u"select txm from spzl where id = '"_s + add.IDValue + u"'"_s).isNull());
    QVERIFY(s.scalar(u"select lbbh from spzl where id = '"_s + add.IDValue + u"'"_s).isNull());
    QCOMPARE(s.takeNotifications().value(0).MessageID, int(MsgRecordChanged));
}

// "shown" is used three times by goodsPrice: as the text of the field after leaving it, as the
// literal in the insert, and as the value read back from the table.
void TestMasterFormKinds::goodsPrice_data()
{
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("rounded up") << 2 << u"12.346"_s << u"12.35"_s;
    QTest::newRow("half away from zero") << 2 << u"12.345"_s << u"12.35"_s;
    QTest::newRow("rounded down") << 2 << u"12.344"_s << u"12.34"_s;
    QTest::newRow("letters") << 2 << u"abc"_s << u"0.00"_s;
    // Text that is not a number as a whole counts as 0; the leading 12 is not kept.
    QTest::newRow("number then letters") << 2 << u"12abc"_s << u"0.00"_s;
    QTest::newRow("empty") << 2 << QString() << u"0.00"_s;
    QTest::newRow("blanks around") << 2 << u" 7.1 "_s << u"7.10"_s;
    // The double nearest to 1.005 lies slightly below it and would round to 1.00. Getting -1.01
    // needs decimal arithmetic, and rounding of the half away from zero on the negative side too.
    QTest::newRow("negative") << 2 << u"-1.005"_s << u"-1.01"_s;
    // The whole text is refused, so neither 1.00 nor 15.00 comes out.
    QTest::newRow("comma is not a point") << 2 << u"1,5"_s << u"0.00"_s;
    // The typed text must not reach the command at all; 0.00 stands in its place, and the row
    // count at the end of goodsPrice shows that nothing was deleted.
    QTest::newRow("sql in the price") << 2 << u"1); delete from spzl; --"_s << u"0.00"_s;
    QTest::newRow("three places") << 3 << u"12.3456"_s << u"12.346"_s;
    // Rounding a half to the even neighbour would give 12. With no places the decimal point goes
    // too.
    QTest::newRow("no places") << 0 << u"12.5"_s << u"13"_s;
    QTest::newRow("four places") << 4 << u"1.23456"_s << u"1.2346"_s;
    // A number too large gives 0.00, not the largest possible price or a shortened one.
    QTest::newRow("beyond the range") << 2 << u"99999999999999999999"_s << u"0.00"_s;
}

void TestMasterFormKinds::goodsPrice()
{
    QFETCH(int, places);
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    Session s;
    QVERIFY(s.ok);
    // Set before the form is made and, being declared earlier, restored only after the form is
    // destroyed, so the form sees the same places for its whole life.
    PricePlaces decimals(places);
    ScriptedAnswers answers;
    TFrmSangPinZiLiaoXinXi form;
    prepare(form, 2);
    QString onLeaving, sql;
    runForm<TFrmSangPinZiLiaoXinXi>(form, [&](TFrmSangPinZiLiaoXinXi *f) {
        f->chkAfterSaveAdd->setChecked(false);
        // focusWidget() is null while no window of the program is active, so the dialog is
        // activated first. The QTRY checks then wait for the focus to really move, because the
        // price is formatted on leaving the field.
        QApplication::setActiveWindow(f->hostDialog());
        f->edtSpmc->setText(u"价格测试"_s);
        f->edtDj->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f->edtDj);
        f->edtDj->setText(typed);
        // Leaving the field shows the price as it will be stored.
        f->edtBz->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f->edtBz);
        onLeaving = f->edtDj->text();
        // The same when the price is saved without leaving the field.
        f->edtDj->setText(typed);
        sql = f->SetSaveSql().value(0);
        QTest::mouseClick(f->btn1, Qt::LeftButton);
    });
    QCOMPARE(onLeaving, shown);
    // Unit and remark are empty, so the price stands between two empty texts, for example
    // ",'',12.35,'',". This finds the price in its own column and shows that it is not quoted.
    QVERIFY2(sql.contains(u",'',"_s + shown + u",'',"_s), qPrintable(sql));
    QCOMPARE(answers.texts(), QStringList{u"保存成功！"_s});
    QCOMPARE(s.scalar(u"select dj from spzl where id = '"_s + form.IDValue + u"'"_s).value<FixedDecimal>(),
             FixedDecimal::fromText(shown));
    // Two goods of the fixture and the one just saved.
    QCOMPARE(s.scalar(u"select count(*) from spzl"_s).toInt(), 3);
}

void TestMasterFormKinds::goodsPriceShown()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    {
        TFrmSangPinZiLiaoXinXi form;
        prepare(form, 2);
        runForm<TFrmSangPinZiLiaoXinXi>(form, [](TFrmSangPinZiLiaoXinXi *f) {
            QCOMPARE(f->edtDj->text(), u"0.00"_s); // 0 in the format when the form opens
            f->btn2Click();
        });
    }
    PricePlaces three(3);
    // Four places are stored on purpose, one more than is shown: 1.2345 must appear as 1.235, the
    // half rounded up.
    s.set.execute(u"update spzl set dj = 1.2345 where id = '20170501000000003'"_s);
    for (int mode : {1, 3, 4}) {
        TFrmSangPinZiLiaoXinXi form;
        prepare(form, mode, LuoSiId);
        runForm<TFrmSangPinZiLiaoXinXi>(form, [](TFrmSangPinZiLiaoXinXi *f) {
            QCOMPARE(f->edtSpmc->text(), u"螺丝"_s);
            QCOMPARE(f->edtXhgg->text(), u"M6"_s);
            QCOMPARE(f->edtDw->text(), u"个"_s);
            QCOMPARE(f->edtDj->text(), u"1.235"_s); // the stored price in the format of the places
            f->btn2Click();
        });
    }
    // Closing asks nothing, even in mode 4. Showing 1.2345 as 1.235 while loading does not count
    // as an edit.
    QVERIFY2(answers.messages.isEmpty(), qPrintable(answers.allText()));
}

void TestMasterFormKinds::barcode()
{
    Session s;
    QVERIFY(s.ok);
    s.set.execute(u"update spzl set txm = '6901234567892' where id = '20170501000000003'"_s);
    ScriptedAnswers answers;
    TFrmSangPinZiLiaoXinXi form;
    prepare(form, 2);
    QStringList sqls;
    // All four attempts to save happen in one open form, so each one starts from what the attempt
    // before has left in the fields.
    runForm<TFrmSangPinZiLiaoXinXi>(form, [&](TFrmSangPinZiLiaoXinXi *f) {
        // Two goods without bar code: both null, no clash.
        for (const QString &name : {u"无码一"_s, u"无码二"_s}) {
            f->edtSpmc->setText(name);
            f->edtTxm->setText(u"   "_s); // blanks are no bar code
            QTest::mouseClick(f->btn1, Qt::LeftButton);
        }
        // A bar code in use: a clear message, the form keeps the input.
        f->edtSpmc->setText(u"重复码"_s);
        f->edtTxm->setText(u"6901234567892"_s);
        QTest::mouseClick(f->btn1, Qt::LeftButton);
        QCOMPARE(f->edtTxm->text(), u"6901234567892"_s);
        // A bar code of its own: stored quoted, as typed.
        f->edtTxm->setText(u"A'1%_"_s);
        // The name is not typed again. It is still there from the refused save, and the query for
        // 重复码 below relies on that.
        sqls << f->SetSaveSql();
        QTest::mouseClick(f->btn1, Qt::LeftButton);
        f->btn2Click();
    });
    QCOMPARE(answers.texts(),
             (QStringList{u"保存成功！"_s, u"保存成功！"_s, u"数据库中已存在相同记录！"_s, u"保存成功！"_s}));
    // The apostrophe is doubled inside the quotes, while % and _ pass unchanged, so A'1%_ is
    // written as 'A''1%_' and read back as typed.
    QVERIFY(sqls.value(0).contains(u",'A''1%_',"_s));
    QCOMPARE(s.scalar(u"select count(*) from spzl where spmc in ('无码一', '无码二') and txm is null"_s).toInt(), 2);
    QCOMPARE(s.scalar(u"select txm from spzl where spmc = '重复码'"_s).toString(), u"A'1%_"_s);
    // Still one row: the refused save has left nothing behind.
    QCOMPARE(s.scalar(u"select count(*) from spzl where txm = '6901234567892'"_s).toInt(), 1);
}

void TestMasterFormKinds::goodsRequiredName()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    TFrmSangPinZiLiaoXinXi form;
    prepare(form, 2);
    runForm<TFrmSangPinZiLiaoXinXi>(form, [](TFrmSangPinZiLiaoXinXi *f) {
        f->edtXhgg->setText(u"M6"_s);
        // A single blank counts as no name. The refused save must keep the form open and put the
        // focus back on the field at fault.
        f->edtSpmc->setText(u" "_s);
        QTest::mouseClick(f->btn1, Qt::LeftButton);
        QVERIFY(f->isVisible());
        QCOMPARE(QApplication::focusWidget(), f->edtSpmc);
        // The model may be empty; only the name is required.
        f->edtSpmc->setText(u"垫片"_s);
        f->edtXhgg->clear();
        QTest::mouseClick(f->btn1, Qt::LeftButton);
        f->btn2Click();
    });
    QCOMPARE(answers.texts(), (QStringList{u"商品名称不能为空！"_s, u"保存成功！"_s}));
    QCOMPARE(s.scalar(u"select xhgg from spzl where spmc = '垫片'"_s).toString(), QString());
}

void TestMasterFormKinds::employeeAddAndChange()
{
    Session s;
    QVERIFY(s.ok);
    s.set.execute(u"insert into ygfl(lbbh, lbmc, flbh) values ('Y1', '销售部', null)"_s);
    ScriptedAnswers answers;
    TFrmYuanGonZiLiaoXinXi add;
    prepare(add, 2, {}, u"Y1"_s, u"(所有)\\销售部"_s);
    QStringList insert, follow;
    runForm<TFrmYuanGonZiLiaoXinXi>(add, [&](TFrmYuanGonZiLiaoXinXi *f) {
        f->chkAfterSaveAdd->setChecked(false);
        // Unlike the goods form, this one opens with the focus on edtJm and not on the required
        // name.
        QCOMPARE(QApplication::focusWidget(), f->edtJm);
        f->edtJm->setText(u"ls"_s);
        f->edtYgxm->setText(u"李四"_s);
        f->cbbXb->setCurrentText(u"女"_s);
        f->dtpCsrq->setDate(QDate(1990, 2, 3));
        f->dtpRqrq->setDate(QDate(2015, 11, 30));
        f->edtSfzh->setText(u"11010519900203002X"_s);
        f->edtSjhm->setText(u"13800000000"_s);
        f->edtDzyj->setText(u"li@si.cn"_s);
        f->edtBz->setText(u"新人"_s);
        insert = f->SetSaveSql();
        follow = f->SetCmdSql();
        insert.replaceInStrings(f->IDValue, u"<id>"_s);
        follow.replaceInStrings(f->IDValue, u"<id>"_s);
        QTest::mouseClick(f->btn1, Qt::LeftButton);
    });
    // Dates are written without leading zeros, so 3 February 1990 becomes '1990-2-3'.
    QCOMPARE(insert, QStringList{u"insert into ygzl(Id, ygxm, xb, csrq, rqrq, sfzh, sjhm, dzyj, bz, lbbh, jm) values "
                                 u"('<id>','李四','女','1990-2-3','2015-11-30','11010519900203002X','13800000000',"
                                 u"'li@si.cn','新人','Y1','ls')"_s});
    // Only the start and the end of this select are fixed here; the columns in between may change
    // without failing the test.
    QVERIFY(follow.value(0).startsWith(u"select YGXM,"_s));
    QVERIFY(follow.value(0).endsWith(u" from ygzl where id = '<id>'"_s));
    QCOMPARE(answers.texts(), QStringList{u"保存成功！"_s});
    const DataPacket row = s.set.query(u"select ygxm, xb, csrq, rqrq, sfzh, sjhm, dzyj, bz, lbbh, jm, kdl, mm, qx "
                                       u"from ygzl where id = '"_s +
                                       add.IDValue + u"'"_s);
    QCOMPARE(row.rowCount(), 1);
    QCOMPARE(row.value(0, u"ygxm").toString(), u"李四"_s);
    QCOMPARE(row.value(0, u"xb").toString(), u"女"_s);
    QCOMPARE(row.value(0, u"csrq").toDate(), QDate(1990, 2, 3));
    QCOMPARE(row.value(0, u"rqrq").toDate(), QDate(2015, 11, 30));
    QCOMPARE(row.value(0, u"sfzh").toString(), u"11010519900203002X"_s);
    QCOMPARE(row.value(0, u"lbbh").toString(), u"Y1"_s);
    QCOMPARE(row.value(0, u"jm").toString(), u"ls"_s);
    // The operator columns are never written here.
    QCOMPARE(row.value(0, u"kdl").toInt(), 0);
    QVERIFY(row.value(0, u"mm").isNull());
    QVERIFY(row.value(0, u"qx").isNull());
    QCOMPARE(s.takeNotifications().value(0).Par1.toString(), u"ygzl"_s);

    TFrmYuanGonZiLiaoXinXi change;
    prepare(change, 4, add.IDValue);
    QStringList update;
    runForm<TFrmYuanGonZiLiaoXinXi>(change, [&](TFrmYuanGonZiLiaoXinXi *f) {
        QCOMPARE(f->edtYgxm->text(), u"李四"_s);
        QCOMPARE(f->cbbXb->currentText(), u"女"_s);
        QCOMPARE(f->dtpCsrq->date(), QDate(1990, 2, 3));
        QCOMPARE(f->dtpRqrq->date(), QDate(2015, 11, 30));
        QCOMPARE(f->edtLbPath->text(), u"(所有)\\销售部"_s);
        f->cbbXb->setCurrentText(u"男"_s);
        f->dtpRqrq->setDate(QDate(2016, 1, 4));
        update = f->SetSaveSql();
        QTest::mouseClick(f->btn1, Qt::LeftButton);
    });
    // Only the sex and one date were changed, yet the update writes every column of the form
    // again. A field that loaded wrongly would therefore overwrite good data.
    QCOMPARE(update, QStringList{u"update ygzl set   ygxm = '李四', xb = '男', csrq = '1990-2-3', rqrq = '2016-1-4', "
                                 u"sfzh = '11010519900203002X', sjhm = '13800000000', dzyj = 'li@si.cn', bz = '新人', "
                                 u"lbbh = 'Y1', jm = 'ls' where id = '"_s +
                                 add.IDValue + u"'"_s});
    QCOMPARE(s.scalar(u"select rqrq from ygzl where id = '"_s + add.IDValue + u"'"_s).toDate(), QDate(2016, 1, 4));
    QCOMPARE(s.scalar(u"select xb from ygzl where id = '"_s + add.IDValue + u"'"_s).toString(), u"男"_s);
}

void TestMasterFormKinds::employeeDatesAndSex()
{
    Session s;
    QVERIFY(s.ok);
    // A value outside the two entries of the list, used by the viewing form in the second block.
    s.set.execute(u"update ygzl set xb = '未知' where id = '20170501000000005'"_s);
    ScriptedAnswers answers;
    {
        // A new employee: 男 and the designed dates; emptying after a save leaves the dates alone.
        TFrmYuanGonZiLiaoXinXi form;
        prepare(form, 2);
        runForm<TFrmYuanGonZiLiaoXinXi>(form, [](TFrmYuanGonZiLiaoXinXi *f) {
            QCOMPARE(f->cbbXb->count(), 2);
            QCOMPARE(f->cbbXb->itemText(0), u"男"_s);
            QCOMPARE(f->cbbXb->itemText(1), u"女"_s);
            QCOMPARE(f->cbbXb->currentText(), u"男"_s);
            // On a box that is not editable, setCurrentText selects an entry only if the text
            // matches one, so the other tests must use exactly 男 or 女.
            QVERIFY(!f->cbbXb->isEditable());
            QCOMPARE(f->dtpCsrq->date(), QDate(2010, 1, 7));
            QCOMPARE(f->dtpRqrq->date(), QDate(2010, 1, 7));
            // The command is built although the name is still empty: SetSaveSql does not check the
            // required fields, the save does.
            QVERIFY(f->SetSaveSql().value(0).contains(u",'男','2010-1-7','2010-1-7',"_s));
            f->chkAfterSaveAdd->setChecked(true);
            f->edtYgxm->setText(u"王五"_s);
            f->dtpCsrq->setDate(QDate(1985, 12, 25));
            QTest::mouseClick(f->btn1, Qt::LeftButton);
            QVERIFY(f->isVisible());
            QVERIFY(f->edtYgxm->text().isEmpty());
            // The birth date stays at the value just saved, so it is carried over to the next new
            // employee; only the texts are emptied.
            QCOMPARE(f->dtpCsrq->date(), QDate(1985, 12, 25));
            QCOMPARE(f->dtpRqrq->date(), QDate(2010, 1, 7));
            f->btn2Click();
        });
    }
    QCOMPARE(s.scalar(u"select csrq from ygzl where ygxm = '王五'"_s).toDate(), QDate(1985, 12, 25));
    {
        // A stored sex not in the list shows 男; a record without dates keeps the designed ones.
        TFrmYuanGonZiLiaoXinXi form;
        prepare(form, 1, ZhangSanId);
        runForm<TFrmYuanGonZiLiaoXinXi>(form, [](TFrmYuanGonZiLiaoXinXi *f) {
            QCOMPARE(f->edtYgxm->text(), u"张三"_s);
            QCOMPARE(f->cbbXb->currentText(), u"男"_s);
            QVERIFY(!f->cbbXb->isEnabled()); // viewing
            QVERIFY(f->dtpCsrq->isReadOnly());
            QVERIFY(f->dtpRqrq->isReadOnly());
            QCOMPARE(f->dtpCsrq->date(), QDate(2010, 1, 7));
            f->btn2Click();
        });
    }
    // One message for both forms: neither closing after the save nor closing the view asks a
    // question.
    QCOMPARE(answers.texts(), QStringList{u"保存成功！"_s});
}

void TestMasterFormKinds::employeeRequiredName()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    TFrmYuanGonZiLiaoXinXi form;
    prepare(form, 4, ZhangSanId);
    // The lambda ends with an unsaved name in the open form and without btn2Click. The third
    // message expected below is the question asked when the form is then closed.
    runForm<TFrmYuanGonZiLiaoXinXi>(form, [](TFrmYuanGonZiLiaoXinXi *f) {
        f->edtYgxm->clear();
        QTest::mouseClick(f->btn1, Qt::LeftButton);
        QVERIFY(f->isVisible());
        // A name in use.
        f->edtYgxm->setText(u"默认员工"_s);
        QTest::mouseClick(f->btn1, Qt::LeftButton);
        QVERIFY(f->isVisible());
    });
    QCOMPARE(answers.texts(), (QStringList{u"员工姓名不能为空！"_s, u"数据库中已存在相同记录！"_s,
                                           u"当前资料尚未保存，确定放弃修改吗？"_s}));
    // Neither of the two refused saves has touched the row.
    QCOMPARE(s.scalar(u"select ygxm from ygzl where id = '20170501000000005'"_s).toString(), u"张三"_s);
}

void TestMasterFormKinds::renameLoggedInOperator()
{
    Session s;
    QVERIFY(s.ok);
    // The note must exist before the rename, since the test checks that its jsr column changes
    // along with the name.
    s.set.addNote(u"20170509000000001"_s, u"No-0001"_s);
    const QString operatorId = CurUser.ID;
    QVERIFY(!operatorId.isEmpty());
    QCOMPARE(CurUser.Name, u"默认员工"_s);
    ScriptedAnswers answers;
    {
        // Renaming another employee leaves the operator alone.
        TFrmYuanGonZiLiaoXinXi form;
        prepare(form, 4, ZhangSanId);
        runForm<TFrmYuanGonZiLiaoXinXi>(form, [](TFrmYuanGonZiLiaoXinXi *f) {
            f->edtYgxm->setText(u"张三丰"_s);
            QTest::mouseClick(f->btn1, Qt::LeftButton);
        });
        QCOMPARE(CurUser.Name, u"默认员工"_s);
    }
    {
        TFrmYuanGonZiLiaoXinXi form;
        prepare(form, 4, operatorId);
        runForm<TFrmYuanGonZiLiaoXinXi>(form, [](TFrmYuanGonZiLiaoXinXi *f) {
            QCOMPARE(f->edtYgxm->text(), u"默认员工"_s);
            f->edtYgxm->setText(u"老板"_s);
            QTest::mouseClick(f->btn1, Qt::LeftButton);
        });
    }
    QCOMPARE(answers.texts(), (QStringList{u"保存成功！"_s, u"保存成功！"_s}));
    // Saving the operator's own record must also update the CurUser in memory, not just the table.
    QCOMPARE(CurUser.Name, u"老板"_s);
    QCOMPARE(s.scalar(u"select ygxm from ygzl where id = '"_s + operatorId + u"'"_s).toString(), u"老板"_s);
    // The operator columns are untouched and the notes follow the rename.
    QCOMPARE(s.scalar(u"select kdl from ygzl where id = '"_s + operatorId + u"'"_s).toInt(), 1);
    QCOMPARE(s.scalar(u"select jsr from shdzb where lsh = '20170509000000001'"_s).toString(), u"老板"_s);
    // The gateway still knows the operator: the next batch and the next save go through.
    QList<DataPacket> data;
    QVERIFY(s.dm->dmGetSj1({u"select count(*) from ygzl"_s}, 2, data));
    TFrmWangLaiDanWeiXinXi partner;
    // A form of another kind is used, so the check covers ordinary saves after the rename and not
    // just those of employees.
    prepare(partner, 2);
    runForm<TFrmWangLaiDanWeiXinXi>(partner, [](TFrmWangLaiDanWeiXinXi *f) {
        f->chkAfterSaveAdd->setChecked(false);
        f->edtDwmc->setText(u"改名之后"_s);
        QTest::mouseClick(f->btn1, Qt::LeftButton);
    });
    // The answers pile up over the whole test, so only the last one belongs to this save.
    QCOMPARE(answers.texts().last(), u"保存成功！"_s);
    QCOMPARE(s.scalar(u"select count(*) from wldwzl where dwmc = '改名之后'"_s).toInt(), 1);
}

void TestMasterFormKinds::pasteCutToLimits()
{
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    const QString huge = longText(5000);
    // One limit per edit, in the order of goodsEdits: the unit takes 10 characters, the others 50.
    const QList<int> goodsLimits{50, 50, 50, 50, 10, 50};
    // In the order of employeeEdits: 16 for the name, 18 for edtSfzh, 11 for edtSjhm, 30 for
    // edtDzyj, and 50 for the first and last.
    const QList<int> employeeLimits{50, 16, 18, 11, 30, 50};
    TFrmSangPinZiLiaoXinXi goods;
    prepare(goods, 2);
    runForm<TFrmSangPinZiLiaoXinXi>(goods, [&](TFrmSangPinZiLiaoXinXi *f) {
        f->chkAfterSaveAdd->setChecked(false);
        const QList<QLineEdit *> edits = goodsEdits(f);
        for (int i = 0; i < edits.size(); ++i) {
            paste(edits.at(i), huge);
            // Comparing with the left part of the text proves that the paste is cut at the end and
            // not refused as a whole.
            QVERIFY2(edits.at(i)->text() == huge.left(goodsLimits.at(i)), qPrintable(edits.at(i)->objectName()));
        }
        // A price pasted from anywhere is still a price.
        paste(f->edtDj, huge);
        QTest::mouseClick(f->btn1, Qt::LeftButton);
    });
    TFrmYuanGonZiLiaoXinXi employee;
    prepare(employee, 2);
    runForm<TFrmYuanGonZiLiaoXinXi>(employee, [&](TFrmYuanGonZiLiaoXinXi *f) {
        f->chkAfterSaveAdd->setChecked(false);
        const QList<QLineEdit *> edits = employeeEdits(f);
        for (int i = 0; i < edits.size(); ++i) {
            paste(edits.at(i), huge);
            QVERIFY2(edits.at(i)->text() == huge.left(employeeLimits.at(i)), qPrintable(edits.at(i)->objectName()));
        }
        QTest::mouseClick(f->btn1, Qt::LeftButton);
    });
    // The longest records fit their columns whole.
    QCOMPARE(answers.texts(), (QStringList{u"保存成功！"_s, u"保存成功！"_s}));
    const DataPacket g =
        s.set.query(u"select jm, txm, spmc, xhgg, dw, bz, dj from spzl where id = '"_s + goods.IDValue + u"'"_s);
    QCOMPARE(g.rowCount(), 1);
    // The select lists its columns in the order of goodsEdits with dj last. The six limits end the
    // loop before dj, which is checked by itself below.
    for (int c = 0; c < goodsLimits.size(); ++c)
        QCOMPARE(g.value(0, c).toString(), huge.left(goodsLimits.at(c)));
    QCOMPARE(g.value(0, u"dj").value<FixedDecimal>(), FixedDecimal());
    const DataPacket e =
        s.set.query(u"select jm, ygxm, sfzh, sjhm, dzyj, bz from ygzl where id = '"_s + employee.IDValue + u"'"_s);
    QCOMPARE(e.rowCount(), 1);
    for (int c = 0; c < employeeLimits.size(); ++c)
        QCOMPARE(e.value(0, c).toString(), huge.left(employeeLimits.at(c)));
}

void TestMasterFormKinds::noCommandOutsideAddAndChange_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");
    // Kind 0 is the partner form, 1 the goods form and 2 the employee form; with three modes each
    // this makes nine rows.
    for (int kind = 0; kind < 3; ++kind)
        for (int mode : {0, 1, 7})
            QTest::addRow("kind %d, mode %d", kind, mode) << kind << mode;
}

void TestMasterFormKinds::noCommandOutsideAddAndChange()
{
    QFETCH(int, kind);
    QFETCH(int, mode);
    Session s;
    QVERIFY(s.ok);
    ScriptedAnswers answers;
    std::unique_ptr<TFrmJiBenZiLiaoXinXiBase> form;
    if (kind == 0)
        form = std::make_unique<TFrmWangLaiDanWeiXinXi>();
    else if (kind == 1)
        form = std::make_unique<TFrmSangPinZiLiaoXinXi>();
    else
        form = std::make_unique<TFrmYuanGonZiLiaoXinXi>();
    // The form is never opened here. Mode and id are set by hand in place of prepare and runForm,
    // so the command is tested without any window.
    form->ChuShiZhi();
    form->DanJuXianShiFangShi = TXianShiFangShi(mode);
    form->IDValue = u"x"_s;
    QVERIFY(form->SetSaveSql().isEmpty());
    // A refused call must leave the id as it was and not replace it with a new one.
    QCOMPARE(form->IDValue, u"x"_s);
    QCOMPARE(answers.texts(), QStringList{u"传入参数错误，无法获得sql！"_s});
    // Saving gets no command either, and writes nothing.
    answers.clear();
    QVERIFY(!form->SaveToDb());
    QCOMPARE(answers.texts(), QStringList{u"传入参数错误，无法获得sql！"_s});
    QVERIFY(s.takeNotifications().isEmpty());
}

void TestMasterFormKinds::screenshots()
{
    Session s;
    QVERIFY(s.ok);
    s.set.execute({u"insert into spfl(lbbh, lbmc, flbh) values ('S1', '五金', null)"_s,
                   u"update spzl set lbbh = 'S1', txm = '6901234567892', jm = 'ls', bz = '常用' "
                   u"where id = '20170501000000003'"_s,
                   u"update ygzl set sfzh = '110105199001010011', sjhm = '13800000000', csrq = '1990-1-1' "
                   u"where id = '20170501000000005'"_s});
    ScriptedAnswers answers;
    // Shared by the three forms. A failed check in here returns only from this lambda; Qt Test
    // still marks the test as failed, but the form goes on to btn2Click.
    auto check = [](TFrmJiBenZiLiaoXinXiBase *f, const QString &file) {
        QDialog *d = f->hostDialog();
        // Equal limits mean that the user cannot resize the dialog, so whatever does not fit would
        // stay hidden.
        QCOMPARE(d->minimumSize(), d->maximumSize());
        for (QWidget *w : f->findChildren<QWidget *>()) {
            // Only visible widgets beside edtLbPath are measured. The inner parts of combo boxes
            // and date edits have other parents and are skipped.
            if (!w->isVisible() || w->parentWidget() != f->edtLbPath->parentWidget())
                continue;
            QVERIFY2(f->rect().contains(QRect(w->mapTo(f, QPoint(0, 0)), w->size())), qPrintable(w->objectName()));
            // A label narrower than its size hint would show its text cut off.
            if (auto *l = qobject_cast<QLabel *>(w))
                QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
        }
        QVERIFY(d->grab().save(ScreenshotPath(file)));
    };
    TFrmSangPinZiLiaoXinXi goods;
    prepare(goods, 4, LuoSiId);
    runForm<TFrmSangPinZiLiaoXinXi>(goods, [&](TFrmSangPinZiLiaoXinXi *f) {
        // The model is marked red as well, although goodsRequiredName saves goods without one, so
        // red alone does not mean that a save is refused.
        QCOMPARE(redLabels(f), (QStringList{u"商品名称"_s, u"型号规格"_s}));
        QCOMPARE(f->edtLbPath->text(), u"(所有)\\五金"_s);
        check(f, u"form_sp.png"_s);
        f->btn2Click();
    });
    TFrmYuanGonZiLiaoXinXi employee;
    prepare(employee, 2);
    runForm<TFrmYuanGonZiLiaoXinXi>(employee, [&](TFrmYuanGonZiLiaoXinXi *f) {
        QCOMPARE(redLabels(f), QStringList{u"员工姓名"_s});
        check(f, u"form_yg_add.png"_s);
        f->btn2Click();
    });
    TFrmYuanGonZiLiaoXinXi view;
    prepare(view, 1, ZhangSanId);
    runForm<TFrmYuanGonZiLiaoXinXi>(view, [&](TFrmYuanGonZiLiaoXinXi *f) {
        check(f, u"form_yg_view.png"_s);
        f->btn2Click();
    });
    // Any message would mean that opening or closing an untouched form had asked or complained.
    QVERIFY2(answers.messages.isEmpty(), qPrintable(answers.allText()));
}

// Provides the main function with a QApplication, which widgets need. The moc file is included
// below it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestMasterFormKinds)
#include "tst_masterform_kinds.moc"
