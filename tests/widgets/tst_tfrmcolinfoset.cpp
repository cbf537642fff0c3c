// The column settings dialog driven with real clicks and keys, offscreen, in both modes.

#include "common/lbzdsets.h"
#include "common/tcols_vo.h"
#include "widgets/tfrmcolinfoset.h"
#include "widgets/tmystringgrid2.h"
#include "common/utils.h"
#include "scriptedanswers.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Starts at row 1, since row 0 holds the headings. The result is therefore counted from 0: entry 0
// is grid row 1.
QStringList column(const TMyStringGrid2 *g, int col)
{
    QStringList texts;
    for (int r = 1; r < g->RowCount(); ++r)
        texts << g->Cells(col, r);
    return texts;
}

// Gives the order of the layout itself, hidden columns included, while column() gives the order
// and the rows the dialog shows. Comparing both kinds of list tells a move in the grid from a
// saved one.
QStringList fields(const TCols_vo &cols)
{
    QStringList f;
    for (const TColInfo_vo &c : cols.ColInfos)
        f << c.DbZdm;
    return f;
}

} // namespace

// Each test prepares a layout, hands it to open() with the mode to show, works the buttons through
// Dialog and then looks at two places: the grid, which changes at once, and the layout, which must
// not change before btnSave. The mode Xs handles display settings and Tx fill-in settings; both
// use the same grid, where column 1 is the caption, 2 the alignment and 3 the display or fill-in
// mode. Message boxes are answered and recorded by m_shown, so a refusal can be checked by its
// text and their number.
class TstTFrmColInfoSet : public QObject
{
    Q_OBJECT

private slots:
    // A new recorder for each test, so the message counts start at zero and no text of an earlier
    // test is found.
    void init();
    void cleanup();

    void displayModeOpens();
    void fillInModeOpens();
    void moveRows();
    void toggleAlignment();
    void toggleDisplayModeAndRefusal();
    void toggleFillInModeAndRefusal();
    void noRowIsRefused();
    void saveDisplaySettings();
    void saveFillInSettings();
    void cancelLeavesLayoutAlone();

private:
    // Holds the dialog together with what the tests reach into. Buttons are found by object name,
    // so renaming one in the dialog breaks the tests although its caption stays.
    struct Dialog
    {
        TFrmColInfoSet dlg;
        TMyStringGrid2 *grid = nullptr;
        QPushButton *button(const char *name) { return dlg.findChild<QPushButton *>(QLatin1StringView(name)); }
        // Sends a real mouse event instead of calling the slot, so a button that is disabled does
        // nothing here either.
        void click(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    };
    // Opens the dialog on the layout the way a window does (modal, already shown).
    std::unique_ptr<Dialog> open(TCols_vo &cols, TSetType type)
    {
        auto d = std::make_unique<Dialog>();
        // The dialog gets a pointer and writes through it on saving, so the layout has to outlive
        // it. The tests declare cols before d, which destroys the dialog first.
        d->dlg.Lbzd = &cols;
        d->dlg.ShowType = type;
        d->dlg.show();
        // QVERIFY returns without a value and cannot be used in a function with a result. A null
        // pointer reports the failure instead, and the tests check it before going on.
        if (!QTest::qWaitForWindowExposed(&d->dlg))
            return nullptr;
        d->grid = d->dlg.findChild<TMyStringGrid2 *>(u"StrGrd1"_s);
        return d;
    }
    // Moves the current row with the arrow keys, one row per key. The row must be one the grid
    // has, otherwise Row() does not reach it and the loop does not end.
    void goToRow(Dialog &d, int row)
    {
        d.grid->setFocus();
        while (d.grid->Row() < row)
            QTest::keyClick(d.grid, Qt::Key_Down);
        while (d.grid->Row() > row)
            QTest::keyClick(d.grid, Qt::Key_Up);
    }

    std::unique_ptr<ScriptedAnswers> m_shown; // every message box of the test
};

void TstTFrmColInfoSet::init()
{
    m_shown = std::make_unique<ScriptedAnswers>();
}

void TstTFrmColInfoSet::cleanup()
{
    m_shown.reset();
}

void TstTFrmColInfoSet::displayModeOpens()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols); // 9 columns, LBBH and ID always hidden
    // A hidden column still gets a row, marked 隐藏, so that the user can show it again. Just the
    // always hidden ones are left out.
    cols.ColInfos[cols.IndexOfDbZdm(u"DW"_s)].XSFS = lxsYinCang;
    cols.ColInfos[cols.IndexOfDbZdm(u"DJ"_s)].Dqfs = DqfsRight;
    cols.ColInfos[cols.IndexOfDbZdm(u"BZ"_s)].Dqfs = DqfsLeft;
    cols.ColInfos[cols.IndexOfDbZdm(u"TXM"_s)].Xh = -1; // the dialog orders by position first
    cols.setSuoDinLieSu(2);
    auto d = open(cols, Xs);
    QVERIFY(d);

    QCOMPARE(d->dlg.windowTitle(), u"列设置"_s);
    QStringList labels;
    for (const QLabel *l : d->dlg.findChildren<QLabel *>())
        labels << l->text();
    QVERIFY(labels.contains(u"列显示设置"_s));
    QVERIFY(labels.contains(u"左侧锁定列"_s));
    QCOMPARE(d->grid->ColCount(), 4);
    QCOMPARE(d->grid->Cells(1, 0), u"列名"_s);
    QCOMPARE(d->grid->Cells(2, 0), u"对齐方式"_s);
    QCOMPARE(d->grid->Cells(3, 0), u"是否显示"_s);
    QCOMPARE(d->grid->XuHaoLieBiaoTi, u"序号"_s);
    QCOMPARE(d->button("btnMode")->text(), u"切换是否显示"_s);
    QCOMPARE(d->button("btnUp")->text(), u"向上移动"_s);
    QCOMPARE(d->button("btnDown")->text(), u"向下移动"_s);
    QCOMPARE(d->button("btnAlign")->text(), u"切换对齐方式"_s);
    QCOMPARE(d->button("btnSave")->text(), u"保存当前设置"_s);
    QCOMPARE(d->button("btnCancel")->text(), u"取消不作保存"_s);

    // One heading row and seven columns: nine in the layout less LBBH and ID.
    QCOMPARE(d->grid->RowCount(), 8);
    QCOMPARE(column(d->grid, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s}));
    // 条形码 is last in the standard set and comes first here through its position -1. The others
    // keep their order.
    QCOMPARE(column(d->grid, 1),
             (QStringList{u"条形码"_s, u"商品名称"_s, u"型号规格"_s, u"单位"_s, u"单价"_s, u"备注"_s, u"助记码"_s}));
    QCOMPARE(column(d->grid, 2), (QStringList{u"中间对齐"_s, u"中间对齐"_s, u"中间对齐"_s, u"中间对齐"_s, u"右对齐"_s,
                                              u"左对齐"_s, u"中间对齐"_s}));
    QCOMPARE(column(d->grid, 3),
             (QStringList{u"必显"_s, u"必显"_s, u"必显"_s, u"隐藏"_s, u"显示"_s, u"显示"_s, u"显示"_s}));
    auto *spin = d->dlg.findChild<QSpinBox *>();
    QVERIFY(spin->isVisible());
    QCOMPARE(spin->value(), 2);
    QCOMPARE(spin->minimum(), 0);
    QCOMPARE(spin->maximum(), 4);
}

// In this mode column 3 tells whether a field is filled in, and the count of locked columns makes
// no sense, so its spin box is hidden.
void TstTFrmColInfoSet::fillInModeOpens()
{
    TCols_vo cols;
    ShdCbzdSetPro(cols); // lsh and XH are never filled in
    auto d = open(cols, Tx);
    QVERIFY(d);
    QCOMPARE(d->grid->Cells(3, 0), u"是否填写"_s);
    QCOMPARE(d->button("btnMode")->text(), u"切换是否填写"_s);
    QCOMPARE(column(d->grid, 1),
             (QStringList{u"商品名称"_s, u"型号规格"_s, u"单位"_s, u"单价"_s, u"数量"_s, u"金额"_s, u"备注"_s}));
    QCOMPARE(column(d->grid, 3), QStringList(7, u"必填"_s));
    // The spin box exists in both modes. It is its visibility that depends on ShowType.
    QVERIFY(!d->dlg.findChild<QSpinBox *>()->isVisible());
}

void TstTFrmColInfoSet::moveRows()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    auto d = open(cols, Xs);
    QVERIFY(d);
    const QStringList start = column(d->grid, 1);

    QCOMPARE(d->grid->Row(), 1);
    // A move past either end is passed over without a message, which the last check of this test
    // confirms.
    d->click("btnUp"); // not on row 1
    QCOMPARE(column(d->grid, 1), start);
    QCOMPARE(d->grid->Row(), 1);

    d->click("btnDown");
    // The current row goes along with the moved column, so repeated clicks carry the same column
    // further.
    QCOMPARE(d->grid->Row(), 2);
    QCOMPARE(column(d->grid, 1).mid(0, 2), (QStringList{u"型号规格"_s, u"商品名称"_s}));
    // The numbers in column 0 belong to the place and not to the column: after the swap they still
    // read 1, 2.
    QCOMPARE(column(d->grid, 0).mid(0, 2), (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(d->grid->Cells(3, 1), u"必显"_s);

    goToRow(*d, 7);
    QCOMPARE(d->grid->Row(), 7);
    const QStringList beforeLast = column(d->grid, 1);
    d->click("btnDown"); // not on the last row
    QCOMPARE(column(d->grid, 1), beforeLast);
    QCOMPARE(d->grid->Row(), 7);
    d->click("btnUp");
    QCOMPARE(d->grid->Row(), 6);
    QCOMPARE(d->grid->Cells(1, 6), u"条形码"_s);
    QCOMPARE(d->grid->Cells(1, 7), u"助记码"_s);
    QCOMPARE(column(d->grid, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s}));
    QVERIFY(m_shown->texts().isEmpty());
}

void TstTFrmColInfoSet::toggleAlignment()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    cols.ColInfos[0].Dqfs = DqfsLeft;
    auto d = open(cols, Xs);
    QVERIFY(d);
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        // Read before the click, so the first text is the starting value. Four readings show the
        // cycle of three closing: left, right, centre, left again.
        seen << d->grid->Cells(2, 1);
        d->click("btnAlign");
    }
    QCOMPARE(seen, (QStringList{u"左对齐"_s, u"右对齐"_s, u"中间对齐"_s, u"左对齐"_s}));
    QCOMPARE(cols.ColInfos[0].Dqfs, quint8(DqfsLeft)); // nothing changes before saving
}

void TstTFrmColInfoSet::toggleDisplayModeAndRefusal()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    auto d = open(cols, Xs);
    QVERIFY(d);
    // Row 1 is current after opening. Its mode is fixed, so the click gives a message and leaves
    // the cell as it was.
    d->click("btnMode"); // 商品名称 is always shown
    QCOMPARE(m_shown->texts(), QStringList{u"该列为“必显”或者“必隐”列不能更改显示方式！"_s});
    QCOMPARE(d->grid->Cells(3, 1), u"必显"_s);

    goToRow(*d, 3); // 单位
    QCOMPARE(d->grid->Cells(1, 3), u"单位"_s);
    d->click("btnMode");
    QCOMPARE(d->grid->Cells(3, 3), u"隐藏"_s);
    d->click("btnMode");
    QCOMPARE(d->grid->Cells(3, 3), u"显示"_s);
    // Still the one message from the refusal above; the two allowed changes added none.
    QCOMPARE(m_shown->texts().size(), 1);
}

void TstTFrmColInfoSet::toggleFillInModeAndRefusal()
{
    TCols_vo cols;
    ShdCbzdSetPro(cols);
    // Unlike the entry grid, the dialog lists a column set to ltxBuTian, because this is where it
    // can be switched on again. It stands in row 7 as 不填.
    cols.ColInfos[cols.IndexOfDbZdm(u"BZ"_s)].TXfs = ltxBuTian;
    cols.ColInfos[cols.IndexOfDbZdm(u"XHGG"_s)].TXfs = ltxTianXie;
    auto d = open(cols, Tx);
    QVERIFY(d);
    d->click("btnMode");
    QCOMPARE(m_shown->texts(), QStringList{u"该列为“必填”或者“必不填”列不能更改显示方式！"_s});
    QCOMPARE(d->grid->Cells(3, 1), u"必填"_s);

    goToRow(*d, 2);
    QCOMPARE(d->grid->Cells(3, 2), u"填写"_s);
    d->click("btnMode");
    QCOMPARE(d->grid->Cells(3, 2), u"不填"_s);
    goToRow(*d, 7);
    QCOMPARE(d->grid->Cells(3, 7), u"不填"_s);
    d->click("btnMode");
    QCOMPARE(d->grid->Cells(3, 7), u"填写"_s);
    QCOMPARE(m_shown->texts().size(), 1);
}

void TstTFrmColInfoSet::noRowIsRefused()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    // With every column always hidden no row is left to work on, and each of the four buttons has
    // to say so instead of acting on an empty row.
    for (TColInfo_vo &c : cols.ColInfos)
        c.XSFS = lxsBiYin;
    auto d = open(cols, Xs);
    QVERIFY(d);
    for (const char *b : {"btnUp", "btnDown", "btnAlign", "btnMode"})
        d->click(b);
    QCOMPARE(m_shown->texts(), QStringList(4, u"没有选择的列！"_s));

    // Saving such a layout keeps every column.
    d->click("btnSave");
    QVERIFY(d->dlg.HasSave);
    QCOMPARE(cols.ColCount(), 9);
}

void TstTFrmColInfoSet::saveDisplaySettings()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    // Gives each column its starting place as Xh. After the save these numbers show where a column
    // came from.
    for (int i = 0; i < cols.ColCount(); ++i)
        cols.ColInfos[i].Xh = i;
    auto d = open(cols, Xs);
    QVERIFY(d);

    d->click("btnDown");  // 型号规格 first, 商品名称 second (now current)
    d->click("btnAlign"); // 商品名称 → 左对齐
    goToRow(*d, 4);       // 单价
    d->click("btnMode");  // 单价 → 隐藏
    d->click("btnAlign");
    // Two clicks, because the cycle goes from centre to left and then to right.
    d->click("btnAlign"); // 单价 → 左对齐 → 右对齐
    auto *spin = d->dlg.findChild<QSpinBox *>();
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up); // 0 → 1
    d->click("btnSave");

    QVERIFY(d->dlg.HasSave);
    QVERIFY(!d->dlg.isVisible());
    QCOMPARE(d->dlg.result(), int(QDialog::Accepted));
    // Saving writes the columns in the order of the rows and puts those without a row behind them,
    // so LBBH and ID are kept at the end.
    QCOMPARE(fields(cols),
             (QStringList{u"XHGG"_s, u"SPMC"_s, u"DW"_s, u"DJ"_s, u"BZ"_s, u"JM"_s, u"TXM"_s, u"LBBH"_s, u"ID"_s}));
    const TColInfo_vo &spmc = cols.ColInfos.at(1);
    QCOMPARE(spmc.Dqfs, quint8(DqfsLeft));
    QCOMPARE(spmc.XSFS, lxsBiXian);
    const TColInfo_vo &dj = cols.ColInfos.at(3);
    QCOMPARE(dj.XSFS, lxsYinCang);
    QCOMPARE(dj.Dqfs, quint8(DqfsRight));
    // Values the dialog does not show, such as XSWS, have to survive the reordering together with
    // their column.
    QCOMPARE(dj.XSWS, 2);
    QCOMPARE(dj.CxXsm, u"单价"_s);
    QCOMPARE(cols.SuoDinLieSu(), 1);
    // Positions are taken back from the grid later, not here.
    QCOMPARE(cols.ColInfos.at(0).Xh, 1);
    QCOMPARE(cols.ColInfos.at(1).Xh, 0);
}

void TstTFrmColInfoSet::saveFillInSettings()
{
    TCols_vo cols;
    ShdCbzdSetPro(cols);
    // The standard set has 备注 as 必填, which the mode button refuses to change. Set to ltxTianXie it
    // can be switched off.
    cols.ColInfos[cols.IndexOfDbZdm(u"BZ"_s)].TXfs = ltxTianXie;
    cols.setSuoDinLieSu(0);
    auto d = open(cols, Tx);
    QVERIFY(d);
    goToRow(*d, 7);      // 备注
    d->click("btnMode"); // → 不填
    d->click("btnUp");
    // The second step up: from row 7 over 金额 to 6, then over 数量 to 5, which is index 4 in the
    // saved layout.
    d->click("btnUp"); // above 金额 and 数量
    d->click("btnSave");
    QVERIFY(d->dlg.HasSave);
    QCOMPARE(fields(cols),
             (QStringList{u"SPMC"_s, u"XHGG"_s, u"DW"_s, u"DJ"_s, u"BZ"_s, u"SL"_s, u"JE"_s, u"lsh"_s, u"XH"_s}));
    QCOMPARE(cols.ColInfos.at(4).TXfs, ltxBuTian);
    QCOMPARE(cols.ColInfos.at(6).TXfs, ltxBiTian);
    QVERIFY(cols.ColInfos.at(6).SFZD);
    // lsh has no row in this mode. It moves behind the listed columns and keeps its mode.
    QCOMPARE(cols.ColInfos.at(7).TXfs, ltxBiBuTian);
}

void TstTFrmColInfoSet::cancelLeavesLayoutAlone()
{
    TCols_vo cols;
    SpzlLbzdSetPro(cols);
    // A full copy, as the dialog works on cols itself. Comparing whole lists also catches a change
    // in a value no test looks at by name.
    const TColinfos_vo before = cols.ColInfos;
    auto d = open(cols, Xs);
    QVERIFY(d);
    d->click("btnDown");
    d->click("btnAlign");
    goToRow(*d, 4);
    d->click("btnMode");
    // The locked count is changed as well, since it is not part of ColInfos and needs its own
    // check below.
    d->dlg.findChild<QSpinBox *>()->setValue(3);
    d->click("btnCancel");
    QVERIFY(!d->dlg.HasSave);
    QVERIFY(!d->dlg.isVisible());
    QCOMPARE(d->dlg.result(), int(QDialog::Rejected));
    QCOMPARE(cols.ColInfos, before);
    QCOMPARE(cols.SuoDinLieSu(), 0);
}

QTEST_MAIN(TstTFrmColInfoSet)
#include "tst_tfrmcolinfoset.moc"
