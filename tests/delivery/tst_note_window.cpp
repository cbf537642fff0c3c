// The delivery-note entry window on a real account set: the four modes, the number preview, saving (the
// exact line statement, save and continue, audit after save), the refusals and their messages, registering
// missing master data, barcodes, automatic prices, row commands and the keys.

#include "delivery/tfrmsonhuodanxinxi.h"

#include "common/utils.h"
#include "delivery/shishitishi.h"
#include "gateway/session.h"
#include "gateway/tdm1.h"
#include "frame/windowhost.h"
#include "modaldriver.h"
#include "testfixtures.h"
#include "testmainwindow.h"
#include "masterdata/tfrmsangpinziliaoguanli.h"
#include "print/tfrmdanjumubanxuanze.h"
#include "masterdata/tfrmwanglaidanweiguanli.h"
#include "masterdata/tfrmyuangonziliaoguanli.h"
#include "widgets/datagrid.h"
#include "widgets/tfrmcolinfoset.h"
#include "widgets/tmystringgrid2.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using Window = std::unique_ptr<TFrmSonHuoDanXinXi>;

void setCell(TFrmSonHuoDanXinXi *w, int row, const QString &caption, const QString &text)
{
    const int col = w->StrGrd1->columnOfCaption(caption);
    QVERIFY2(col > 0, qPrintable(caption));
    while (w->StrGrd1->RowCount() <= row)
        w->StrGrd1->AppendRows(1);
    w->StrGrd1->SetCells(col, row, text);
}

QString cell(TFrmSonHuoDanXinXi *w, int row, const QString &caption)
{
    return w->StrGrd1->GetCellValue(caption, row);
}

// A line as the operator leaves it: typed, then recalculated when the row is left.
void typeLine(TFrmSonHuoDanXinXi *w, int row, const QString &spmc, const QString &xhgg, const QString &dw,
              const QString &dj, const QString &sl)
{
    setCell(w, row, u"商品名称"_s, spmc);
    setCell(w, row, u"型号规格"_s, xhgg);
    setCell(w, row, u"单位"_s, dw);
    setCell(w, row, u"单价"_s, dj);
    setCell(w, row, u"数量"_s, sl);
    w->ReCalc(row);
}

FixedDecimal dec(const QVariant &v)
{
    return v.value<FixedDecimal>();
}

// In a master-data list opened as a picker: waits for its first page, makes the record whose `field` is
// `value` current and presses 选择.
void pick(TFrmJiBenZiLiaoGuanLiBase *list, const QString &field, const QString &value)
{
    QVERIFY(QTest::qWaitFor([&] { return list->isOpened(); }, 5000));
    QVERIFY(list->btn10->isVisible());
    for (int r = 0; r < list->DbGrdEh1->rowCount(); ++r) {
        list->DbGrdEh1->setCurrentRow(r);
        if (list->currentValue(field).toString() == value) {
            QTest::mouseClick(list->btn10, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(u"no record "_s + value));
}

} // namespace

class TstNoteWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addModeShowsTheNumberPreview();
    void exampleLineStatementAndSave();
    void saveAndContinue();
    void saveAndAudit();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void refusedSaves_data();
    void refusedSaves();
    void amountsBeyondTheRange_data();
    void amountsBeyondTheRange();
    void errorTextMapping_data();
    void errorTextMapping();
    void registersMissingMasterData();
    void typedPlaceholdersStoredAsTyped_data();
    void typedPlaceholdersStoredAsTyped();
    void goodsRegisteredOncePerLine();
    void registrationRefusedThenSaveRefused_data();
    void registrationRefusedThenSaveRefused();
    void registrationWithoutAKeyRefusesTheSave_data();
    void registrationWithoutAKeyRefusesTheSave();
    void registrationOffLeavesItToTheDatabase();
    void goodsCheckOverManyLines();
    void viewMode();
    void manyLinesGrowTheGrid();
    void copyMode();
    void modifyMode();
    void modifyRefusedOnAuditedNote();
    void consigneeFlag();
    void invalidModeAndMissingNote_data();
    void invalidModeAndMissingNote();
    void barcodes();
    void typedGoodsName();
    void typedChineseKeepsItsFirstCharacter_data();
    void typedChineseKeepsItsFirstCharacter();
    void automaticPrices_data();
    void automaticPrices();
    void rowCommands();
    void keys();
    void keyboardOnlyNote_data();
    void keyboardOnlyNote();
    void unsavedNoteAsksBeforeClosing_data();
    void unsavedNoteAsksBeforeClosing();
    void savedNoteClosesWithoutAsking();
    void overLongTextsCutToTheirColumns();
    void amountBoxes();
    void rememberedChoices();
    void pickers();
    void openingFunction();
    void printButton();
    void lineColumns();
    void settingsChangeDecimals();
    void suggestions();

private:
    Window open(int mode, const QString &lsh = {});
    void fillHeader(TFrmSonHuoDanXinXi *w, const QString &customer = u"客户甲"_s);

    std::unique_ptr<TestAccountSet> set;
    std::unique_ptr<TDm1> dm;
    std::unique_ptr<ScriptedAnswers> boxes;
};

void TstNoteWindow::init()
{
    set = std::make_unique<TestAccountSet>();
    QVERIFY2(set->isValid(), qPrintable(set->error()));
    set->addMasterData();
    boxes = std::make_unique<ScriptedAnswers>();
    dm = std::make_unique<TDm1>();
    QVERIFY(loginDefaultOperator(*dm, *set));
    CurXtszInfo.ZiDonJiXinDanWei = true;
    CurXtszInfo.ZiDonJiXinSangPin = true;
    CurXtszInfo.ZiDonJiXinYuanGon = true;
    CurXtszInfo.QiYonShiShiTiShi = false;
}

void TstNoteWindow::cleanup()
{
    dm.reset();
    boxes.reset();
    set.reset();
}

Window TstNoteWindow::open(int mode, const QString &lsh)
{
    Window w = std::make_unique<TFrmSonHuoDanXinXi>();
    w->DanJuXianShiFangShi = TXianShiFangShi(mode);
    w->fLSH = lsh;
    w->ChuShiZhi();
    w->show();
    // The first timer tick loads the note and asks for the number.
    if (!QTest::qWaitFor([&] { return !w->Timer1->isActive(); }, 5000))
        return nullptr;
    QCoreApplication::processEvents();
    return w;
}

void TstNoteWindow::fillHeader(TFrmSonHuoDanXinXi *w, const QString &customer)
{
    w->EdtWangLaiDanWei->setText(customer);
    w->dtpYeWuRiQi->setDate(QDate(2026, 12, 30));
}

void TstNoteWindow::addModeShowsTheNumberPreview()
{
    Window w = open(2);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"送货单信息 @ 添加"_s);
    QCOMPARE(w->lbl1->text(), u"送货单信息 @ 添加"_s);
    const QString preview = w->EdtDjbh->text();
    QVERIFY2(QRegularExpression(u"^No-\\d{6}0001$"_s).match(preview).hasMatch(), qPrintable(preview));
    QVERIFY(w->EdtDjbh->isReadOnly());
    QCOMPARE(w->EdtJinSouRen->text(), u"默认员工"_s);
    QCOMPARE(w->dtpYeWuRiQi->date(), QDate::currentDate());
    QCOMPARE(w->CbbZiDonDanJia->currentText(), u"预设单价"_s);
    QCOMPARE(w->StrGrd1->RowCount(), 8); // the title row and 7 data rows
    QStringList titles;
    for (int c = 1; c < w->StrGrd1->ColCount(); ++c)
        titles << w->StrGrd1->Cells(c, 0);
    QCOMPARE(titles,
             (QStringList{u"商品名称"_s, u"型号规格"_s, u"单位"_s, u"单价"_s, u"数量"_s, u"金额"_s, u"备注"_s}));
    for (QLineEdit *e : {w->EdtYuSuFeiYon, w->EdtDanJuJinE, w->EdtYouHuiJinE, w->EdtYinSouJinE, w->EdtYiSouJinE})
        QCOMPARE(e->text(), u"0"_s);
    QVERIFY(w->btn1->isVisibleTo(w.get()));
    QVERIFY(w->chkAfterSaveAdd->isVisibleTo(w.get()));
    QVERIFY(w->RBtnDhkck->isChecked() == false && w->RBtnBqck->isChecked()); // shown on its own, not in a dialog
    QVERIFY(boxes->messages.isEmpty());
    w->grab().save(ScreenshotPath(u"note_add_empty.png"_s));
}

void TstNoteWindow::exampleLineStatementAndSave()
{
    Window w = open(2);
    QVERIFY(w);
    fillHeader(w.get());
    w->chkAfterSaveAdd->setChecked(false);
    typeLine(w.get(), 1, u"螺丝"_s, u"M6"_s, u"盒"_s, u"3.5"_s, u"10"_s);
    QCOMPARE(cell(w.get(), 1, u"金额"_s), u"35.00"_s);
    QCOMPARE(w->EdtDanJuJinE->text(), u"35.00"_s);
    const QStringList batch = w->SetSaveSql();
    QCOMPARE(batch.size(), 2);
    QCOMPARE(batch[1], u"insert into Shdcb(lsh, xh, SPMC,XHGG,DW,DJ,SL,JE,BZ) values ('||L|S|H||',1,'螺丝','M6','盒',"
                       "3.50,10.00,35.00,'')"_s);
    QVERIFY(batch[0].startsWith(u"insert into Shdzb(lsh, djbh, ddh, wldw, "_s));
    QVERIFY(batch[0].contains(u"'2026-12-30',current_timestamp,'默认员工','',0,0,1)"_s));
    QCOMPARE(w->SetCmdSql().value(0), w->Zbzd.GetSql() + u" from Shdzbst where lsh = '||L|S|H||'"_s);

    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(boxes->texts(), QStringList{u"保存成功！"_s});
    QVERIFY(QTest::qWaitFor([&] { return !w->isVisible(); }, 3000)); // closes
    QVERIFY(QRegularExpression(u"^\\d{17}$"_s).match(w->fLSH).hasMatch());
    const DataPacket head = set->query(u"select djbh, wldw, jsr, djje, bdys, ywrq, lry, ysh, yx from shdzbst"_s);
    QCOMPARE(head.rowCount(), 1);
    QVERIFY(head.value(0, 0).toString().startsWith(u"No-"_s));
    QCOMPARE(head.value(0, 1).toString(), u"客户甲"_s);
    QCOMPARE(head.value(0, 2).toString(), u"默认员工"_s);
    QCOMPARE(dec(head.value(0, 3)).toString(2), u"35.00"_s);
    QCOMPARE(dec(head.value(0, 4)).toString(2), u"35.00"_s);
    QCOMPARE(head.value(0, 5).toDate(), QDate(2026, 12, 30));
    QCOMPARE(head.value(0, 6).toString(), u"默认员工"_s);
    QCOMPARE(head.value(0, 7).toInt(), 0);
    QCOMPARE(head.value(0, 8).toInt(), 1);
    const DataPacket lines = set->query(u"select lsh, xh, spmc, dw, dj, sl, je from shdcb"_s);
    QCOMPARE(lines.rowCount(), 1);
    QCOMPARE(lines.value(0, 0).toString(), w->fLSH);
    QCOMPARE(lines.value(0, 1).toInt(), 1);
    QCOMPARE(dec(lines.value(0, 6)).toString(2), u"35.00"_s);
}

void TstNoteWindow::saveAndContinue()
{
    Window w = open(2);
    QVERIFY(w);
    fillHeader(w.get());
    w->chkAfterSaveAdd->setChecked(true);
    // Rows 2 and 4 hold goods, row 3 only a price: it is cleared and does not use up a line number.
    typeLine(w.get(), 2, u"螺丝"_s, u"M6"_s, u"个"_s, u"3.333"_s, u"3"_s);
    setCell(w.get(), 3, u"单价"_s, u"7"_s);
    w->ReCalc(3);
    QCOMPARE(cell(w.get(), 3, u"单价"_s), QString());
    typeLine(w.get(), 4, u"螺母"_s, u"M6"_s, u"个"_s, u"0.8"_s, u"5"_s);
    QCOMPARE(cell(w.get(), 2, u"金额"_s), u"9.99"_s);
    QCOMPARE(w->EdtDanJuJinE->text(), u"13.99"_s);
    w->EdtYouHuiJinE->setText(u"20"_s);
    w->ReCalc(1);
    QCOMPARE(w->EdtYinSouJinE->text(), u"-6.01"_s); // a discount above the total is allowed
    w->EdtYuSuFeiYon->setText(u"100"_s);
    w->ReCalc(1);
    QCOMPARE(w->EdtYinSouJinE->text(), u"-6.01"_s); // freight stays outside
    const QString first = w->EdtDjbh->text();

    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(boxes->texts(), QStringList{u"保存成功！"_s});
    QCoreApplication::processEvents();
    QVERIFY(w->isVisible());
    QVERIFY(w->EdtWangLaiDanWei->text().isEmpty());
    QCOMPARE(w->EdtJinSouRen->text(), u"默认员工"_s);
    QCOMPARE(cell(w.get(), 2, u"商品名称"_s), QString());
    QVERIFY(w->EdtDjbh->text() != first);
    QVERIFY(w->EdtDjbh->text().endsWith(u"0002"_s));

    const DataPacket lines = set->query(u"select xh, spmc, dj, sl, je from shdcb order by xh"_s);
    QCOMPARE(lines.rowCount(), 2);
    QCOMPARE(lines.value(0, 0).toInt(), 1);
    QCOMPARE(lines.value(0, 1).toString(), u"螺丝"_s);
    QCOMPARE(dec(lines.value(0, 2)).toString(2), u"3.33"_s);
    QCOMPARE(dec(lines.value(0, 4)).toString(2), u"9.99"_s);
    QCOMPARE(lines.value(1, 0).toInt(), 2);
    QCOMPARE(lines.value(1, 1).toString(), u"螺母"_s);
    const DataPacket head = set->query(u"select djbh, djje, yhje, bdys, yf from shdzbst"_s);
    QCOMPARE(head.value(0, 0).toString(), first); // the preview was the number given
    QCOMPARE(dec(head.value(0, 1)).toString(2), u"13.99"_s);
    QCOMPARE(dec(head.value(0, 3)).toString(2), u"-6.01"_s);
    QCOMPARE(dec(head.value(0, 4)).toString(2), u"100.00"_s);
}

void TstNoteWindow::saveAndAudit()
{
    Window w = open(2);
    QVERIFY(w);
    fillHeader(w.get());
    w->chkAfterSaveAdd->setChecked(false);
    typeLine(w.get(), 1, u"螺丝"_s, u"M6"_s, u"个"_s, u"1.5"_s, u"2"_s);
    QTest::mouseClick(w->btn3, Qt::LeftButton);
    QCOMPARE(boxes->texts(), QStringList{u"保存成功！"_s});
    const DataPacket head = set->query(u"select ysh, shr from shdzb"_s);
    QCOMPARE(head.value(0, 0).toInt(), 1);
    QCOMPARE(head.value(0, 1).toString(), u"默认员工"_s);

    // Without the audit permission the note stays saved and unaudited, and the operator is told why.
    boxes->clear();
    Window w2 = open(2);
    QVERIFY(w2);
    fillHeader(w2.get());
    w2->chkAfterSaveAdd->setChecked(false);
    typeLine(w2.get(), 1, u"螺丝"_s, u"M6"_s, u"个"_s, u"1.5"_s, u"2"_s);
    CurUser.QuanXian[10] = u'0'; // position 11: 送货单审核
    QTest::mouseClick(w2->btn3, Qt::LeftButton);
    QCOMPARE(boxes->texts(),
             (QStringList{u"保存成功！"_s, u"单据已保存成功，但审核时失败！如需审核请到单据管理窗口找到本单据进行审核。"
                                           "错误：当前用户没有“送货单审核”权限！"_s}));
    QCOMPARE(set->scalar(u"select ysh from shdzb where lsh = "_s + QuotedStr(w2->fLSH)).toInt(), 0);
}

void TstNoteWindow::checksBeforeSaving_data()
{
    QTest::addColumn<QString>("djbh");
    QTest::addColumn<QString>("jsr");
    QTest::addColumn<QString>("wldw");
    QTest::addColumn<bool>("logistics");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("message");
    QTest::newRow("number") << u"  "_s << u"默认员工"_s << u"客户甲"_s << false << u"1"_s << u"单据编号不能为空！"_s;
    QTest::newRow("handler") << u"X1"_s << u" "_s << u"客户甲"_s << false << u"1"_s << u"经手人不能为空！"_s;
    QTest::newRow("customer") << u"X1"_s << u"默认员工"_s << u""_s << false << u"1"_s << u"客户名称不能为空！"_s;
    QTest::newRow("carrier") << u"X1"_s << u"默认员工"_s << u"客户甲"_s << true << u"1"_s
                             << u"使用物流信息为勾选状态，则承运单位一栏不能为空！"_s;
    QTest::newRow("zero quantity") << u"X1"_s << u"默认员工"_s << u"客户甲"_s << false << u"0"_s
                                   << u"第1行商品数量不能为0!"_s;
    QTest::newRow("no lines") << u"X1"_s << u"默认员工"_s << u"客户甲"_s << false << QString()
                              << u"至少有一个商品条目！"_s;
}

void TstNoteWindow::checksBeforeSaving()
{
    QFETCH(QString, djbh);
    QFETCH(QString, jsr);
    QFETCH(QString, wldw);
    QFETCH(bool, logistics);
    QFETCH(QString, quantity);
    Window w = open(2);
    QVERIFY(w);
    w->EdtDjbh->setReadOnly(false);
    w->EdtDjbh->setText(djbh);
    w->EdtJinSouRen->setText(jsr);
    w->EdtWangLaiDanWei->setText(wldw);
    w->ChkWuLiuXinXi->setChecked(logistics);
    if (!quantity.isNull())
        typeLine(w.get(), 1, u"螺丝"_s, u"M6"_s, u"个"_s, u"1"_s, quantity);
    QVERIFY(!w->BeforeSaveCheck());
    QFETCH(QString, message);
    QCOMPARE(boxes->texts().value(0), message);
    QCOMPARE(set->scalar(u"select count(*) from shdzb"_s).toInt(), 0);
}

void TstNoteWindow::refusedSaves_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown handler") << u"jsr"_s << u"经手人不存在！"_s;
    QTest::newRow("unknown customer") << u"wldw"_s
                                      << u"往来单位不存在！请检查客户名称或者承运单位是否在往来单位资料中存在！"_s;
    QTest::newRow("unknown carrier") << u"cydw"_s
                                     << u"往来单位不存在！请检查客户名称或者承运单位是否在往来单位资料中存在！"_s;
    QTest::newRow("duplicate number") << u"djbh"_s << u"单据编号重复！"_s;
}

void TstNoteWindow::refusedSaves()
{
    QFETCH(QString, what);
    // With registration off, names missing from the master data reach the database, which refuses them.
    CurXtszInfo.ZiDonJiXinDanWei = false;
    CurXtszInfo.ZiDonJiXinYuanGon = false;
    set->addNote(u"20170509000000001"_s, u"SH-A"_s);
    set->addNote(u"20170509000000002"_s, u"SH-B"_s);
    Window w = open(4, u"20170509000000002"_s);
    QVERIFY(w);
    if (what == u"jsr"_s)
        w->EdtJinSouRen->setText(u"无名氏"_s);
    else if (what == u"wldw"_s)
        w->EdtWangLaiDanWei->setText(u"不存在的客户"_s);
    else if (what == u"cydw"_s) {
        w->ChkWuLiuXinXi->setChecked(true);
        w->EdtCenYunDanWei->setText(u"不存在的承运"_s);
    } else
        w->EdtDjbh->setText(u"SH- A"_s); // spaces go: the number of the other note
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QFETCH(QString, message);
    QCOMPARE(boxes->texts(), QStringList{message});
    QVERIFY(w->isVisible()); // stays open, nothing saved
    QCOMPARE(set->scalar(u"select djbh from shdzb where lsh = '20170509000000002'"_s).toString(), u"SH-B"_s);
    QCOMPARE(set->scalar(u"select count(*) from wldwzl"_s).toInt(), 2);
}

// Amounts the fixed-point type cannot hold are refused before anything is written: a line's product, the sum
// of lines each within the range, a receivable past it; in a new note and in a changed one.
void TstNoteWindow::amountsBeyondTheRange_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("prices");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shownAmount");
    QTest::addColumn<QString>("shownTotal");
    // The product is shown as it is, not as the capped 922337203685477.58 that used to pass the check.
    QTest::newRow("line amount") << 2 << QStringList{u"999999999999"_s} << u"999999"_s << u"0"_s
                                 << u"第1行金额超出范围！"_s << u"999998999999000001.00"_s << u"超出范围"_s;
    QTest::newRow("total") << 2 << QStringList{u"900000000000"_s, u"900000000000"_s} << u"1000"_s << u"0"_s
                           << u"金额超出范围！"_s << u"900000000000000.00"_s << u"超出范围"_s;
    QTest::newRow("receivable") << 2 << QStringList{u"900000000000"_s} << u"1000"_s << u"-100000000000000"_s
                                << u"金额超出范围！"_s << u"900000000000000.00"_s << u"900000000000000.00"_s;
    QTest::newRow("line amount, modifying") << 4 << QStringList{u"999999999999"_s} << u"999999"_s << u"0"_s
                                            << u"第1行金额超出范围！"_s << u"999998999999000001.00"_s << u"超出范围"_s;
}

void TstNoteWindow::amountsBeyondTheRange()
{
    QFETCH(int, mode);
    QFETCH(QStringList, prices);
    QFETCH(QString, quantity);
    QFETCH(QString, discount);
    set->addNote(u"20170509000000001"_s, u"SH-A"_s);
    const QString amounts = u"select djje, yhje, bdys from shdzbst"_s;
    const DataPacket headBefore = set->query(amounts);
    const int goodsBefore = set->scalar(u"select count(*) from spzl"_s).toInt();
    Window w = open(mode, mode == 4 ? u"20170509000000001"_s : QString());
    QVERIFY(w);
    fillHeader(w.get());
    w->chkAfterSaveAdd->setChecked(false);
    for (int i = 0; i < prices.size(); ++i)
        typeLine(w.get(), i + 1, u"新品"_s + QString::number(i), u"X"_s, u"个"_s, prices[i], quantity);
    w->EdtYouHuiJinE->setText(discount);
    w->ReCalc(1);
    QTEST(cell(w.get(), 1, u"金额"_s), "shownAmount");
    QTEST(w->EdtDanJuJinE->text(), "shownTotal");
    QCOMPARE(w->EdtYinSouJinE->text(), u"超出范围"_s);

    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QFETCH(QString, message);
    QCOMPARE(boxes->texts(), QStringList{message});
    QVERIFY(w->isVisible()); // the window keeps what was typed
    QCOMPARE(set->scalar(u"select count(*) from shdzb"_s).toInt(), 1);
    QCOMPARE(set->scalar(u"select count(*) from spzl"_s).toInt(), goodsBefore); // nothing registered either
    QCOMPARE(set->scalar(u"select count(*) from shdcb where spmc starting with '新品'"_s).toInt(), 0);
    const DataPacket headAfter = set->query(amounts);
    for (int f = 0; f < 3; ++f)
        QCOMPARE(dec(headAfter.value(0, f)), dec(headBefore.value(0, f)));
}

// The store's errors by kind, as the gateway gives them (the kinds themselves: tst_docstore).
void TstNoteWindow::errorTextMapping_data()
{
    QTest::addColumn<TDbError>("err");
    QTest::addColumn<QString>("message");
    QTest::newRow("employee key")
        << TDbError{TDbError::ForeignKey, u"ygzl"_s, u"FK_SHDZB_JSR_YGZL"_s,
                    u"violation of FOREIGN KEY constraint \"FK_SHDZB_JSR_YGZL\" on table \"SHDZB\""_s}
        << u"经手人不存在！"_s;
    QTest::newRow("partner key") << TDbError{TDbError::ForeignKey, u"wldwzl"_s, u"FK_SHDZB_WLDW"_s,
                                             u"Violation of FOREIGN KEY constraint \"FK_SHDZB_WLDW\""_s}
                                 << u"往来单位不存在！请检查客户名称或者承运单位是否在往来单位资料中存在！"_s;
    QTest::newRow("other key") << TDbError{TDbError::ForeignKey, u"shdzb"_s, u"FK_SHDCB_LSH"_s,
                                           u"violation of FOREIGN KEY constraint \"FK_SHDCB_LSH\""_s}
                               << u"保存到数据库失败！violation of foreign key constraint \"fk_shdcb_lsh\""_s;
    QTest::newRow("unique") << TDbError{TDbError::UniqueKey,
                                        {},
                                        u"UNQ_SHDZB_DJBH"_s,
                                        u"violation of PRIMARY or UNIQUE KEY constraint \"UNQ_SHDZB_DJBH\""_s}
                            << u"单据编号重复！"_s;
    QTest::newRow("anything else") << TDbError{TDbError::Other, {}, {}, u"Lock Conflict"_s}
                                   << u"保存到数据库失败！lock conflict"_s;
}

void TstNoteWindow::errorTextMapping()
{
    QFETCH(TDbError, err);
    QTEST(TFrmDanJuXinXiBase::SaveErrorMessage(err), "message");
}

// Missing names are registered before the note is saved, with the keys the master-data forms get: keys that
// never repeat, however close together they are made. The clock is held still, so the customer, the carrier,
// the handler and the goods of two saves are all made "in the same millisecond" (with keys from the clock
// itself the carrier took the customer's key, its registration failed and the note was refused).
void TstNoteWindow::registersMissingMasterData()
{
    dm->clock = [] { return QDateTime(QDate(2099, 3, 4), QTime(5, 6, 7, 800)); };
    for (const QString &n : {u"丙"_s, u"戊"_s}) {
        Window w = open(2);
        QVERIFY(w);
        fillHeader(w.get(), u"新客户"_s + n);
        w->chkWangLaiDanWei->setChecked(true);
        w->EdtDuiFangDiZhi->setText(u"西路2号"_s);
        w->EdtDuiFangLianXiRen->setText(n + u"先生"_s);
        w->EdtDuiFangDianHua->setText(u"139"_s);
        w->ChkWuLiuXinXi->setChecked(true);
        w->EdtCenYunDanWei->setText(u"快运"_s + n);
        w->EdtCenYunRen->setText(n + u"师傅"_s);
        w->EdtCenYunDianHua->setText(u"138"_s);
        w->EdtJinSouRen->setText(u"新员工"_s + n);
        w->chkAfterSaveAdd->setChecked(false);
        typeLine(w.get(), 1, u"垫片"_s + n, u"M8"_s, u"包"_s, u"2"_s, u"3"_s);
        typeLine(w.get(), 2, u"垫圈"_s + n, u"M8"_s, u"包"_s, u"2"_s, u"3"_s);
        boxes->clear();
        QTest::mouseClick(w->btn1, Qt::LeftButton);
        QCOMPARE(boxes->texts(), QStringList{u"保存成功！"_s});
    }
    const DataPacket kh = set->query(u"select lxdz, lxr, lxdh from wldwzl where dwmc = '新客户丙'"_s);
    QCOMPARE(kh.rowCount(), 1);
    QCOMPARE(kh.value(0, 0).toString(), u"西路2号"_s);
    QCOMPARE(kh.value(0, 1).toString(), u"丙先生"_s);
    QCOMPARE(kh.value(0, 2).toString(), u"139"_s);
    const DataPacket cy = set->query(u"select lxdz, lxr, lxdh from wldwzl where dwmc = '快运丙'"_s);
    QCOMPARE(cy.rowCount(), 1);
    QCOMPARE(cy.value(0, 0).toString(), QString());
    QCOMPARE(cy.value(0, 1).toString(), u"丙师傅"_s);
    QCOMPARE(set->scalar(u"select sl from shdcb where spmc = '垫圈戊'"_s).value<FixedDecimal>().toString(2), u"3.00"_s);
    QCOMPARE(set->scalar(u"select count(*) from shdzb where wldw in ('新客户丙', '新客户戊')"_s).toInt(), 2);
    // Every registration has a key of its own, from the (held) clock: 4 partners, 2 employees, 4 goods.
    QStringList keys;
    for (const QString &sql :
         {u"select id from wldwzl where dwmc starting with '新客户' or dwmc starting with '快运'"_s,
          u"select id from ygzl where ygxm starting with '新员工'"_s,
          u"select id from spzl where spmc starting with '垫'"_s}) {
        const DataPacket p = set->query(sql);
        for (int r = 0; r < p.rowCount(); ++r)
            keys << p.value(r, 0).toString();
    }
    QCOMPARE(keys.size(), 10);
    QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), 10);
    for (const QString &k : std::as_const(keys))
        QVERIFY2(QRegularExpression(u"^20990304050\\d{6}$"_s).match(k).hasMatch(), qPrintable(k));
    // The notifications of the registrations came before the note's.
    QVERIFY(dm->commandList().CmdCount() >= 4);
}

// The document store fills in the key and the number where the statements hold their placeholders; a text
// the operator typed holding the same sequences is stored as typed, in every box and cell, the customer's name
// (registered on the way) included, and the note still gets its own key and number.
void TstNoteWindow::typedPlaceholdersStoredAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("key") << u"||L|S|H||"_s;
    QTest::newRow("number") << u"||D|J|B|H||"_s;
    QTest::newRow("both, joined") << u"甲||L|S|H||D|J|B|H||乙"_s;
    QTest::newRow("key twice, sharing bars") << u"||L|S|H|||L|S|H||"_s;
    QTest::newRow("quotes around") << u"O'||D|J|B|H||'s"_s;
    QTest::newRow("half of one") << u"||L|S|"_s;
}

void TstNoteWindow::typedPlaceholdersStoredAsTyped()
{
    QFETCH(QString, typed);
    for (int mode : {2, 4}) {
        const QString lsh = u"20170509000000001"_s;
        if (mode == 4)
            set->addNote(lsh, u"SH-A"_s, 1);
        Window w = open(mode, mode == 4 ? lsh : QString());
        QVERIFY(w);
        fillHeader(w.get(), u"客户"_s + typed);
        w->EdtBeiZu->setText(u"备注"_s + typed);
        w->EdtDinDanHao->setText(typed);
        w->chkAfterSaveAdd->setChecked(false);
        w->StrGrd1->DelContent();
        typeLine(w.get(), 1, u"螺丝"_s + typed, typed, u"个"_s, u"2"_s, u"3"_s);
        setCell(w.get(), 1, u"备注"_s, typed + u"行"_s);
        QTest::mouseClick(w->btn1, Qt::LeftButton);
        QCOMPARE(boxes->texts(), QStringList{u"保存成功！"_s});
        boxes->clear();
        const QString key = mode == 2 ? w->fLSH : lsh;
        QVERIFY(QRegularExpression(u"^\\d{17}$"_s).match(key).hasMatch());
        const DataPacket head = set->query(u"select djbh, wldw, bz, ddh from shdzb where lsh = "_s + QuotedStr(key));
        QCOMPARE(head.rowCount(), 1);
        if (mode == 2)
            QVERIFY2(head.value(0, 0).toString().startsWith(u"No-"_s), qPrintable(head.value(0, 0).toString()));
        QCOMPARE(head.value(0, 1).toString(), u"客户"_s + typed);
        QCOMPARE(head.value(0, 2).toString(), u"备注"_s + typed);
        QCOMPARE(head.value(0, 3).toString(), typed);
        QCOMPARE(set->scalar(u"select count(*) from wldwzl where dwmc = "_s + QuotedStr(u"客户"_s + typed)).toInt(), 1);
        const DataPacket lines = set->query(u"select spmc, xhgg, bz from shdcb where lsh = "_s + QuotedStr(key));
        QCOMPARE(lines.rowCount(), 1);
        QCOMPARE(lines.value(0, 0).toString(), u"螺丝"_s + typed);
        QCOMPARE(lines.value(0, 1).toString(), typed);
        QCOMPARE(lines.value(0, 2).toString(), typed + u"行"_s);
    }
}

void TstNoteWindow::registrationRefusedThenSaveRefused_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("permission");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("handler") << u"jsr"_s << 33
                             << QStringList{u"添加员工资料失败！该操作需要：员工添加 权限"_s, u"经手人不存在！"_s};
    QTest::newRow("customer") << u"wldw"_s << 27
                              << QStringList{u"添加不存在的客户资料资料失败！该操作需要：客户添加 权限"_s,
                                             u"往来单位不存在！请检查客户名称或者承运单位是否在往来单位资料中存在！"_s};
    QTest::newRow("carrier") << u"cydw"_s << 27
                             << QStringList{u"添加不存在的承运单位资料失败！该操作需要：客户添加 权限"_s,
                                            u"往来单位不存在！请检查客户名称或者承运单位是否在往来单位资料中存在！"_s};
}

// A missing name that cannot be registered is told first; the save then goes on, and the database refuses the
// note, which is told as well. Nothing is saved and the window stays open.
void TstNoteWindow::registrationRefusedThenSaveRefused()
{
    QFETCH(QString, what);
    QFETCH(int, permission);
    QString qx = set->scalar(u"select Qx from ygzl where ygxm = '默认员工'"_s).toString();
    QVERIFY(qx.size() >= permission);
    qx[permission - 1] = u'0';
    set->execute(QStringList{u"update ygzl set Qx = "_s + QuotedStr(qx) + u" where ygxm = '默认员工'"_s});
    Window w = open(2);
    QVERIFY(w);
    fillHeader(w.get());
    w->chkAfterSaveAdd->setChecked(false);
    if (what == u"jsr"_s) {
        w->EdtJinSouRen->setText(u"新员工"_s);
    } else if (what == u"wldw"_s) {
        w->EdtWangLaiDanWei->setText(u"新客户丙"_s);
    } else {
        w->ChkWuLiuXinXi->setChecked(true);
        w->EdtCenYunDanWei->setText(u"快运丁"_s);
    }
    typeLine(w.get(), 1, u"螺丝"_s, u"M6"_s, u"个"_s, u"1.5"_s, u"2"_s);
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QTEST(boxes->texts(), "messages");
    QVERIFY(w->isVisible());
    QCOMPARE(set->scalar(u"select count(*) from shdzb"_s).toInt(), 0);
}

void TstNoteWindow::registrationWithoutAKeyRefusesTheSave_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("employee") << u"jsr"_s << QStringList{u"无法为新的经手人资料取得编号，单据未保存，请稍后再试！"_s};
    QTest::newRow("customer") << u"wldw"_s << QStringList{u"无法为新的客户资料取得编号，单据未保存，请稍后再试！"_s};
    QTest::newRow("carrier") << u"cyd"_s << QStringList{u"无法为新的承运单位取得编号，单据未保存，请稍后再试！"_s};
    QTest::newRow("goods") << u"goods"_s << QStringList{u"无法为新的商品资料取得编号，单据未保存，请稍后再试！"_s};
}

// The account set's key sequence fails (here: it is gone after the login): a name to register gets no key, the
// save stops with a message, and nothing is stored under an empty key.
void TstNoteWindow::registrationWithoutAKeyRefusesTheSave()
{
    QFETCH(QString, what);
    set->execute(QStringList{u"drop sequence GEN_LSH"_s});
    Window w = open(2);
    QVERIFY(w);
    fillHeader(w.get());
    w->chkAfterSaveAdd->setChecked(false);
    if (what == u"jsr"_s) {
        w->EdtJinSouRen->setText(u"新员工"_s);
    } else if (what == u"wldw"_s) {
        w->EdtWangLaiDanWei->setText(u"新客户丙"_s);
    } else if (what == u"cyd"_s) {
        w->ChkWuLiuXinXi->setChecked(true);
        w->EdtCenYunDanWei->setText(u"快运丁"_s);
    }
    typeLine(w.get(), 1, what == u"goods"_s ? u"垫圈"_s : u"螺丝"_s, u"M6"_s, u"个"_s, u"1.5"_s, u"2"_s);
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    // Nothing under an empty key; no note.
    for (const QString table : {u"ygzl"_s, u"wldwzl"_s, u"spzl"_s})
        QCOMPARE(set->scalar(u"select count(*) from "_s + table + u" where id = '' or id is null"_s).toInt(), 0);
    QCOMPARE(set->scalar(u"select count(*) from shdzb"_s).toInt(), 0);
    QTEST(boxes->texts(), "messages");
    QVERIFY(w->isVisible());
}

void TstNoteWindow::goodsRegisteredOncePerLine()
{
    Window w = open(2);
    QVERIFY(w);
    fillHeader(w.get());
    w->chkAfterSaveAdd->setChecked(false);
    typeLine(w.get(), 1, u"垫圈"_s, u"M9"_s, u"个"_s, u"1"_s, u"1"_s);
    typeLine(w.get(), 2, u"垫圈"_s, u"M9"_s, u"个"_s, u"1"_s, u"2"_s);
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(boxes->texts(), QStringList{u"保存成功！"_s});
    const DataPacket sp = set->query(u"select id from spzl where spmc = '垫圈' order by id"_s);
    QCOMPARE(sp.rowCount(), 2); // each line checked on its own, each with a key of its own
    QVERIFY(sp.value(0, 0).toString() != sp.value(1, 0).toString());
}

void TstNoteWindow::registrationOffLeavesItToTheDatabase()
{
    CurXtszInfo.ZiDonJiXinDanWei = false;
    CurXtszInfo.ZiDonJiXinSangPin = false;
    CurXtszInfo.ZiDonJiXinYuanGon = false;
    Window w = open(2);
    QVERIFY(w);
    fillHeader(w.get());
    w->chkAfterSaveAdd->setChecked(false);
    // No lines and a zero quantity pass the checks when goods are not registered.
    QVERIFY(w->BeforeSaveCheck());
    typeLine(w.get(), 1, u"未登记商品"_s, u""_s, u""_s, u"1"_s, u"0"_s);
    QVERIFY(w->BeforeSaveCheck());
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(boxes->texts(), QStringList{u"保存成功！"_s});
    QCOMPARE(set->scalar(u"select count(*) from spzl where spmc = '未登记商品'"_s).toInt(), 0);
    QCOMPARE(set->scalar(u"select count(*) from shdcb"_s).toInt(), 1);
}

void TstNoteWindow::goodsCheckOverManyLines()
{
    // More lines than one check statement takes: every line still gets its own answer.
    QStringList goods;
    for (int i = 1; i <= 130; ++i)
        if (i != 117)
            goods << u"insert into spzl(id, spmc, xhgg, dw) values ('G%1', '货%1', 'X', '个')"_s.arg(i);
    set->execute(goods);
    Window w = open(2);
    QVERIFY(w);
    fillHeader(w.get());
    w->chkAfterSaveAdd->setChecked(false);
    for (int i = 1; i <= 130; ++i)
        typeLine(w.get(), i, u"货%1"_s.arg(i), u"X"_s, u"个"_s, u"1"_s, u"1"_s);
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(boxes->texts(), QStringList{u"保存成功！"_s});
    const DataPacket added = set->query(u"select id, spmc from spzl where id not starting with 'G' and id not "
                                        "starting with '2017'"_s);
    QCOMPARE(added.rowCount(), 1);
    QCOMPARE(added.value(0, 1).toString(), u"货117"_s); // the one line whose goods are missing
    QCOMPARE(set->scalar(u"select count(*) from shdcb"_s).toInt(), 130);
    QCOMPARE(set->scalar(u"select max(xh) from shdcb"_s).toInt(), 130);
}

void TstNoteWindow::viewMode()
{
    set->addNote(u"20170509000000001"_s, u"SH-A"_s, 3, 1);
    Window w = open(1, u"20170509000000001"_s);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"送货单信息 @ 查看"_s);
    QVERIFY(!w->btn1->isVisibleTo(w.get()));
    QVERIFY(!w->btn3->isVisibleTo(w.get()));
    QVERIFY(!w->chkAfterSaveAdd->isVisibleTo(w.get()));
    QCOMPARE(w->btn4->text(), u"打印"_s);
    QCOMPARE(w->EdtDjbh->text(), u"SH-A"_s);
    QVERIFY(w->EdtDjbh->isReadOnly());
    QVERIFY(w->EdtWangLaiDanWei->isReadOnly());
    QVERIFY(w->EdtYouHuiJinE->isReadOnly());
    QVERIFY(!w->StrGrd1->Editing());
    QCOMPARE(w->EdtDanJuJinE->text(), u"9.00"_s);
    QCOMPARE(cell(w.get(), 3, u"数量"_s), u"2.00"_s);
    QCOMPARE(cell(w.get(), 3, u"单价"_s), u"1.50"_s);
    const int rows = w->StrGrd1->RowCount();
    QCOMPARE(rows, 8);                          // three lines fit the seven data rows
    QTest::mouseClick(w->btn9, Qt::LeftButton); // row buttons do nothing
    QTest::mouseClick(w->btn8, Qt::LeftButton);
    QCOMPARE(w->StrGrd1->RowCount(), rows);
    QTest::mouseClick(w->btn10, Qt::LeftButton);
    QCOMPARE(boxes->texts(), QStringList{u"在查看单据时不可以进行列设置！"_s});
    QVERIFY(!w->chkScan->isChecked());
    // The hidden save buttons take no keys; 打印 keeps Ctrl+P.
    QCOMPARE(w->btn4->toolTip(), u"打印 (Ctrl+P)"_s);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QSignalSpy saved(w->btn1, &QPushButton::clicked);
    QTest::keyClick(w->EdtBeiZu, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(w->EdtBeiZu, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    QCOMPARE(saved.count(), 0);
    w->grab().save(ScreenshotPath(u"note_view.png"_s));
}

void TstNoteWindow::manyLinesGrowTheGrid()
{
    set->addNote(u"20170509000000001"_s, u"SH-A"_s, 12);
    Window w = open(4, u"20170509000000001"_s);
    QVERIFY(w);
    QCOMPARE(w->StrGrd1->RowCount(), 13); // the lines and the title row
    QCOMPARE(cell(w.get(), 12, u"商品名称"_s), u"螺丝"_s);
    QCOMPARE(w->EdtDanJuJinE->text(), u"36.00"_s);
}

void TstNoteWindow::copyMode()
{
    set->addNote(u"20170509000000001"_s, u"SH-A"_s, 3, 1);
    // Gaps in the source's line numbers are closed in the copy.
    set->execute(u"update shdcb set xh = xh * 10 where lsh = '20170509000000001'"_s);
    Window w = open(3, u"20170509000000001"_s);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"送货单信息 @ 添加"_s);
    QVERIFY(w->EdtDjbh->text() != u"SH-A"_s);
    QVERIFY(w->EdtDjbh->isReadOnly());
    QCOMPARE(w->EdtWangLaiDanWei->text(), u"客户甲"_s);
    w->chkAfterSaveAdd->setChecked(false);
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(boxes->texts(), QStringList{u"保存成功！"_s});
    QVERIFY(w->fLSH != u"20170509000000001"_s);
    const DataPacket head = set->query(u"select djbh, ysh, yx, shr from shdzb where lsh = "_s + QuotedStr(w->fLSH));
    QCOMPARE(head.rowCount(), 1);
    QVERIFY(head.value(0, 0).toString() != u"SH-A"_s);
    QCOMPARE(head.value(0, 1).toInt(), 0);
    QCOMPARE(head.value(0, 2).toInt(), 1);
    QVERIFY(head.value(0, 3).isNull());
    const DataPacket lines =
        set->query(u"select xh from shdcb where lsh = "_s + QuotedStr(w->fLSH) + u" order by xh"_s);
    QCOMPARE(lines.rowCount(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(lines.value(i, 0).toInt(), i + 1);
}

void TstNoteWindow::modifyMode()
{
    // The delivery timer may hand notifications out while the test waits for the window to close: they are
    // counted as they are delivered, the queue's rest delivered at the end.
    QList<TCommandInfo> sent;
    QObject counting; // ends the counting with the test
    connect(dm.get(), &TDm1::commandDelivered, &counting, [&](const TCommandInfo &c) { sent << c; });
    set->addNote(u"20170509000000001"_s, u"SH-A"_s, 3);
    set->execute(u"update shdzb set lry = 'x', ddh = 'OLD' where lsh = '20170509000000001'"_s);
    Window w = open(4, u"20170509000000001"_s);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"送货单信息 @ 修改"_s);
    QVERIFY(!w->chkAfterSaveAdd->isVisibleTo(w.get()));
    QVERIFY(!w->EdtDjbh->isReadOnly());
    QCOMPARE(w->EdtDinDanHao->text(), u"OLD"_s);
    w->EdtDjbh->setText(u"SH 001"_s);
    w->EdtDinDanHao->setText(u"NEW"_s);
    w->StrGrd1->DelRow(2);
    typeLine(w.get(), 2, u"螺母"_s, u"M6"_s, u"个"_s, u"0.8"_s, u"10"_s);
    w->chkAfterSaveAdd->setChecked(true); // hidden: saving closes all the same
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(boxes->texts(), QStringList{u"保存成功！"_s});
    QVERIFY(QTest::qWaitFor([&] { return !w->isVisible(); }, 3000));
    const DataPacket head =
        set->query(u"select djbh, ddh, lry, ysh, yx, djje from shdzb where lsh = '20170509000000001'"_s);
    QCOMPARE(head.value(0, 0).toString(), u"SH001"_s);
    QCOMPARE(head.value(0, 1).toString(), u"NEW"_s);
    QCOMPARE(head.value(0, 2).toString(), u"默认员工"_s);
    QCOMPARE(head.value(0, 3).toInt(), 0);
    QCOMPARE(head.value(0, 4).toInt(), 1);
    QCOMPARE(dec(head.value(0, 5)).toString(2), u"11.00"_s);
    const DataPacket lines = set->query(u"select xh, spmc from shdcb order by xh"_s);
    QCOMPARE(lines.rowCount(), 2);
    QCOMPARE(lines.value(1, 1).toString(), u"螺母"_s);
    while (dm->deliverOne()) {
    }
    QVERIFY(!sent.isEmpty());
    QCOMPARE(sent.first().MessageID, 1135);
    QCOMPARE(sent.first().Par1.toString(), u"Shdzbst"_s);
}

void TstNoteWindow::modifyRefusedOnAuditedNote()
{
    set->addNote(u"20170509000000001"_s, u"SH-A"_s, 2, 1);
    Window w = open(4, u"20170509000000001"_s);
    QVERIFY(w);
    w->EdtBeiZu->setText(u"changed"_s);
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(boxes->texts(), QStringList{u"保存到数据库失败！此单据已审核，如需修改请先反审本单！"_s});
    QVERIFY(w->isVisible());
    QVERIFY(set->scalar(u"select bz from shdzb"_s).isNull());
}

// The consignee and carrier boxes keep their contents while hidden, are saved as they stand, and come back
// when the note is opened again, so changing a note with the boxes hidden loses none of them.
void TstNoteWindow::consigneeFlag()
{
    const QString stored = u"select dfdz, dflxr, dfdh, cydw, cyr, cydh, ydhm, wldwxx, wlxx from shdzb"_s;
    Window w = open(2);
    QVERIFY(w);
    fillHeader(w.get());
    w->chkWangLaiDanWei->setChecked(true);
    QVERIFY(w->EdtDuiFangDiZhi->isEnabled());
    w->EdtDuiFangDiZhi->setText(u"东街"_s);
    w->EdtDuiFangLianXiRen->setText(u"李四"_s);
    w->EdtDuiFangDianHua->setText(u"123"_s);
    w->chkWangLaiDanWei->setChecked(false);
    QVERIFY(!w->EdtDuiFangDiZhi->isEnabled());
    QVERIFY(!w->grp2Line2->isVisibleTo(w.get()));
    w->ChkWuLiuXinXi->setChecked(true);
    w->EdtCenYunDanWei->setText(u"客户乙"_s);
    w->EdtCenYunRen->setText(u"王五"_s);
    w->EdtCenYunDianHua->setText(u"456"_s);
    w->EdtYunDanHao->setText(u"YD9"_s);
    w->ChkWuLiuXinXi->setChecked(false);
    QVERIFY(!w->grp3->isVisibleTo(w.get()));
    w->chkAfterSaveAdd->setChecked(false);
    typeLine(w.get(), 1, u"螺丝"_s, u"M6"_s, u"个"_s, u"1"_s, u"1"_s);
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(boxes->texts(), QStringList{u"保存成功！"_s});
    const QString lsh = w->fLSH;
    const QStringList expected{u"东街"_s, u"李四"_s, u"123"_s, u"客户乙"_s, u"王五"_s,
                               u"456"_s,  u"YD9"_s,  u"0"_s,   u"0"_s};
    auto row = [&] {
        const DataPacket p = set->query(stored);
        QStringList out;
        for (int f = 0; f < p.fieldCount(); ++f)
            out << p.value(0, f).toString();
        return out;
    };
    QCOMPARE(row(), expected);

    // Opened again for a change with both boxes unticked: the hidden boxes hold the stored data, and the save
    // of another field writes them back unchanged.
    boxes->clear();
    Window again = open(4, lsh);
    QVERIFY(again);
    QVERIFY(!again->chkWangLaiDanWei->isChecked());
    QVERIFY(!again->ChkWuLiuXinXi->isChecked());
    QCOMPARE(again->EdtDuiFangDiZhi->text(), u"东街"_s);
    QCOMPARE(again->EdtCenYunDanWei->text(), u"客户乙"_s);
    again->EdtBeiZu->setText(u"改过"_s);
    QTest::mouseClick(again->btn1, Qt::LeftButton);
    QCOMPARE(boxes->texts(), QStringList{u"保存成功！"_s});
    QCOMPARE(row(), expected);
    QCOMPARE(set->scalar(u"select bz from shdzb"_s).toString(), u"改过"_s);

    // Viewing shows them too once the boxes are ticked.
    Window view = open(1, lsh);
    QVERIFY(view);
    view->chkWangLaiDanWei->setChecked(true);
    QCOMPARE(view->EdtDuiFangLianXiRen->text(), u"李四"_s);
}

void TstNoteWindow::invalidModeAndMissingNote_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("message");
    QTest::newRow("mode 5") << 5 << u"载入参数选项错误！"_s;
    QTest::newRow("mode 0") << 0 << u"载入参数选项错误！"_s;
    QTest::newRow("missing note") << 4 << u"此记录在数据库中不存在！"_s;
}

void TstNoteWindow::invalidModeAndMissingNote()
{
    QFETCH(int, mode);
    Window w = open(mode, u"nothing"_s);
    QVERIFY(w);
    QFETCH(QString, message);
    QCOMPARE(boxes->texts(), QStringList{message});
    QVERIFY(QTest::qWaitFor([&] { return !w->isVisible(); }, 3000));
}

void TstNoteWindow::barcodes()
{
    set->execute(u"update spzl set txm = '6901' where spmc = '螺丝'"_s);
    Window w = open(2);
    QVERIFY(w);
    w->chkScan->setChecked(true);
    QVERIFY(w->grpScan->isVisibleTo(w.get()));
    QCOMPARE(w->scanHint->text(), TFrmSonHuoDanXinXi::ScanHintText);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->EdtBarCode->setFocus();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClicks(w->EdtBarCode, u"6901"_s);
        QTest::keyClick(w->EdtBarCode, Qt::Key_Return);
        QCOMPARE(w->scanHint->text(), u"扫描成功！"_s);
        QVERIFY(w->EdtBarCode->text().isEmpty());
        QVERIFY(w->EdtBarCode->hasFocus()); // the scanner goes on typing into the box
    }
    QCOMPARE(cell(w.get(), 1, u"商品名称"_s), u"螺丝"_s);
    QCOMPARE(cell(w.get(), 1, u"单位"_s), u"个"_s);
    QCOMPARE(cell(w.get(), 1, u"数量"_s), u"3.00"_s);
    QCOMPARE(cell(w.get(), 1, u"单价"_s), u"1.50"_s);
    QCOMPARE(cell(w.get(), 1, u"金额"_s), u"4.50"_s);
    QCOMPARE(cell(w.get(), 2, u"商品名称"_s), QString());
    QCOMPARE(w->EdtDanJuJinE->text(), u"4.50"_s);
    QVERIFY(boxes->messages.isEmpty());

    QTest::keyClicks(w->EdtBarCode, u"0000"_s);
    QTest::keyClick(w->EdtBarCode, Qt::Key_Return);
    QCOMPARE(boxes->texts(), QStringList{u"此条码的商品不存在！"_s});
    QCOMPARE(w->scanHint->text(), u"扫描失败！"_s);
    QCOMPARE(w->EdtBarCode->text(), u"0000"_s);
    QCOMPARE(w->EdtBarCode->selectedText(), u"0000"_s); // the next scan replaces it
    QCOMPARE(cell(w.get(), 2, u"商品名称"_s), QString());

    // A code into a grid whose rows are all taken adds a row.
    set->execute(u"update spzl set txm = '6902' where spmc = '螺母'"_s);
    for (int r = 2; r < w->StrGrd1->RowCount(); ++r)
        setCell(w.get(), r, u"商品名称"_s, u"其它"_s + QString::number(r));
    const int rows = w->StrGrd1->RowCount();
    w->EdtBarCode->setText(u" 6902 "_s);
    w->ScanBarCode();
    QCOMPARE(w->StrGrd1->RowCount(), rows + 1);
    QCOMPARE(cell(w.get(), rows, u"商品名称"_s), u"螺母"_s);
    QCOMPARE(cell(w.get(), rows, u"金额"_s), u"0.80"_s);
}

// With suggestions off, a goods name typed into a line fills the line as a scanned code does when it names
// exactly one goods item, on leaving the cell by Tab or by leaving the grid; a name of several goods, or of
// none, stays as typed, and a name left as it was fills nothing again.
void TstNoteWindow::typedGoodsName()
{
    set->execute({u"insert into spzl(id, spmc, xhgg, dw, dj) values ('T1', 'Nut', 'M5', 'pc', 0.35)"_s,
                  u"insert into spzl(id, spmc, xhgg, dw, dj) values ('T2', 'Bolt', 'M6', 'pc', 1)"_s,
                  u"insert into spzl(id, spmc, xhgg, dw, dj) values ('T3', 'Bolt', 'M8', 'pc', 2)"_s});
    Window w = open(2);
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    const int name = w->StrGrd1->columnOfCaption(u"商品名称");
    auto typeName = [&](int row, const QString &text) {
        w->StrGrd1->setFocus();
        w->StrGrd1->SetCurrentCell(name, row);
        // The first key opens the cell's editor, which takes the rest.
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    };
    typeName(1, u"Nut"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(cell(w.get(), 1, u"型号规格"_s), u"M5"_s);
    QCOMPARE(cell(w.get(), 1, u"单位"_s), u"pc"_s);
    QCOMPARE(cell(w.get(), 1, u"单价"_s), u"0.35"_s);
    QCOMPARE(w->StrGrd1->Col(), name + 1);

    typeName(2, u"Bolt"_s); // two models
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(cell(w.get(), 2, u"型号规格"_s), QString());
    QCOMPARE(cell(w.get(), 2, u"单位"_s), QString());
    typeName(3, u"Washer"_s); // none
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(cell(w.get(), 3, u"单位"_s), QString());

    // Leaving the grid while typing.
    typeName(4, u"Nut"_s);
    w->EdtBeiZu->setFocus();
    QTRY_COMPARE(cell(w.get(), 4, u"型号规格"_s), u"M5"_s);

    // The model changed by hand stays when the unchanged name is passed again.
    setCell(w.get(), 1, u"型号规格"_s, u"M7"_s);
    w->StrGrd1->setFocus();
    w->StrGrd1->SetCurrentCell(name, 1);
    QTest::keyClick(w->StrGrd1, Qt::Key_Tab);
    QCOMPARE(cell(w.get(), 1, u"型号规格"_s), u"M7"_s);
    QVERIFY(boxes->messages.isEmpty());
}

// Chinese typed into a closed cell: the first character opens the editor and must be in it, whether it comes
// as a key event carrying the text (a keyboard, a scanner, a remote desktop) or from an input method, in the
// first row as in later ones, with suggestions on or off.
void TstNoteWindow::typedChineseKeepsItsFirstCharacter_data()
{
    // How the text comes: key events whose code is 0 (a synthetic event), unknown, or the character itself
    // (a keyboard layout's key), or input-method text (-1).
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("suggestions");
    const QList<std::pair<const char *, int>> kinds{{"key code 0", 0},
                                                    {"key unknown", Qt::Key_unknown},
                                                    {"key code of the character", 0x87BA},
                                                    {"input method", -1}};
    for (const auto &[name, code] : kinds)
        for (const int row : {1, 2})
            for (const bool on : {false, true})
                QTest::addRow("%s, row %d, suggestions %s", name, row, on ? "on" : "off") << code << row << on;
}

void TstNoteWindow::typedChineseKeepsItsFirstCharacter()
{
    QFETCH(int, keyCode);
    QFETCH(int, row);
    QFETCH(bool, suggestions);
    CurXtszInfo.QiYonShiShiTiShi = suggestions;
    Window w = open(2);
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // The operator comes from 客户名称 with Tab, as at the keyboard.
    w->EdtBeiZu->setFocus();
    for (int i = 0; i < 30 && QApplication::focusWidget() != w->StrGrd1; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w->StrGrd1);
    if (row > 1)
        w->StrGrd1->SetCurrentCell(1, row);
    const QString text = u"螺丝钉"_s;
    for (const QChar ch : text) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (keyCode >= 0) {
            const int code = keyCode == 0x87BA ? int(ch.unicode()) : keyCode;
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(focus, &press);
            QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(focus, &release);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(focus, &commit);
        }
        QCoreApplication::processEvents();
    }
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor && w->StrGrd1->isAncestorOf(editor));
    QCOMPARE(editor->text(), text);
    QCOMPARE(w->StrGrd1->Row(), row);
    w->StrGrd1->SetEditorMode(false);
    QCOMPARE(cell(w.get(), row, u"商品名称"_s), text);
}

void TstNoteWindow::automaticPrices_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("price");
    QTest::newRow("单价为0") << 0 << u"客户甲"_s << u"螺丝"_s << u"0.00"_s;
    QTest::newRow("预设单价") << 1 << u"客户甲"_s << u"螺丝"_s << u"1.50"_s;
    QTest::newRow("最后销售价") << 2 << u""_s << u"螺丝"_s << u"2.75"_s;
    QTest::newRow("最后销售价, never sold") << 2 << u""_s << u"螺母"_s << u"0.80"_s;
    QTest::newRow("当前单位最后销售价") << 3 << u"客户甲"_s << u"螺丝"_s << u"2.50"_s;
    QTest::newRow("当前单位最后销售价, other customer") << 3 << u"客户乙"_s << u"螺丝"_s << u"2.75"_s;
    QTest::newRow("当前单位最后销售价, no customer") << 3 << u""_s << u"螺丝"_s << u"1.50"_s;
    QTest::newRow("no choice") << -1 << u"客户甲"_s << u"螺丝"_s << u"1.50"_s;
}

void TstNoteWindow::automaticPrices()
{
    set->execute(QStringList{
        u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, yx) values ('L1', 'A1', '客户甲', '默认员工', '2026-1-5', 1)"_s,
        u"insert into shdcb(lsh, xh, spmc, xhgg, dj, sl, je) values ('L1', 1, '螺丝', 'M6', 2.5, 1, 2.5)"_s,
        u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, yx) values ('L2', 'A2', '客户乙', '默认员工', '2026-2-5', 1)"_s,
        u"insert into shdcb(lsh, xh, spmc, xhgg, dj, sl, je) values ('L2', 1, '螺丝', 'M6', 2.75, 1, 2.75)"_s,
        u"insert into shdzb(lsh, djbh, wldw, jsr, ywrq, yx) values ('L0', 'A0', '客户甲', '默认员工', '2025-2-5', 1)"_s,
        u"insert into shdcb(lsh, xh, spmc, xhgg, dj, sl, je) values ('L0', 1, '螺丝', 'M6', 9, 1, 9)"_s,
        u"update spzl set txm = spmc"_s,
    });
    Window w = open(2);
    QVERIFY(w);
    QFETCH(int, choice);
    QFETCH(QString, customer);
    QFETCH(QString, goods);
    w->CbbZiDonDanJia->setCurrentIndex(choice);
    w->EdtWangLaiDanWei->setText(customer);
    w->EdtBarCode->setText(goods);
    w->ScanBarCode();
    QTEST(cell(w.get(), 1, u"单价"_s), "price");
    QVERIFY(boxes->messages.isEmpty());
}

void TstNoteWindow::rowCommands()
{
    Window w = open(2);
    QVERIFY(w);
    QCOMPARE(w->StrGrd1->RowCount(), 8);
    QTest::mouseClick(w->btn9, Qt::LeftButton);
    QCOMPARE(w->StrGrd1->RowCount(), 9);
    for (int i = 0; i < 20; ++i)
        QTest::mouseClick(w->btn8, Qt::LeftButton);
    QCOMPARE(w->StrGrd1->RowCount(), 3); // never fewer than two data rows
    w->N2->trigger();
    QCOMPARE(w->StrGrd1->RowCount(), 4);
    setCell(w.get(), 1, u"商品名称"_s, u"a"_s);
    setCell(w.get(), 2, u"商品名称"_s, u"b"_s);
    setCell(w.get(), 3, u"商品名称"_s, u"c"_s);
    w->StrGrd1->SetCurrentCell(1, 2);
    w->N1->trigger();
    QCOMPARE(w->StrGrd1->RowCount(), 3);
    QCOMPARE(cell(w.get(), 2, u"商品名称"_s), u"c"_s);
    w->N1->trigger();
    w->N1->trigger();
    QVERIFY(w->StrGrd1->RowCount() >= 2);

    // Changing the line columns asks first; "no" leaves the lines.
    setCell(w.get(), 1, u"商品名称"_s, u"a"_s);
    boxes->answer({false});
    QTest::mouseClick(w->btn10, Qt::LeftButton);
    QCOMPARE(boxes->texts(), QStringList{u"注意，执行此操作，将会清空表格内的数据！！！"_s});
    QCOMPARE(cell(w.get(), 1, u"商品名称"_s), u"a"_s);
}

void TstNoteWindow::keys()
{
    Window w = open(2);
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // Enter moves on from a box without the tag 50.
    w->EdtDinDanHao->setFocus();
    QTest::keyClick(w->EdtDinDanHao, Qt::Key_Return);
    QVERIFY(!w->EdtDinDanHao->hasFocus());
    // Enter in the handler box with text moves on by one control.
    w->EdtJinSouRen->setFocus();
    QTest::keyClick(w->EdtJinSouRen, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w->EdtWangLaiDanWei);
    // Enter in the customer box with a typed name keeps the name and moves on.
    w->EdtWangLaiDanWei->setText(u"随便"_s);
    QTest::keyClick(w->EdtWangLaiDanWei, Qt::Key_Return);
    QCOMPARE(w->EdtWangLaiDanWei->text(), u"随便"_s);
    QCOMPARE(QApplication::focusWidget(), w->EdtDinDanHao);
    // Without a suggestion list Up and Down move between the grid's rows, from a closed cell and from its
    // open editor; they never reach the price list.
    w->StrGrd1->setFocus();
    w->StrGrd1->SetCurrentCell(1, 3);
    QTest::keyClick(w->StrGrd1, Qt::Key_Down);
    QCOMPARE(w->StrGrd1->Row(), 4);
    QTest::keyClick(w->StrGrd1, Qt::Key_Up);
    QTest::keyClick(w->StrGrd1, Qt::Key_Up);
    QCOMPARE(w->StrGrd1->Row(), 2);
    QTest::keyClick(w->StrGrd1, Qt::Key_A);
    QVERIFY(w->StrGrd1->EditorMode());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(w->StrGrd1->Row(), 3);
    QCOMPARE(cell(w.get(), 2, u"商品名称"_s), u"a"_s);
    w->StrGrd1->SetCells(1, 2, QString());
    const int choice = w->CbbZiDonDanJia->currentIndex();
    w->CbbZiDonDanJia->setFocus();
    QTest::keyClick(w->CbbZiDonDanJia, Qt::Key_Down);
    QCOMPARE(w->CbbZiDonDanJia->currentIndex(), choice);
    // Enter on the last cell of the last row adds a row and moves into it, as "+" would.
    const int rows = w->StrGrd1->RowCount();
    w->StrGrd1->setFocus();
    w->StrGrd1->SetCurrentCell(w->StrGrd1->ColCount() - 1, rows - 1);
    QTest::keyClick(w->StrGrd1, Qt::Key_Return);
    QCOMPARE(w->StrGrd1->RowCount(), rows + 1);
    QCOMPARE(w->StrGrd1->Row(), rows);
    QCOMPARE(w->StrGrd1->Col(), 1);
    // Ctrl+Tab leaves the grid, from a closed cell and from an open editor (which hands its text to the cell);
    // Ctrl+Shift+Tab goes back before it. Tab alone stays among the cells.
    QTest::keyClick(w->StrGrd1, Qt::Key_Tab);
    QVERIFY(w->StrGrd1->hasFocus());
    QTest::keyClick(w->StrGrd1, Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(!w->StrGrd1->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != w->StrGrd1);
    QWidget *after = QApplication::focusWidget();
    w->StrGrd1->setFocus();
    QTest::keyClick(w->StrGrd1, Qt::Key_X);
    QVERIFY(w->StrGrd1->EditorMode());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), after);
    QCOMPARE(w->StrGrd1->Cells(2, rows), u"x"_s);
    w->StrGrd1->setFocus();
    QTest::keyClick(w->StrGrd1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QApplication::focusWidget() != after && QApplication::focusWidget() != w->StrGrd1);
    w->StrGrd1->SetCells(2, rows, QString());
    // The save buttons show their keys.
    QCOMPARE(w->btn1->toolTip(), u"保存 (Ctrl+S)"_s);
    QCOMPARE(w->btn3->toolTip(), u"保存/审核 (Ctrl+Shift+S)"_s);
    QCOMPARE(w->btn4->toolTip(), u"保存/审核/打印 (Ctrl+P)"_s);
    // Each key presses its own button, from the grid's open editor too.
    const std::pair<QPushButton *, QKeyCombination> buttonKeys[] = {
        {w->btn1, Qt::ControlModifier | Qt::Key_S},
        {w->btn3, Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_S},
        {w->btn4, Qt::ControlModifier | Qt::Key_P},
    };
    for (const auto &[button, combination] : buttonKeys) {
        QSignalSpy clicked(button, &QPushButton::clicked);
        QSignalSpy saved(w->btn1, &QPushButton::clicked);
        w->StrGrd1->setFocus();
        w->StrGrd1->SetCurrentCell(1, 1);
        QTest::keyClick(w->StrGrd1, Qt::Key_Y);
        QVERIFY(w->StrGrd1->EditorMode());
        QTest::keyClick(QApplication::focusWidget(), combination.key(), combination.keyboardModifiers());
        QTRY_COMPARE(clicked.count(), 1);
        if (button != w->btn1)
            QCOMPARE(saved.count(), 0);
        QTRY_VERIFY(!boxes->messages.isEmpty()); // the note is not complete: the check says what is missing
        boxes->clear();
    }
    w->StrGrd1->SetCells(1, 1, QString());
    // Enter on a button presses it: 取消 closes the window, asking first about the typed customer.
    w->btn2->setFocus();
    QTest::keyClick(w->btn2, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return !w->isVisible(); }, 3000));
    QCOMPARE(boxes->texts(), QStringList{u"当前单据尚未保存，确定放弃修改吗？"_s});
}

// A three-line note entered with the keyboard alone and finished with Ctrl+S, with suggestions off (a typed
// goods name fills its line on leaving the cell) and on (Enter takes the list's row). Chinese comes from the
// input method, one character a commit; every key and commit is counted for the record.
void TstNoteWindow::keyboardOnlyNote_data()
{
    QTest::addColumn<bool>("suggestions");
    QTest::newRow("suggestions off") << false;
    QTest::newRow("suggestions on") << true;
}

void TstNoteWindow::keyboardOnlyNote()
{
    QFETCH(bool, suggestions);
    CurXtszInfo.QiYonShiShiTiShi = suggestions;
    set->execute(u"insert into spzl(id, spmc, xhgg, dw, dj) values ('S9', '垫片', 'M8', '片', 0.2)"_s);
    Window w = open(2);
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    int keys = 0;
    auto press = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        ++keys;
        QTest::keyClick(QApplication::focusWidget(), k, mods);
        QCoreApplication::processEvents();
    };
    auto type = [&](const QString &text) {
        for (const QChar ch : text) {
            ++keys;
            if (ch.unicode() < 128) {
                QTest::keyClick(QApplication::focusWidget(), char(ch.unicode()));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(ch));
                QApplication::sendEvent(QApplication::focusWidget(), &commit);
            }
            QCoreApplication::processEvents();
        }
    };
    auto waitForList = [&](TFraShiShiTiShiBase *list) {
        return QTest::qWaitFor([&] { return list->isVisible() && list->rowCount() > 0; }, 3000);
    };
    QCOMPARE(QApplication::focusWidget(), w->EdtWangLaiDanWei);
    type(u"客户甲"_s);
    if (suggestions)
        QVERIFY(waitForList(w->WldwSsTs));
    press(Qt::Key_Return);
    for (int i = 0; i < 20 && QApplication::focusWidget() != w->StrGrd1; ++i)
        press(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w->StrGrd1);
    const QStringList goods{u"螺丝"_s, u"螺母"_s, u"垫片"_s};
    const int quantityCol = w->StrGrd1->columnOfCaption(u"数量");
    for (int i = 0; i < goods.size(); ++i) {
        QCOMPARE(w->StrGrd1->Row(), i + 1);
        type(goods[i]);
        if (suggestions) {
            QVERIFY(waitForList(w->SpSsTs));
            press(Qt::Key_Return); // the goods, and on to 数量
        } else {
            while (w->StrGrd1->Col() < quantityCol)
                press(Qt::Key_Tab); // leaving the name fills the line
        }
        QCOMPARE(w->StrGrd1->Col(), quantityCol);
        type(QString::number(i + 2));
        if (i + 1 < goods.size())
            while (w->StrGrd1->Row() == i + 1)
                press(Qt::Key_Return);
    }
    press(Qt::Key_S, Qt::ControlModifier); // the button's shortcut: it shows its press, then clicks
    QTRY_COMPARE(boxes->texts(), QStringList{u"保存成功！"_s});
    qInfo("keys and input-method commits for the note: %d", keys);
    const DataPacket lines = set->query(u"select c.spmc, c.xhgg, c.sl, c.je from shdcb c join shdzb z on z.lsh = c.lsh "
                                        "where z.wldw = '客户甲' order by c.xh"_s);
    QCOMPARE(lines.rowCount(), 3);
    QCOMPARE(lines.value(0, 1).toString(), u"M6"_s);
    QCOMPARE(lines.value(2, 0).toString(), u"垫片"_s);
    QCOMPARE(lines.value(2, 1).toString(), u"M8"_s);
    QCOMPARE(dec(lines.value(1, 3)).toString(2), u"2.40"_s); // 螺母 0.80 x 3
}

// Closing a note with changes that were not saved asks first; No keeps the window and what was typed, Yes
// closes it. A note without changes (new, loaded for modifying, or just saved) closes without a word.
void TstNoteWindow::unsavedNoteAsksBeforeClosing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("change"); // what the operator did: nothing, a line, a header box, an open cell
    QTest::addColumn<bool>("byCancel");  // 取消, or the window's close (title bar, tab)
    QTest::addColumn<bool>("answer");
    QTest::newRow("new, untouched, 取消") << 2 << u"none"_s << true << true;
    QTest::newRow("modify, untouched, close") << 4 << u"none"_s << false << true;
    QTest::newRow("typed line, 取消, no") << 2 << u"line"_s << true << false;
    QTest::newRow("typed line, 取消, yes") << 2 << u"line"_s << true << true;
    QTest::newRow("header box, close, no") << 2 << u"header"_s << false << false;
    QTest::newRow("open cell editor, 取消, no") << 2 << u"editor"_s << true << false;
    QTest::newRow("modify, changed quantity, close, no") << 4 << u"line"_s << false << false;
    QTest::newRow("modify, changed quantity, 取消, yes") << 4 << u"line"_s << true << true;
}

void TstNoteWindow::unsavedNoteAsksBeforeClosing()
{
    QFETCH(int, mode);
    QFETCH(QString, change);
    QFETCH(bool, byCancel);
    QFETCH(bool, answer);
    set->addNote(u"20170509000000001"_s, u"SH-A"_s, 2, 0);
    Window w = open(mode, mode == 4 ? u"20170509000000001"_s : QString());
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    const int quantity = w->StrGrd1->columnOfCaption(u"数量");
    if (change == u"line") {
        setCell(w.get(), 1, u"商品名称"_s, u"螺丝"_s);
        setCell(w.get(), 1, u"数量"_s, u"7"_s);
    } else if (change == u"header") {
        w->EdtBeiZu->setText(u"备注"_s);
    } else if (change == u"editor") {
        w->StrGrd1->setFocus();
        w->StrGrd1->SetCurrentCell(1, 1);
        QTest::keyClick(w->StrGrd1, Qt::Key_A);
        QVERIFY(w->StrGrd1->EditorMode());
    }
    boxes->answer({answer});
    if (byCancel)
        QTest::mouseClick(w->btn2, Qt::LeftButton);
    else
        w->close();
    QCoreApplication::processEvents();
    if (change == u"none") {
        QVERIFY(boxes->messages.isEmpty());
        QTRY_VERIFY(!w->isVisible());
        return;
    }
    QCOMPARE(boxes->texts(), QStringList{u"当前单据尚未保存，确定放弃修改吗？"_s});
    if (answer) {
        QTRY_VERIFY(!w->isVisible());
    } else {
        QVERIFY(w->isVisible());
        if (change == u"line")
            QCOMPARE(w->StrGrd1->Cells(quantity, 1), u"7"_s);
        else if (change == u"editor")
            QCOMPARE(cell(w.get(), 1, u"商品名称"_s), u"a"_s);
        else
            QCOMPARE(w->EdtBeiZu->text(), u"备注"_s);
        // Asked again on the next try; yes closes.
        boxes->clear();
        w->close();
        QCOMPARE(boxes->texts(), QStringList{u"当前单据尚未保存，确定放弃修改吗？"_s});
        QTRY_VERIFY(!w->isVisible());
    }
    if (mode == 4) // nothing was written
        QCOMPARE(dec(set->scalar(u"select sl from shdcb where lsh = '20170509000000001' and xh = 1"_s)).toString(2),
                 u"2.00"_s);
}

// A saved note has nothing left to lose: after save and continue the emptied window, and after a change in
// the next note that was saved again, closes without a question; Escape in a dialog asks like 取消.
void TstNoteWindow::savedNoteClosesWithoutAsking()
{
    Window w = open(2);
    QVERIFY(w);
    fillHeader(w.get());
    w->chkAfterSaveAdd->setChecked(true);
    typeLine(w.get(), 1, u"螺丝"_s, u"M6"_s, u"个"_s, u"2"_s, u"3"_s);
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(boxes->texts(), QStringList{u"保存成功！"_s});
    boxes->clear();
    QTest::mouseClick(w->btn2, Qt::LeftButton);
    QVERIFY(boxes->messages.isEmpty());
    QTRY_VERIFY(!w->isVisible());

    // As a dialog: Escape asks; no keeps it, yes ends it.
    ModalDriver modals;
    bool acted = false;
    modals.whenModal<TFrmSonHuoDanXinXi>([&](TFrmSonHuoDanXinXi *d) {
        QTRY_VERIFY(!d->Timer1->isActive());
        d->EdtWangLaiDanWei->setFocus();
        d->EdtWangLaiDanWei->setText(u"客户乙"_s);
        boxes->answer({false});
        QTest::keyClick(d->EdtWangLaiDanWei, Qt::Key_Escape);
        QCOMPARE(boxes->texts(), QStringList{u"当前单据尚未保存，确定放弃修改吗？"_s});
        QVERIFY(d->isVisible());
        QTest::keyClick(d->EdtWangLaiDanWei, Qt::Key_Escape); // the default answer: yes
        acted = true;
    });
    boxes->clear();
    TFrmSonHuoDanXinXi::open(2, {}, 0, nullptr, true);
    QVERIFY(acted);
    QCOMPARE(boxes->texts().size(), 2);
    QCOMPARE(set->scalar(u"select count(*) from shdzb where wldw = '客户乙'"_s).toInt(), 0);
}

// A 5,000-character text pasted into every stored box and into every text cell of a line is cut to what
// its column holds, so the note saves (with the customer, handler and goods it registers) instead of failing
// with the engine's "string right truncation" or its index-key error.
void TstNoteWindow::overLongTextsCutToTheirColumns()
{
    QString huge;
    for (int i = 0; i < 5000; ++i)
        huge += QChar(u'汉' + (i % 7));
    auto paste = [&](QLineEdit *edit) {
        QGuiApplication::clipboard()->setText(huge);
        edit->selectAll();
        edit->paste();
    };
    Window w = open(2);
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->chkWangLaiDanWei->setChecked(true);
    w->ChkWuLiuXinXi->setChecked(true);
    w->chkAfterSaveAdd->setChecked(false);
    // Each box and the length its column holds.
    const QList<std::pair<QLineEdit *, int>> stored{
        {w->EdtJinSouRen, 20},        {w->EdtWangLaiDanWei, 100}, {w->EdtDinDanHao, 50},     {w->EdtDuiFangDiZhi, 200},
        {w->EdtDuiFangLianXiRen, 50}, {w->EdtDuiFangDianHua, 50}, {w->EdtCenYunDanWei, 100}, {w->EdtCenYunRen, 50},
        {w->EdtCenYunDianHua, 50},    {w->EdtYunDanHao, 50},      {w->EdtFaPiaoHaoMa, 50},   {w->EdtBeiZu, 500}};
    for (const auto &[box, length] : stored) {
        paste(box);
        QVERIFY2(box->text() == huge.left(length), qPrintable(box->objectName()));
    }
    // The line's text cells, through their editor.
    const QList<std::pair<QString, int>> cells{
        {u"商品名称"_s, 100}, {u"型号规格"_s, 100}, {u"单位"_s, 20}, {u"备注"_s, 200}};
    w->StrGrd1->setFocus();
    for (const auto &[caption, length] : cells) {
        w->StrGrd1->SetCurrentCell(w->StrGrd1->columnOfCaption(caption), 1);
        w->StrGrd1->SetEditorMode(true);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY2(editor && w->StrGrd1->isAncestorOf(editor), qPrintable(caption));
        paste(editor);
        w->StrGrd1->SetEditorMode(false);
        QCOMPARE(cell(w.get(), 1, caption).size(), length);
    }
    setCell(w.get(), 1, u"单价"_s, u"2"_s);
    setCell(w.get(), 1, u"数量"_s, u"3"_s);
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    QCOMPARE(boxes->texts(), QStringList{u"保存成功！"_s});
    const DataPacket h = set->query(u"select wldw, dfdz, bz, cydw, jsr from shdzb where lsh = "_s + QuotedStr(w->fLSH));
    QCOMPARE(h.rowCount(), 1);
    QCOMPARE(h.value(0, 0).toString(), huge.left(100));
    QCOMPARE(h.value(0, 1).toString(), huge.left(200));
    QCOMPARE(h.value(0, 2).toString(), huge.left(500));
    QCOMPARE(h.value(0, 4).toString(), huge.left(20));
    const DataPacket l = set->query(u"select spmc, dw, bz from shdcb where lsh = "_s + QuotedStr(w->fLSH));
    QCOMPARE(l.rowCount(), 1);
    QCOMPARE(l.value(0, 0).toString(), huge.left(100));
    QCOMPARE(l.value(0, 1).toString(), huge.left(20));
    QCOMPARE(l.value(0, 2).toString(), huge.left(200));
    QCOMPARE(set->scalar(u"select count(*) from wldwzl where dwmc = "_s + QuotedStr(huge.left(100))).toInt(), 1);
}

void TstNoteWindow::amountBoxes()
{
    Window w = open(2);
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    typeLine(w.get(), 1, u"螺丝"_s, u"M6"_s, u"个"_s, u"2"_s, u"5"_s);
    w->EdtYouHuiJinE->setFocus();
    w->EdtYouHuiJinE->setText(u"1.5"_s);
    w->EdtYiSouJinE->setFocus(); // leaving 优惠金额 normalises and recalculates
    QCOMPARE(w->EdtYouHuiJinE->text(), u"1.50"_s);
    QCOMPARE(w->EdtYinSouJinE->text(), u"8.50"_s);
    w->EdtYiSouJinE->setText(u"abc"_s);
    w->EdtBeiZu->setFocus();
    QCOMPARE(w->EdtYiSouJinE->text(), u"0.00"_s);
    w->ChkWuLiuXinXi->setChecked(true);
    w->EdtYuSuFeiYon->setFocus();
    w->EdtYuSuFeiYon->setText(u"7"_s);
    w->EdtBeiZu->setFocus();
    QCOMPARE(w->EdtYuSuFeiYon->text(), u"7"_s); // freight is not rewritten when left
}

void TstNoteWindow::rememberedChoices()
{
    {
        Window w = open(2);
        QVERIFY(w);
        w->CbbZiDonDanJia->setCurrentIndex(3);
        w->chkWangLaiDanWei->setChecked(true);
        w->ChkWuLiuXinXi->setChecked(true);
        w->chkScan->setChecked(true);
        w->chkAfterSaveAdd->setChecked(false);
        w->StrGrd1->AppendRows(4);
        w->RBtnDhkck->click();
        QVERIFY(TFrmSonHuoDanXinXi::openModally());
        w->close();
    }
    Window w = open(2);
    QVERIFY(w);
    QCOMPARE(w->CbbZiDonDanJia->currentIndex(), 3);
    QVERIFY(w->chkWangLaiDanWei->isChecked());
    QVERIFY(w->ChkWuLiuXinXi->isChecked());
    QVERIFY(w->chkScan->isChecked());
    QVERIFY(!w->chkAfterSaveAdd->isChecked());
    QCOMPARE(w->StrGrd1->RowCount(), 12);
    QVERIFY(w->grp3->isVisibleTo(w.get()));
    QVERIFY(w->grpScan->isVisibleTo(w.get()));
    w->grab().save(ScreenshotPath(u"note_add_all_groups.png"_s));
}

void TstNoteWindow::pickers()
{
    set->execute(u"update wldwzl set lxr = '乙联系人', lxdh = '555', lxdz = '乙地址' where dwmc = '客户乙'"_s);
    Window w = open(2);
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->chkWangLaiDanWei->setChecked(true);
    ModalDriver modals;

    modals.whenModal<TFrmWangLaiDanWeiGuanLi>([](TFrmWangLaiDanWeiGuanLi *l) { pick(l, u"dwmc"_s, u"客户乙"_s); });
    QTest::mouseClick(w->btn6, Qt::LeftButton);
    QCOMPARE(w->EdtWangLaiDanWei->text(), u"客户乙"_s);
    QCOMPARE(w->EdtDuiFangLianXiRen->text(), u"乙联系人"_s);
    QCOMPARE(w->EdtDuiFangDianHua->text(), u"555"_s);
    QCOMPARE(w->EdtDuiFangDiZhi->text(), u"乙地址"_s);
    QCOMPARE(w->focusWidget(), w->EdtDinDanHao);

    // Enter in an empty 客户名称 opens the same picker; in the carrier box it fills the carrier.
    w->ChkWuLiuXinXi->setChecked(true);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->EdtCenYunDanWei->setFocus();
    modals.whenModal<TFrmWangLaiDanWeiGuanLi>([](TFrmWangLaiDanWeiGuanLi *l) { pick(l, u"dwmc"_s, u"客户甲"_s); });
    QTest::keyClick(w->EdtCenYunDanWei, Qt::Key_Return);
    QCOMPARE(w->EdtCenYunDanWei->text(), u"客户甲"_s);
    QCOMPARE(w->EdtWangLaiDanWei->text(), u"客户乙"_s);
    QCOMPARE(w->focusWidget(), w->EdtYunDanHao);

    w->EdtJinSouRen->clear();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->EdtJinSouRen->setFocus();
    modals.whenModal<TFrmYuanGonZiLiaoGuanLi>([](TFrmYuanGonZiLiaoGuanLi *l) { pick(l, u"ygxm"_s, u"张三"_s); });
    QTest::keyClick(w->EdtJinSouRen, Qt::Key_Return);
    QCOMPARE(w->EdtJinSouRen->text(), u"张三"_s);
    QCOMPARE(w->focusWidget(), w->EdtWangLaiDanWei);

    // Enter in an empty 商品名称 cell: the goods picker fills the row and moves on to 单价.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->StrGrd1->setFocus();
    w->StrGrd1->SetCurrentCell(1, 1);
    modals.whenModal<TFrmSangPinZiLiaoGuanLi>([](TFrmSangPinZiLiaoGuanLi *l) { pick(l, u"spmc"_s, u"螺母"_s); });
    QTest::keyClick(w->StrGrd1, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&] { return !cell(w.get(), 1, u"商品名称"_s).isEmpty(); }, 5000));
    QCOMPARE(cell(w.get(), 1, u"商品名称"_s), u"螺母"_s);
    QCOMPARE(cell(w.get(), 1, u"型号规格"_s), u"M6"_s);
    QCOMPARE(cell(w.get(), 1, u"单位"_s), u"个"_s);
    QCOMPARE(cell(w.get(), 1, u"单价"_s), u"0.80"_s);
    QCOMPARE(w->StrGrd1->Cells(w->StrGrd1->Col(), 0), u"单价"_s);

    // The cell's button on a row that holds goods: the goods are replaced, the quantity stays.
    setCell(w.get(), 1, u"数量"_s, u"7"_s);
    modals.whenModal<TFrmSangPinZiLiaoGuanLi>([](TFrmSangPinZiLiaoGuanLi *l) { pick(l, u"spmc"_s, u"螺丝"_s); });
    w->StrGrd1->OnEditButtonClick(w->StrGrd1, 1, 1);
    QCOMPARE(cell(w.get(), 1, u"商品名称"_s), u"螺丝"_s);
    QCOMPARE(cell(w.get(), 1, u"单价"_s), u"1.50"_s);
    QCOMPARE(cell(w.get(), 1, u"数量"_s), u"7"_s);
    QVERIFY(!modals.pending());
    QVERIFY(boxes->messages.isEmpty());
}

void TstNoteWindow::openingFunction()
{
    set->addNote(u"20170509000000001"_s, u"SH-A"_s, 2);
    QVERIFY(TFrmSonHuoDanXinXi::openModally()); // a dialog until the operator chose otherwise
    {
        // Without a window host, and by default, the window is a dialog; it is freed after its run.
        ModalDriver modals;
        modals.whenModal<TFrmSonHuoDanXinXi>([](TFrmSonHuoDanXinXi *f) {
            QVERIFY(QTest::qWaitFor([&] { return !f->Timer1->isActive(); }, 5000));
            QCOMPARE(f->windowTitle(), u"送货单信息 @ 查看"_s);
            QCOMPARE(f->EdtDjbh->text(), u"SH-A"_s);
            QCOMPARE(f->CmdFormHwnd, quintptr(77));
            QVERIFY(f->RBtnDhkck->isChecked());
            QTest::mouseClick(f->btn2, Qt::LeftButton);
        });
        QCOMPARE(TFrmSonHuoDanXinXi::open(1, u"20170509000000001"_s, 77), nullptr);
        QVERIFY(!modals.pending());
    }
    // With the main window and "标签窗口" chosen last time: a tab the host owns.
    TestMainWindow main;
    IniWriteBool(u"IsShowModal"_s, u"ShdXxSname"_s, false, CurZtInfo.IniFile);
    TFrmSonHuoDanXinXi *tab = TFrmSonHuoDanXinXi::open(4, u"20170509000000001"_s, 77);
    QVERIFY(tab);
    QVERIFY(WindowHost()->childWindows().contains(tab));
    QVERIFY(QTest::qWaitFor([&] { return tab->isVisible() && !tab->Timer1->isActive(); }, 5000));
    QCOMPARE(tab->windowTitle(), u"送货单信息 @ 修改"_s);
    QVERIFY(tab->RBtnBqck->isChecked());
    QCOMPARE(tab->EdtDjbh->text(), u"SH-A"_s);
    tab->grab().save(ScreenshotPath(u"note_modify_tab.png"_s));
    QVERIFY(boxes->messages.isEmpty());
}

void TstNoteWindow::printButton()
{
    set->addNote(u"20170509000000001"_s, u"SH-A"_s, 2, 1);
    ModalDriver modals;
    // In view mode 打印 shows the template chooser; cancelling it leaves the window open.
    Window v = open(1, u"20170509000000001"_s);
    QVERIFY(v);
    bool chooser = false;
    modals.whenModal<TfrmDanJuMuBanXuanZe>(
        [](TfrmDanJuMuBanXuanZe *c) {
            QCOMPARE(c->MuBanLeiXin, u"ShdMb"_s);
            QTest::mouseClick(c->btn2, Qt::LeftButton);
        },
        {.seen = &chooser});
    QTest::mouseClick(v->btn4, Qt::LeftButton);
    QVERIFY(chooser);
    QCoreApplication::processEvents();
    QVERIFY(v->isVisible());

    boxes->clear();
    // 保存/审核/打印 when adding: saved, audited, then the chooser; after it the window goes on as after 保存.
    Window w = open(2);
    QVERIFY(w);
    fillHeader(w.get());
    w->chkAfterSaveAdd->setChecked(false);
    typeLine(w.get(), 1, u"螺丝"_s, u"M6"_s, u"个"_s, u"1.5"_s, u"2"_s);
    chooser = false;
    modals.whenModal<TfrmDanJuMuBanXuanZe>([](TfrmDanJuMuBanXuanZe *c) { QTest::mouseClick(c->btn2, Qt::LeftButton); },
                                           {.seen = &chooser});
    QTest::mouseClick(w->btn4, Qt::LeftButton);
    QVERIFY(chooser);
    // (The chooser has its own words about the test machine: no templates loaded, no printer.)
    QCOMPARE(boxes->texts().value(0), u"保存成功！"_s);
    QVERIFY(!boxes->allText().contains(u"审核时失败"_s));
    QCOMPARE(set->scalar(u"select ysh from shdzb where lsh = "_s + QuotedStr(w->fLSH)).toInt(), 1);
    QVERIFY(QTest::qWaitFor([&] { return !w->isVisible(); }, 3000));
}

void TstNoteWindow::lineColumns()
{
    // ">": 单价 moved to the front in the column dialog; the lines are emptied, the statements follow the grid,
    // and the next window has the same order.
    {
        Window w = open(2);
        QVERIFY(w);
        fillHeader(w.get());
        typeLine(w.get(), 1, u"螺丝"_s, u"M6"_s, u"个"_s, u"1.5"_s, u"2"_s);
        ModalDriver modals;
        modals.whenModal<TFrmColInfoSet>([](TFrmColInfoSet *dlg) {
            auto *grid = dlg->findChild<TMyStringGrid2 *>();
            QVERIFY(grid);
            int row = -1;
            for (int r = 1; r < grid->RowCount() && row < 0; ++r)
                for (int c = 0; c < grid->ColCount(); ++c)
                    if (grid->Cells(c, r) == u"单价"_s)
                        row = r;
            QVERIFY(row > 0);
            grid->SetCurrentCell(1, row);
            auto *up = dlg->findChild<QPushButton *>(u"btnUp"_s);
            for (int i = 0; i < 5; ++i)
                QTest::mouseClick(up, Qt::LeftButton);
            QTest::mouseClick(dlg->findChild<QPushButton *>(u"btnSave"_s), Qt::LeftButton);
        });
        boxes->answer({true});
        QTest::mouseClick(w->btn10, Qt::LeftButton);
        QVERIFY(!modals.pending());
        QCOMPARE(w->StrGrd1->Cells(1, 0), u"单价"_s);
        QCOMPARE(cell(w.get(), 1, u"商品名称"_s), QString()); // emptied
        QCOMPARE(w->EdtDanJuJinE->text(), u"0.00"_s);
        typeLine(w.get(), 1, u"螺丝"_s, u"M6"_s, u"个"_s, u"1.5"_s, u"2"_s);
        const QStringList batch = w->SetSaveSql();
        QCOMPARE(batch.value(1),
                 u"insert into Shdcb(lsh, xh, DJ,SPMC,XHGG,DW,SL,JE,BZ) values ('||L|S|H||',1,1.50,'螺丝',"
                 "'M6','个',2.00,3.00,'')"_s);
        w->close();
    }
    Window again = open(2);
    QVERIFY(again);
    QCOMPARE(again->StrGrd1->Cells(1, 0), u"单价"_s);
}

void TstNoteWindow::settingsChangeDecimals()
{
    Window w = open(2);
    QVERIFY(w);
    fillHeader(w.get());
    // The settings are saved elsewhere with three decimals for unit prices and none for quantities.
    CurXtszInfo.DanJiaXiaoSu = 3;
    CurXtszInfo.SuLiangXiaoSu = 0;
    CurXtszInfoChanged();
    w->ExecuteCmd(TCommandInfo::settingsChanged());
    typeLine(w.get(), 1, u"螺丝"_s, u"M6"_s, u"个"_s, u"1.2345"_s, u"2.6"_s);
    QCOMPARE(cell(w.get(), 1, u"单价"_s), u"1.235"_s);
    QCOMPARE(cell(w.get(), 1, u"数量"_s), u"3"_s);
    QCOMPARE(cell(w.get(), 1, u"金额"_s), u"3.71"_s); // 1.235 × 3, as shown
    QCOMPARE(w->SetSaveSql().value(1), u"insert into Shdcb(lsh, xh, SPMC,XHGG,DW,DJ,SL,JE,BZ) values ('||L|S|H||',1,"
                                       "'螺丝','M6','个',1.235,3,3.71,'')"_s);
    CurXtszInfo.DanJiaXiaoSu = 2;
    CurXtszInfo.SuLiangXiaoSu = 2;
    CurXtszInfoChanged();
}

void TstNoteWindow::suggestions()
{
    set->execute(u"update wldwzl set lxr = '乙联系人', lxdh = '555', lxdz = '乙地址' where dwmc = '客户乙'"_s);
    CurXtszInfo.QiYonShiShiTiShi = true;
    Window w = open(2);
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->chkWangLaiDanWei->setChecked(true);
    w->ChkWuLiuXinXi->setChecked(true);

    // 客户名称: the list under the box; Down and Enter take 客户乙 with its consignee data.
    w->EdtWangLaiDanWei->setFocus();
    w->EdtWangLaiDanWei->setText(u"客户"_s);
    QTest::keyClick(w->EdtWangLaiDanWei, Qt::Key_End); // a key after the text: the list follows
    QVERIFY(QTest::qWaitFor([&] { return w->WldwSsTs->isVisible() && w->WldwSsTs->rowCount() == 2; }, 3000));
    while (w->WldwSsTs->currentValue(u"dwmc").toString() != u"客户乙"_s)
        QTest::keyClick(w->EdtWangLaiDanWei, Qt::Key_Down);
    QTest::keyClick(w->EdtWangLaiDanWei, Qt::Key_Return);
    QCOMPARE(w->EdtWangLaiDanWei->text(), u"客户乙"_s);
    QCOMPARE(w->EdtDuiFangDiZhi->text(), u"乙地址"_s);
    QCOMPARE(w->EdtDuiFangLianXiRen->text(), u"乙联系人"_s);
    QCOMPARE(w->EdtDuiFangDianHua->text(), u"555"_s);
    QVERIFY(!w->WldwSsTs->isVisible());
    QCOMPARE(QApplication::focusWidget(), w->EdtDinDanHao);

    // 承运单位: the same list, the carrier's fields; leaving the box hides the list.
    w->EdtCenYunDanWei->setFocus();
    w->EdtCenYunDanWei->setText(u"乙"_s);
    QTest::keyClick(w->EdtCenYunDanWei, Qt::Key_End);
    QVERIFY(QTest::qWaitFor([&] { return w->WldwSsTs->isVisible() && w->WldwSsTs->rowCount() == 1; }, 3000));
    QCOMPARE(w->WldwSsTs->width(),
             qMin(2 * w->EdtWangLaiDanWei->width(), w->width() - w->WldwSsTs->geometry().left() - 2));
    QVERIFY(w->WldwSsTs->geometry().right() < w->width());
    w->EdtBeiZu->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return !w->WldwSsTs->isVisible(); }, 3000));
    w->EdtCenYunDanWei->setFocus();
    QTest::keyClick(w->EdtCenYunDanWei, Qt::Key_End);
    QVERIFY(QTest::qWaitFor([&] { return w->WldwSsTs->isVisible(); }, 3000));
    QTest::keyClick(w->EdtCenYunDanWei, Qt::Key_Return);
    QCOMPARE(w->EdtCenYunDanWei->text(), u"客户乙"_s);
    QCOMPARE(w->EdtCenYunRen->text(), u"乙联系人"_s);
    QCOMPARE(w->EdtCenYunDianHua->text(), u"555"_s);
    QCOMPARE(w->EdtWangLaiDanWei->text(), u"客户乙"_s);

    // Goods: the list under the row; a double click in it takes the row as Enter does.
    w->StrGrd1->setFocus();
    w->StrGrd1->SetCurrentCell(1, 2);
    QTest::keyClick(w->StrGrd1, Qt::Key_M);
    QVERIFY(QTest::qWaitFor([&] { return w->SpSsTs->isVisible() && w->SpSsTs->rowCount() == 2; }, 3000));
    // While the list shows, Down moves the list, not the grid's row.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(w->SpSsTs->currentRow(), 1);
    QCOMPARE(w->StrGrd1->Row(), 2);
    const QRect row = w->StrGrd1->CellRect(1, 2);
    QVERIFY(w->SpSsTs->geometry().top() >= w->StrGrd1->mapTo(w.get(), row.bottomLeft()).y() ||
            w->SpSsTs->geometry().bottom() <= w->StrGrd1->mapTo(w.get(), row.topLeft()).y());
    QCOMPARE(w->SpSsTs->geometry().left(), w->StrGrd1->mapTo(w.get(), QPoint(0, 0)).x() + w->StrGrd1->ColWidths(0));
    QVERIFY(w->SpSsTs->takeCurrent()); // what the list's double click does
    QVERIFY(!cell(w.get(), 2, u"商品名称"_s).isEmpty());
    QCOMPARE(cell(w.get(), 2, u"型号规格"_s), u"M6"_s);
    QCOMPARE(w->StrGrd1->Cells(w->StrGrd1->Col(), 0), u"数量"_s);
    // Switched off: nothing shows.
    CurXtszInfo.QiYonShiShiTiShi = false;
    w->StrGrd1->SetCurrentCell(1, 3);
    QTest::keyClick(w->StrGrd1, Qt::Key_M);
    QCoreApplication::processEvents();
    QVERIFY(!w->SpSsTs->isVisible());
    QVERIFY(boxes->messages.isEmpty());
}

QTEST_MAIN(TstNoteWindow)
#include "tst_note_window.moc"
