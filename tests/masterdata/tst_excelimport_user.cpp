// A new user's first import, from the main menu: a goods workbook with Chinese column names made with the
// program's own .xlsx writer, opened through "Excel导入", its mapping fixed by hand through the pick list after
// the first try names the row that is not mapped, imported, and shown by the list after "刷新"; then a
// partner sheet from an .xls workbook from elsewhere, mapped by hand. Screenshots of each step go to the
// screenshot folder.

#include "common/xlsxexport.h"
#include "frame/filedialogs.h"
#include "gateway/tdm1.h"
#include "masterdata/tfrmexcelimport.h"
#include "masterdata/tfrmsangpinziliaoguanli.h"
#include "masterdata/tfrmwanglaidanweiguanli.h"
#include "testfixtures.h"
#include "testmainwindow.h"
#include "widgets/datagrid.h"
#include "widgets/tmystringgrid2.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

template <class T> T *openFromMenu(TestMainWindow &main, const QString &item)
{
    QAction *a = main->findChild<QAction *>(item);
    if (!a)
        return nullptr;
    a->trigger();
    auto *w = qobject_cast<T *>(main->RPgc1->currentWidget());
    if (!w || !QTest::qWaitFor([&] { return w->isOpened(); }, 10000))
        return nullptr;
    return w;
}

// Picks `text` in the pick list of the "Excel字段" cell of grid row `row`, as the operator does: F2 on the
// cell, the item chosen in the drop-down list, Enter.
bool pick(TMyStringGrid2 *grid, int row, const QString &text)
{
    grid->setFocus();
    grid->SetCurrentCell(2, row);
    QTest::keyClick(grid, Qt::Key_F2);
    QComboBox *combo = nullptr;
    for (QComboBox *c : grid->findChildren<QComboBox *>())
        if (c->isVisible())
            combo = c;
    if (!combo || combo->findText(text) < 0)
        return false;
    combo->setCurrentIndex(combo->findText(text));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    return grid->Cells(2, row) == text;
}

QStringList column(const DataGrid *grid, QStringView field)
{
    QStringList l;
    for (int r = 0; r < grid->rowCount(); ++r)
        l << grid->value(r, field).toString();
    l.sort();
    return l;
}

} // namespace

class TestExcelImportUser : public QObject
{
    Q_OBJECT
private slots:
    void firstImport()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString book = dir.filePath(u"商品清单.xlsx"_s);
        {
            XlsxExport x(book, u"商品清单"_s);
            const QStringList names{u"商品名称"_s, u"型号规格"_s, u"单位"_s, u"单价"_s, u"条码"_s};
            for (int c = 0; c < names.size(); ++c)
                x.writeText(0, c, names.at(c));
            const QList<QStringList> rows{{u"六角螺栓"_s, u"M8×30"_s, u"个"_s, u"0.35"_s, u"6901000000011"_s},
                                          {u"平垫圈"_s, u"Φ8"_s, u"个"_s, u"0.05"_s, u"6901000000028"_s},
                                          {u"膨胀螺丝"_s, u"M10"_s, u"套"_s, u"1.2"_s, u"6901000000035"_s}};
            for (int r = 0; r < rows.size(); ++r) {
                for (int c = 0; c < 5; ++c) {
                    if (c == 3)
                        x.writeNumber(r + 1, c, rows.at(r).at(c).toDouble(), u"0.00"_s);
                    else
                        x.writeText(r + 1, c, rows.at(r).at(c));
                }
            }
            QVERIFY(x.close());
        }

        TestAccountSet set;
        QVERIFY2(set.isValid(), qPrintable(set.error()));
        TDm1 dm;
        QVERIFY(loginDefaultOperator(dm, set));
        TestMainWindow main;
        main->resize(1280, 760);
        auto *goods = openFromMenu<TFrmSangPinZiLiaoGuanLi>(main, u"mnSangPinZiLiao"_s);
        QVERIFY(goods);
        QCOMPARE(goods->DbGrdEh1->rowCount(), 0);

        ScriptedAnswers answers;
        ModalDriver modals;
        SetFileDialogHook([&](QWidget *, const TFileDialogRequest &req) {
            return req.Filter == u"Excel(*.xls *.xlsx)"_s && req.Title == u"请选择相应的Excel文件"_s ? book : QString();
        });
        bool seen = false;
        modals.whenModal<TFrmExcelImport>(
            [&](TFrmExcelImport *w) {
                w->hostDialog()->resize(620, 560);
                QTest::mouseClick(w->btnChooseFile, Qt::LeftButton);
                QCOMPARE(w->edtFile->text(), book);
                QCOMPARE(w->cbbSheet->currentText(), u"商品清单"_s);
                QCOMPARE(w->StrGrd1->Cells(2, 5), u"条码"_s); // by position: 备注 gets the fifth column
                w->hostDialog()->grab().save(ScreenshotPath(u"import-1-preset.png"_s));

                // The first try names the row the sheet has no column for.
                QTest::mouseClick(w->btnStart, Qt::LeftButton);
                QCOMPARE(answers.texts(), QStringList{u"第6个映射字段在Excel文件中不存在！"_s});
                answers.clear();

                // Fixed by hand: 备注 and 助记码 are not in the sheet, 条形码 is its 条码.
                QVERIFY(pick(w->StrGrd1, 5, TFrmExcelImport::NotImported));
                QVERIFY(pick(w->StrGrd1, 6, TFrmExcelImport::NotImported));
                QVERIFY(pick(w->StrGrd1, 7, u"条码"_s));
                w->hostDialog()->grab().save(ScreenshotPath(u"import-2-mapped.png"_s));
                QTest::mouseClick(w->btnStart, Qt::LeftButton);
                QVERIFY(QTest::qWaitFor([&] { return !w->isImporting(); }, 60000));
                QCOMPARE(answers.texts(), QStringList{u"Excel文件共有：3 条数据，其中导入失败：0 条。"_s});
                w->hostDialog()->grab().save(ScreenshotPath(u"import-3-done.png"_s));
                w->closeWindow();
            },
            {.seen = &seen});
        QTest::mouseClick(goods->btn9, Qt::LeftButton);
        QVERIFY(seen);

        // The list shows them after its reload.
        QCOMPARE(goods->DbGrdEh1->rowCount(), 0);
        QTest::mouseClick(goods->btn27, Qt::LeftButton);
        QCOMPARE(column(goods->DbGrdEh1, u"SPMC"), (QStringList{u"六角螺栓"_s, u"平垫圈"_s, u"膨胀螺丝"_s}));
        QCOMPARE(column(goods->DbGrdEh1, u"TXM"),
                 (QStringList{u"6901000000011"_s, u"6901000000028"_s, u"6901000000035"_s}));
        QCOMPARE(column(goods->DbGrdEh1, u"DJ"), (QStringList{u"0.05"_s, u"0.35"_s, u"1.2"_s}));
        main->grab().save(ScreenshotPath(u"import-4-goods-list.png"_s));

        // A partner sheet of an .xls workbook from elsewhere, mapped by hand: the names, nothing else.
        auto *partners = openFromMenu<TFrmWangLaiDanWeiGuanLi>(main, u"mnWangLaiDanWei"_s);
        QVERIFY(partners);
        const QString xls = QStringLiteral(SENDORA_SHARED_DIR "/fixtures/xls/vietnamese-utf8.xls");
        SetFileDialogHook([&](QWidget *, const TFileDialogRequest &) { return xls; });
        seen = false;
        answers.clear();
        modals.whenModal<TFrmExcelImport>(
            [&](TFrmExcelImport *w) {
                QTest::mouseClick(w->btnChooseFile, Qt::LeftButton);
                QCOMPARE(w->sheetColumns(), QStringList{u"Mô tả"_s});
                for (int row = 2; row < w->StrGrd1->RowCount(); ++row)
                    QVERIFY(pick(w->StrGrd1, row, TFrmExcelImport::NotImported));
                w->hostDialog()->grab().save(ScreenshotPath(u"import-5-partners-mapped.png"_s));
                QTest::mouseClick(w->btnStart, Qt::LeftButton);
                QVERIFY(QTest::qWaitFor([&] { return !w->isImporting(); }, 60000));
                w->closeWindow();
            },
            {.seen = &seen});
        QTest::mouseClick(partners->btn9, Qt::LeftButton);
        QVERIFY(seen);
        SetFileDialogHook({});
        QCOMPARE(answers.texts(), QStringList{u"Excel文件共有：6 条数据，其中导入失败：0 条。"_s});
        QTest::mouseClick(partners->btn27, Qt::LeftButton);
        QCOMPARE(partners->DbGrdEh1->rowCount(), 6);
        QVERIFY(column(partners->DbGrdEh1, u"DWMC").contains(u"CÁT MỊN"_s));
        main->grab().save(ScreenshotPath(u"import-6-partner-list.png"_s));
    }
};

QTEST_MAIN(TestExcelImportUser)
#include "tst_excelimport_user.moc"
