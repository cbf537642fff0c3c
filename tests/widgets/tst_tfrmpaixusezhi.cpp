// The sort settings dialog driven with real clicks and keys, offscreen.

#include "common/lbzdsets.h"
#include "common/tcols_vo.h"
#include "widgets/tfrmpaixusezhi.h"
#include "common/utils.h"
#include "scriptedanswers.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The dialog is opened on a layout, worked with the mouse and keyboard through the helpers in
// Dialog, and closed by saving or cancelling. The layout holds two sorts side by side: SortField
// with SortValue for one column, and the lists SortFields and SortValues, paired by index, for
// several; SortType says which counts. The dialog edits the lists and the type. Its sort list
// shows captions while the layout stores field names, so saving has to translate back, and fails
// if a caption belongs to no column.
class TstTFrmPaiXuSeZhi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensInSingleMode();
    void opensInMultiMode();
    void unknownSortTypeCloses();
    void switchingModes();
    void saveTwoColumns();
    void addingTwiceIsRefused();
    void removeDownToThePlaceholder();
    void moveUpAndDown();
    void unknownCaptionStopsSaving();
    void saveSingleModeKeepsTheClickedSort();
    void cancel();

private:
    // Finds the widgets anew on each call instead of keeping pointers, because rows and their
    // direction boxes come and go while a test runs.
    struct Dialog
    {
        TFrmPaiXuSeZhi dlg;
        QListWidget *available() { return dlg.findChild<QListWidget *>(); }
        QTableWidget *sortList() { return dlg.findChild<QTableWidget *>(); }
        QRadioButton *radio(const char *name) { return dlg.findChild<QRadioButton *>(QLatin1StringView(name)); }
        // On the indicator, where the user clicks; the button itself is as wide as the dialog.
        void clickRadio(const char *name)
        {
            QRadioButton *r = radio(name);
            QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(8, r->height() / 2));
        }
        // The panel with the controls for several columns. In single mode it is disabled, and Qt
        // then passes no clicks to the widgets in it.
        QFrame *panel() { return dlg.findChild<QFrame *>(u"PnlDuoLie"_s); }
        void click(const char *name)
        {
            QTest::mouseClick(dlg.findChild<QPushButton *>(QLatin1StringView(name)), Qt::LeftButton);
        }
        // The direction is a combo box set into column 1 of the row, not an item of the table; a
        // row without one gives a null pointer.
        QComboBox *direction(int row) { return qobject_cast<QComboBox *>(sortList()->cellWidget(row, 1)); }
        // Writes each row as caption/direction, for example 单价/降, so order and directions are
        // compared in one step. It needs an item and a direction box in each row.
        QStringList rows()
        {
            QStringList r;
            for (int i = 0; i < sortList()->rowCount(); ++i)
                r << sortList()->item(i, 0)->text() + u'/' + direction(i)->currentText();
            return r;
        }
        void chooseAvailable(const QString &caption)
        {
            // The caption must match exactly one the list offers, as the first hit is used without
            // a check. The rectangle is in viewport coordinates, so the click goes to the viewport
            // and not to the list.
            const auto items = available()->findItems(caption, Qt::MatchExactly);
            QTest::mouseClick(available()->viewport(), Qt::LeftButton, {},
                              available()->visualItemRect(items.first()).center());
        }
        void chooseSortRow(int row)
        {
            // Clicks column 0, because a click in column 1 would land on the combo box and open
            // it.
            QTest::mouseClick(sortList()->viewport(), Qt::LeftButton, {},
                              sortList()->visualItemRect(sortList()->item(row, 0)).center());
        }
    };
    std::unique_ptr<Dialog> open(TCols_vo &cols)
    {
        auto d = std::make_unique<Dialog>();
        d->dlg.Lbzd = &cols;
        d->dlg.show();
        // Null tells the test that the window did not appear; QVERIFY cannot be used here, as it
        // returns without a value.
        if (!QTest::qWaitForWindowExposed(&d->dlg))
            return nullptr;
        return d;
    }

    std::unique_ptr<ScriptedAnswers> m_shown; // every message box of the test
};

void TstTFrmPaiXuSeZhi::init()
{
    // Also answers the boxes: a modal message without an answer would hold up the click that
    // caused it.
    m_shown = std::make_unique<ScriptedAnswers>();
}

void TstTFrmPaiXuSeZhi::cleanup()
{
    m_shown.reset();
}

void TstTFrmPaiXuSeZhi::opensInSingleMode()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols); // sort SPMC DESC, LBBH and ID always hidden
    auto d = open(cols);
    QVERIFY(d);
    QCOMPARE(d->dlg.windowTitle(), u"排序设置"_s);
    QVERIFY(d->radio("RbDanLie")->isChecked());
    QVERIFY(!d->radio("RbDuoLie")->isChecked());
    QCOMPARE(d->radio("RbDanLie")->text(), u"单列排序"_s);
    QCOMPARE(d->radio("RbDuoLie")->text(), u"多列排序"_s);
    QStringList labels;
    for (const QLabel *l : d->dlg.findChildren<QLabel *>())
        labels << l->text();
    QVERIFY(labels.contains(u"选择此排序方式时，只需要在列标题上点击，就会根据所点击的列进行排序。"_s));
    QVERIFY(labels.contains(u"此排序方式会根据排序列的先后顺序各自排序，点击标题栏仅对参与排序的列有效。"_s));
    QVERIFY(!d->panel()->isEnabled());

    QStringList captions;
    for (int i = 0; i < d->available()->count(); ++i)
        captions << d->available()->item(i)->text();
    // Seven of the nine columns are offered; the always hidden LBBH and ID cannot be sorted by.
    QCOMPARE(captions,
             (QStringList{u"商品名称"_s, u"型号规格"_s, u"单位"_s, u"单价"_s, u"备注"_s, u"助记码"_s, u"条形码"_s}));
    QCOMPARE(d->available()->currentRow(), 0);
    QCOMPARE(d->sortList()->horizontalHeaderItem(0)->text(), u"列名"_s);
    QCOMPARE(d->sortList()->horizontalHeaderItem(1)->text(), u"排序方式"_s);
    // The sort list is filled in single mode too, though its panel is disabled, so switching to
    // several columns starts from the stored list.
    QCOMPARE(d->rows(), QStringList{u"商品名称/降"_s});
    QCOMPARE(d->direction(0)->count(), 2);
    QCOMPARE(d->direction(0)->itemText(0), u"升"_s);
    QCOMPARE(d->direction(0)->itemText(1), u"降"_s);
}

void TstTFrmPaiXuSeZhi::opensInMultiMode()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    cols.SortType = MuiltFieldSort;
    // Field names are matched without regard to case: dj finds 单价.
    cols.SortFields = {u"dj"_s, u"SPMC"_s};
    // ASC is read as rising in capitals too. The text up is no known direction, and such a value
    // is shown as 降.
    cols.SortValues = {u"ASC"_s, u"up"_s};
    auto d = open(cols);
    QVERIFY(d);
    QVERIFY(d->radio("RbDuoLie")->isChecked());
    QVERIFY(!d->radio("RbDanLie")->isChecked());
    QVERIFY(d->panel()->isEnabled());
    QVERIFY(d->panel()->isVisible());
    QCOMPARE(d->rows(), (QStringList{u"单价/升"_s, u"商品名称/降"_s}));
}

void TstTFrmPaiXuSeZhi::unknownSortTypeCloses()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    cols.SortType = TSortType(5);
    // Built by hand and not through open(), because this dialog closes by itself and waiting for
    // its window could fail.
    TFrmPaiXuSeZhi dlg;
    dlg.Lbzd = &cols;
    dlg.show();
    // Polls while events run, so it does not matter whether the dialog closes during show() or
    // shortly after.
    QTRY_VERIFY(!dlg.isVisible());
    QCOMPARE(m_shown->texts(), QStringList{u"传入类型错误！"_s});
    QVERIFY(!dlg.HadSave);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

void TstTFrmPaiXuSeZhi::switchingModes()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    auto d = open(cols);
    QVERIFY(d);
    // Kept from single mode, because the dialog grows when the panel is needed. The check compares
    // the two heights and names no number.
    const int singleHeight = d->dlg.height();
    d->clickRadio("RbDuoLie");
    QVERIFY(d->radio("RbDuoLie")->isChecked());
    QVERIFY(!d->radio("RbDanLie")->isChecked());
    QVERIFY(d->panel()->isEnabled());
    QVERIFY(d->dlg.height() > singleHeight);
    d->clickRadio("RbDanLie");
    QVERIFY(d->radio("RbDanLie")->isChecked());
    QVERIFY(!d->radio("RbDuoLie")->isChecked());
    QVERIFY(!d->panel()->isEnabled());
}

void TstTFrmPaiXuSeZhi::saveTwoColumns()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    auto d = open(cols);
    QVERIFY(d);
    // Has to come first: the panel below takes no input until this mode is chosen.
    d->clickRadio("RbDuoLie");
    // 商品名称 is in the list with 降: make it 升 with the keyboard.
    d->direction(0)->setFocus();
    // 降 is the second entry and 升 the first, so one key up changes the direction.
    QTest::keyClick(d->direction(0), Qt::Key_Up);
    d->chooseAvailable(u"单价"_s);
    d->click("btnAdd");
    // A newly added column starts with 降.
    QCOMPARE(d->rows(), (QStringList{u"商品名称/升"_s, u"单价/降"_s}));
    d->click("btnSave");

    QVERIFY(d->dlg.HadSave);
    QVERIFY(!d->dlg.isVisible());
    QCOMPARE(cols.SortFields, (QStringList{u"SPMC"_s, u"DJ"_s}));
    // Saving writes the directions in small letters, although the standard set came with DESC.
    QCOMPARE(cols.SortValues, (QStringList{u"asc"_s, u"desc"_s}));
    QCOMPARE(cols.SortType, MuiltFieldSort);
    QVERIFY(m_shown->texts().isEmpty());
}

void TstTFrmPaiXuSeZhi::addingTwiceIsRefused()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    cols.SortType = MuiltFieldSort;
    auto d = open(cols);
    QVERIFY(d);
    d->chooseAvailable(u"商品名称"_s);
    d->click("btnAdd");
    QCOMPARE(m_shown->texts(), QStringList{u"此列已在排序列中，不可重复添加！"_s});
    d->chooseAvailable(u"条形码"_s);
    d->click("btnAdd");
    // The choice in the list stays after adding, so the second click tries the same column again
    // and is refused. That makes two messages in this test.
    d->click("btnAdd");
    QCOMPARE(m_shown->texts().size(), 2);
    QCOMPARE(d->rows(), (QStringList{u"商品名称/降"_s, u"条形码/降"_s}));
}

void TstTFrmPaiXuSeZhi::removeDownToThePlaceholder()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    cols.SortType = MuiltFieldSort;
    auto d = open(cols);
    QVERIFY(d);
    d->chooseAvailable(u"单位"_s);
    d->click("btnAdd");
    d->chooseSortRow(0);
    d->click("btnRemove");
    QCOMPARE(d->rows(), QStringList{u"单位/降"_s});
    // No row is chosen again: after the first removal the remaining row is the current one.
    d->click("btnRemove");
    // An empty list is one empty row, which saving reports as row 1.
    QCOMPARE(d->sortList()->rowCount(), 1);
    QVERIFY(d->sortList()->item(0, 0)->text().isEmpty());
    // Removing the empty row leaves it in place, so the list does not fall below one row.
    d->click("btnRemove");
    QCOMPARE(d->sortList()->rowCount(), 1);
    d->click("btnSave");
    QCOMPARE(m_shown->texts(), QStringList{u"第1行的列不存在！"_s});
    QVERIFY(d->dlg.isVisible());
    // A refused save leaves the dialog open and the layout as it was, so the user can correct the
    // list.
    QVERIFY(!d->dlg.HadSave);
    QCOMPARE(cols.SortFields, QStringList{u"SPMC"_s});

    // Adding takes the empty row's place.
    d->chooseAvailable(u"助记码"_s);
    d->click("btnAdd");
    QCOMPARE(d->rows(), QStringList{u"助记码/降"_s});
}

void TstTFrmPaiXuSeZhi::moveUpAndDown()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    cols.SortType = MuiltFieldSort;
    cols.SortFields = {u"SPMC"_s, u"DJ"_s, u"DW"_s};
    cols.SortValues = {u"asc"_s, u"desc"_s, u"asc"_s};
    auto d = open(cols);
    QVERIFY(d);
    // The column is followed through the moves: 商品名称 goes from row 0 to 1, to 2, and back to 1.
    // Its direction 升 goes with it, and so does the current row, so no new choice is needed
    // between the clicks.
    d->chooseSortRow(0);
    d->click("btnSortUp"); // nothing at the top
    QCOMPARE(d->rows(), (QStringList{u"商品名称/升"_s, u"单价/降"_s, u"单位/升"_s}));
    d->click("btnSortDown");
    QCOMPARE(d->rows(), (QStringList{u"单价/降"_s, u"商品名称/升"_s, u"单位/升"_s}));
    QCOMPARE(d->sortList()->currentRow(), 1);
    d->click("btnSortDown");
    QCOMPARE(d->sortList()->currentRow(), 2);
    d->click("btnSortDown"); // nothing at the bottom
    QCOMPARE(d->rows(), (QStringList{u"单价/降"_s, u"单位/升"_s, u"商品名称/升"_s}));
    d->click("btnSortUp");
    QCOMPARE(d->rows(), (QStringList{u"单价/降"_s, u"商品名称/升"_s, u"单位/升"_s}));
    QCOMPARE(d->sortList()->currentRow(), 1);
    d->click("btnSave");
    // Both lists have to be reordered alike, since a field and its direction belong together by
    // index alone.
    QCOMPARE(cols.SortFields, (QStringList{u"DJ"_s, u"SPMC"_s, u"DW"_s}));
    QCOMPARE(cols.SortValues, (QStringList{u"desc"_s, u"asc"_s, u"asc"_s}));
}

void TstTFrmPaiXuSeZhi::unknownCaptionStopsSaving()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    cols.SortType = MuiltFieldSort;
    // A field the layout does not have still takes up a row. The message counts from 1, so index 1
    // is reported as row 2.
    cols.SortFields = {u"SPMC"_s, u"NOSUCH"_s};
    cols.SortValues = {u"asc"_s, u"asc"_s};
    auto d = open(cols);
    QVERIFY(d);
    d->click("btnSave");
    QCOMPARE(m_shown->texts(), QStringList{u"第2行的列不存在！"_s});
    QVERIFY(!d->dlg.HadSave);
    QCOMPARE(cols.SortFields, (QStringList{u"SPMC"_s, u"NOSUCH"_s}));
}

void TstTFrmPaiXuSeZhi::saveSingleModeKeepsTheClickedSort()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    cols.SortType = MuiltFieldSort;
    // The sort for one column differs from the list on purpose, so that the checks can tell which
    // of the two a save has touched.
    cols.SortField = u"DJ"_s;
    cols.SortValue = u"asc"_s;
    auto d = open(cols);
    QVERIFY(d);
    d->chooseAvailable(u"型号规格"_s);
    d->click("btnAdd");
    // The column is added before the switch, as the panel is disabled afterwards.
    d->clickRadio("RbDanLie");
    d->click("btnSave");
    QVERIFY(d->dlg.HadSave);
    QCOMPARE(cols.SortType, SingleFieldSort);
    // The list is saved in single mode as well and is there again when the user goes back to
    // several columns.
    QCOMPARE(cols.SortFields, (QStringList{u"SPMC"_s, u"XHGG"_s}));
    QCOMPARE(cols.SortValues, (QStringList{u"desc"_s, u"desc"_s}));
    QCOMPARE(cols.SortField, u"DJ"_s);
    QCOMPARE(cols.SortValue, u"asc"_s);
}

void TstTFrmPaiXuSeZhi::cancel()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    auto d = open(cols);
    QVERIFY(d);
    d->clickRadio("RbDuoLie");
    d->chooseAvailable(u"单价"_s);
    d->click("btnAdd");
    d->click("btnCancel");
    QVERIFY(!d->dlg.HadSave);
    QVERIFY(!d->dlg.isVisible());
    QCOMPARE(cols.SortType, SingleFieldSort);
    QCOMPARE(cols.SortFields, QStringList{u"SPMC"_s});
    // DESC still in capitals shows that nothing was written back, for saving would have stored
    // desc.
    QCOMPARE(cols.SortValues, QStringList{u"DESC"_s});
}

QTEST_MAIN(TstTFrmPaiXuSeZhi)
#include "tst_tfrmpaixusezhi.moc"
