#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "widgets/tmystringgrid2.h"

using namespace Qt::StringLiterals;

namespace {

const QStringList kCaptions{u"商品名称"_s, u"型号规格"_s, u"单位"_s, u"单价"_s, u"数量"_s, u"金额"_s, u"备注"_s};

// A line grid as the note entry window builds it: 8 rows, the sequence column 51 wide.
void setUpLines(TMyStringGrid2 &g, int rows = 8)
{
    g.SetColCount(kCaptions.size() + 1);
    g.SetRowCount(rows);
    g.SetColWidths(0, 51);
    for (int c = 0; c < kCaptions.size(); ++c) {
        g.SetCells(c + 1, 0, kCaptions.at(c));
        g.SetColWidths(c + 1, 80);
    }
    g.SetColAligns(4, TMyStringGrid2::taRightJustify);
    g.SetColAligns(5, 1);
}

void show(TMyStringGrid2 &g)
{
    g.resize(700, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.setFocus();
}

// Types text as a keyboard would: each key goes to whichever widget has the focus at that moment, so the
// first key may open the editor and the rest land in it. Chinese characters arrive as text of an unknown key,
// as an input method delivers them.
void typeText(const QString &text)
{
    for (QChar ch : text) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        const int key = ch.unicode() < 128 ? int(ch.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    }
}

QLineEdit *editorLine(TMyStringGrid2 &)
{
    QWidget *w = QApplication::focusWidget();
    return qobject_cast<QLineEdit *>(w);
}

} // namespace

class TestTMyStringGrid2 : public QObject
{
    Q_OBJECT

private slots:
    // A commit or close signalled for an editor the view no longer has means the editor's bookkeeping is off.
    void init() { QTest::failOnWarning(QRegularExpression(u"does not belong to this view"_s)); }
    void cellsByCaption();
    void fixedValues_data();
    void fixedValues();
    void selfNumbering();
    void delRowMovesLaterRowsUp();
    void contentOperations();
    void canInputContentRow();
    void colAligns();
    void typingReplacesAndEnterMoves();
    void tabAndArrowNavigation();
    void f2KeepsTextEscCancels();
    void leftRightLeaveTheEditorAtTheTextsEdge_data();
    void leftRightLeaveTheEditorAtTheTextsEdge();
    void ellipsisButtonRaisesEvent();
    void pickListRaisesEvent();
    void typingReplacesInEveryEditorStyle_data();
    void typingReplacesInEveryEditorStyle();
    void inputMethodTextOpensTheEditor_data();
    void inputMethodTextOpensTheEditor();
    void selectCellAndKeyHooks();
    void readOnlyGrid();
    void coordinateLookups();
};

void TestTMyStringGrid2::cellsByCaption()
{
    TMyStringGrid2 g;
    QCOMPARE(g.ColCount(), 5);
    QCOMPARE(g.RowCount(), 5);
    setUpLines(g);
    QCOMPARE(g.ColCount(), 8);
    QCOMPARE(g.RowCount(), 8);
    QCOMPARE(g.ColWidths(0), 51);
    QCOMPARE(g.ColWidths(3), 80);
    QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), u"型号规格"_s);

    g.SetCellValue(u"商品名称"_s, 2, u"螺丝"_s);
    QCOMPARE(g.Cells(1, 2), u"螺丝"_s);
    QCOMPARE(g.GetCellValue(u"商品名称"_s, 2), u"螺丝"_s);
    g.SetCells(7, 3, u"急"_s);
    QCOMPARE(g.GetCellValue(u"备注"_s, 3), u"急"_s);
    QCOMPARE(g.columnOfCaption(u"单价"), 4);
    QCOMPARE(g.columnOfCaption(u"没有"), -1);
    // Captions in Latin letters are compared without regard to case.
    g.SetCells(7, 0, u"Memo"_s);
    QCOMPARE(g.GetCellValue(u"MEMO"_s, 3), u"急"_s);
    QCOMPARE(g.model()->index(2, 6).data().toString(), u"急"_s);
}

void TestTMyStringGrid2::fixedValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read"); // as the fixed decimal's shortest text; default 9.9 when not a number
    QTest::addColumn<int>("parsed");   // FixedDecimal::Parsed of the checked reading
    const int number = int(FixedDecimal::Parsed::Number), nan = int(FixedDecimal::Parsed::NotANumber),
              beyond = int(FixedDecimal::Parsed::OutOfRange);
    QTest::newRow("integer") << u"3"_s << u"3"_s << number;
    QTest::newRow("decimals") << u"12.5"_s << u"12.5"_s << number;
    QTest::newRow("blanks around") << u"  2.25 "_s << u"2.25"_s << number;
    QTest::newRow("empty") << QString() << u"9.9"_s << nan;
    QTest::newRow("letters") << u"abc"_s << u"9.9"_s << nan;
    QTest::newRow("beyond the range") << u"922337203685477.5808"_s << u"9.9"_s << beyond;
}

void TestTMyStringGrid2::fixedValues()
{
    QFETCH(QString, text);
    QFETCH(QString, read);
    TMyStringGrid2 g;
    setUpLines(g);
    g.SetCellValue(u"数量"_s, 1, text);
    QCOMPARE(g.GetCellValue(u"数量"_s, 1, FixedDecimal::fromText(u"9.9")).toText(), read);
    QFETCH(int, parsed);
    FixedDecimal checked = FixedDecimal::fromInt(5);
    QCOMPARE(int(g.ParseCellValue(u"数量"_s, 1, checked)), parsed);
    QCOMPARE(checked.toText(), parsed == int(FixedDecimal::Parsed::Number) ? read : u"0"_s);

    // Written in the shortest form: 1 stays 1, not 1.00.
    g.SetCellValue(u"单价"_s, 1, FixedDecimal::fromInt(1));
    QCOMPARE(g.GetCellValue(u"单价"_s, 1), u"1"_s);
    g.SetCellValue(u"单价"_s, 1, FixedDecimal::fromText(u"12.50"));
    QCOMPARE(g.GetCellValue(u"单价"_s, 1), u"12.5"_s);
}

void TestTMyStringGrid2::selfNumbering()
{
    TMyStringGrid2 g;
    setUpLines(g, 4);
    QAbstractItemModel *m = g.model();
    auto number = [&](int row) { return m->headerData(row - 1, Qt::Vertical).toString(); };
    QCOMPARE(number(1), u"1"_s);
    QCOMPARE(number(3), u"3"_s);
    g.AppendRows(2);
    QCOMPARE(g.RowCount(), 6);
    QCOMPARE(number(5), u"5"_s);
    g.DelRow(2);
    QCOMPARE(g.RowCount(), 5);
    QCOMPARE(number(4), u"4"_s);
    // Text written into the sequence column is shown instead of the number; blanks are not.
    g.SetCells(0, 2, u"赠"_s);
    QCOMPARE(number(2), u"赠"_s);
    g.SetCells(0, 2, u"  "_s);
    QCOMPARE(number(2), u"2"_s);
    QCOMPARE(g.XuHaoLieBiaoTi, QString());
    g.SetXuHaoLieBiaoTi(u"序号"_s);
    QCOMPARE(g.XuHaoLieBiaoTi, u"序号"_s);
}

void TestTMyStringGrid2::delRowMovesLaterRowsUp()
{
    TMyStringGrid2 g;
    setUpLines(g, 5);
    for (int r = 1; r <= 4; ++r) {
        g.SetCells(1, r, u"商品%1"_s.arg(r));
        g.SetCells(0, r, r == 3 ? u"赠"_s : QString());
    }
    g.DelRow(2);
    QCOMPARE(g.RowCount(), 4);
    QCOMPARE(g.Cells(1, 1), u"商品1"_s);
    QCOMPARE(g.Cells(1, 2), u"商品3"_s);
    QCOMPARE(g.Cells(0, 2), u"赠"_s); // the sequence column moved up too
    QCOMPARE(g.Cells(1, 3), u"商品4"_s);
    // The last row: the count drops.
    g.DelRow(3);
    QCOMPARE(g.RowCount(), 3);
    QCOMPARE(g.Cells(1, 2), u"商品3"_s);
    // Outside the data rows nothing happens.
    g.DelRow(0);
    g.DelRow(3);
    QCOMPARE(g.RowCount(), 3);
    QCOMPARE(g.Cells(1, 0), u"商品名称"_s);
    // The only data row is emptied rather than removed: a grid keeps one data row.
    g.DelRow(1);
    g.DelRow(1);
    QCOMPARE(g.RowCount(), 2);
    QCOMPARE(g.Cells(1, 1), QString());
}

void TestTMyStringGrid2::contentOperations()
{
    TMyStringGrid2 g;
    setUpLines(g, 4);
    for (int r = 1; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            g.SetCells(c, r, u" x%1%2 "_s.arg(c).arg(r));
    g.TrimContent();
    QCOMPARE(g.Cells(3, 2), u"x32"_s);
    QCOMPARE(g.Cells(0, 2), u" x02 "_s); // the sequence column is not data
    QCOMPARE(g.Cells(2, 0), u"型号规格"_s);

    g.DelRowContent(2);
    QCOMPARE(g.Cells(3, 2), QString());
    QCOMPARE(g.Cells(3, 1), u"x31"_s);
    QCOMPARE(g.Cells(0, 2), u" x02 "_s);
    g.DelRowContent(9); // outside: nothing
    g.DelRowContent(0);
    QCOMPARE(g.Cells(1, 0), u"商品名称"_s);

    g.DelContent();
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 8; ++c)
            QCOMPARE(g.Cells(c, r), QString());
    QCOMPARE(g.Cells(1, 0), u"商品名称"_s);
    QCOMPARE(g.Cells(0, 3), u" x03 "_s);
}

void TestTMyStringGrid2::canInputContentRow()
{
    TMyStringGrid2 g;
    setUpLines(g, 4);
    g.SetCellValue(u"商品名称"_s, 1, u"螺丝"_s);
    g.SetCellValue(u"商品名称"_s, 2, u"   "_s);
    g.SetCellValue(u"商品名称"_s, 3, u"螺母"_s);
    g.SetCellValue(u"型号规格"_s, 2, u"M8"_s);
    QCOMPARE(g.GetCanInputContentRow({u"商品名称"_s}), 2);
    // With two columns the row must be blank in both.
    QCOMPARE(g.GetCanInputContentRow({u"商品名称"_s, u"型号规格"_s}), 4);
    QCOMPARE(g.RowCount(), 5);
    g.SetCellValue(u"商品名称"_s, 2, u"垫片"_s);
    g.SetCellValue(u"商品名称"_s, 4, u"弹簧"_s);
    QCOMPARE(g.GetCanInputContentRow({u"商品名称"_s}), 5);
    QCOMPARE(g.RowCount(), 6);
    QCOMPARE(g.Cells(1, 5), QString());
}

void TestTMyStringGrid2::colAligns()
{
    TMyStringGrid2 g;
    g.SetColCount(9);
    QCOMPARE(g.ColAligns(3), TMyStringGrid2::taLeftJustify);
    g.SetColAligns(0, TMyStringGrid2::taCenter);
    g.SetColAligns(3, 1);
    g.SetColAligns(4, TMyStringGrid2::taCenter);
    QCOMPARE(g.ColAligns(3), TMyStringGrid2::taRightJustify);
    QCOMPARE(g.ColAligns(99), TMyStringGrid2::taCenter); // column 0's
    QCOMPARE(g.ColAligns(-1), TMyStringGrid2::taCenter);
    g.SetColAligns(99, TMyStringGrid2::taRightJustify); // ignored
    g.SetColCount(12);
    QCOMPARE(g.ColAligns(11), TMyStringGrid2::taLeftJustify);
    g.SetColCount(4);
    QCOMPARE(g.ColAligns(4), TMyStringGrid2::taCenter); // now outside: column 0's
    QCOMPARE(g.model()->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
             int(Qt::AlignRight));
}

void TestTMyStringGrid2::typingReplacesAndEnterMoves()
{
    TMyStringGrid2 g;
    setUpLines(g, 3);
    show(g);
    g.SetCells(4, 1, u"99"_s);
    g.SetCurrentCell(4, 1);
    typeText(u"12.5"_s);
    QVERIFY(g.EditorMode());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(g.Cells(4, 1), u"12.5"_s);
    QVERIFY(!g.EditorMode());
    QCOMPARE(g.Col(), 5);
    QCOMPARE(g.Row(), 1);

    // Enter without an editor moves too; at the end of the row it wraps to the next row's first column.
    g.SetCurrentCell(7, 1);
    QTest::keyClick(&g, Qt::Key_Return);
    QCOMPARE(g.Col(), 1);
    QCOMPARE(g.Row(), 2);
    // Typing then Enter at the end of a row.
    g.SetCurrentCell(7, 1);
    typeText(u"备注"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCOMPARE(g.Cells(7, 1), u"备注"_s);
    QCOMPARE(g.Col(), 1);
    QCOMPARE(g.Row(), 2);
    // The last cell of the last row stays where it is.
    g.SetCurrentCell(7, 2);
    QTest::keyClick(&g, Qt::Key_Return);
    QCOMPARE(g.Col(), 7);
    QCOMPARE(g.Row(), 2);
}

void TestTMyStringGrid2::tabAndArrowNavigation()
{
    TMyStringGrid2 g;
    setUpLines(g, 4);
    show(g);
    g.SetCurrentCell(6, 1);
    QTest::keyClick(&g, Qt::Key_Tab);
    QCOMPARE(g.Col(), 7);
    QTest::keyClick(&g, Qt::Key_Tab);
    QCOMPARE(g.Col(), 1);
    QCOMPARE(g.Row(), 2);
    QTest::keyClick(&g, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(g.Col(), 7);
    QCOMPARE(g.Row(), 1);
    QTest::keyClick(&g, Qt::Key_Down);
    QTest::keyClick(&g, Qt::Key_Down);
    QTest::keyClick(&g, Qt::Key_Left);
    QCOMPARE(g.Row(), 3);
    QCOMPARE(g.Col(), 6);

    // Tab inside the editor commits and moves on; Down in the editor commits and moves down.
    typeText(u"a"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(g.Cells(6, 3), u"a"_s);
    QCOMPARE(g.Col(), 7);
    typeText(u"b"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(g.Cells(7, 3), u"b"_s);
    QCOMPARE(g.Row(), 2);
    QCOMPARE(g.Col(), 7);
    QVERIFY(g.hasFocus());
}

void TestTMyStringGrid2::f2KeepsTextEscCancels()
{
    TMyStringGrid2 g;
    setUpLines(g, 3);
    show(g);
    g.SetCells(1, 1, u"螺丝"_s);
    g.SetCurrentCell(1, 1);
    QTest::keyClick(&g, Qt::Key_F2);
    QVERIFY(g.EditorMode());
    QLineEdit *line = editorLine(g);
    QVERIFY(line);
    QCOMPARE(line->text(), u"螺丝"_s);
    typeText(u"钉"_s);
    QCOMPARE(line->text(), u"螺丝钉"_s);
    QTest::keyClick(line, Qt::Key_Escape);
    QVERIFY(!g.EditorMode());
    QCOMPARE(g.Cells(1, 1), u"螺丝"_s);
    QCOMPARE(g.Col(), 1);
    QVERIFY(g.hasFocus());

    QTest::keyClick(&g, Qt::Key_F2);
    typeText(u"钉"_s);
    QTest::keyClick(editorLine(g), Qt::Key_Return);
    QCOMPARE(g.Cells(1, 1), u"螺丝钉"_s);
}

void TestTMyStringGrid2::leftRightLeaveTheEditorAtTheTextsEdge_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");  // empty: the editor opened with F2 on the cell's text "12.5"
    QTest::addColumn<int>("caretMoves"); // Home / End presses before the arrow, negative for Home
    QTest::addColumn<int>("arrow");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("expectedCol");      // where the current cell ends up
    QTest::addColumn<bool>("editing");         // the editor still open afterwards
    QTest::addColumn<QString>("expectedText"); // of the cell once the editor is gone (an open one is cancelled)

    const int simple = TMyStringGrid2::esSimple;
    QTest::newRow("typed, right") << 4 << u"13"_s << 0 << int(Qt::Key_Right) << simple << 5 << false << u"13"_s;
    QTest::newRow("typed, left stays in the text")
        << 4 << u"13"_s << 0 << int(Qt::Key_Left) << simple << 4 << true << u"12.5"_s; // Esc then drops the typing
    QTest::newRow("F2, right at the end")
        << 4 << QString() << 0 << int(Qt::Key_Right) << simple << 5 << false << u"12.5"_s;
    QTest::newRow("caret at the start, left")
        << 4 << QString() << -1 << int(Qt::Key_Left) << simple << 3 << false << u"12.5"_s;
    QTest::newRow("caret at the start, right stays")
        << 4 << QString() << -1 << int(Qt::Key_Right) << simple << 4 << true << u"12.5"_s;
    QTest::newRow("first column, left stays")
        << 1 << QString() << -1 << int(Qt::Key_Left) << simple << 1 << true << u"12.5"_s;
    QTest::newRow("last column, right stays")
        << 7 << QString() << 0 << int(Qt::Key_Right) << simple << 7 << true << u"12.5"_s;
    QTest::newRow("ellipsis editor, right")
        << 4 << u"13"_s << 0 << int(Qt::Key_Right) << int(TMyStringGrid2::esEllipsis) << 5 << false << u"13"_s;
    QTest::newRow("pick list, left") << 4 << QString() << -1 << int(Qt::Key_Left) << int(TMyStringGrid2::esPickList)
                                     << 3 << false << u"12.5"_s;
}

void TestTMyStringGrid2::leftRightLeaveTheEditorAtTheTextsEdge()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(int, caretMoves);
    QFETCH(int, arrow);
    QFETCH(int, style);
    QFETCH(int, expectedCol);
    QFETCH(bool, editing);
    QFETCH(QString, expectedText);
    TMyStringGrid2 g;
    setUpLines(g, 3);
    g.OnGetEditStyle = [style](int, int, TMyStringGrid2::TEditStyle &s) { s = TMyStringGrid2::TEditStyle(style); };
    show(g);
    g.SetCells(col, 2, u"12.5"_s);
    g.SetCurrentCell(col, 2);
    if (typed.isEmpty())
        QTest::keyClick(&g, Qt::Key_F2);
    else
        typeText(typed);
    QVERIFY(g.EditorMode());
    for (int i = 0; i < qAbs(caretMoves); ++i)
        QTest::keyClick(QApplication::focusWidget(), caretMoves < 0 ? Qt::Key_Home : Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(arrow));
    QCOMPARE(g.Col(), expectedCol);
    QCOMPARE(g.Row(), 2);
    QCOMPARE(g.EditorMode(), editing);
    if (editing)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(g.Cells(col, 2), expectedText);
}

void TestTMyStringGrid2::ellipsisButtonRaisesEvent()
{
    TMyStringGrid2 g;
    setUpLines(g, 3);
    g.ButtonWidth = 23;
    QList<std::tuple<TMyStringGrid2 *, int, int>> presses;
    g.OnGetEditStyle = [](int col, int, TMyStringGrid2::TEditStyle &style) {
        if (col == 1 || col == 4)
            style = TMyStringGrid2::esEllipsis;
    };
    g.OnEditButtonClick = [&](TMyStringGrid2 *sender, int col, int row) {
        presses.append({sender, col, row});
        // The owner fills the cell from its picker while the editor is open.
        sender->SetCells(col, row, u"六角螺栓"_s);
    };
    show(g);
    QCOMPARE(g.GetEditStyle(1, 2), TMyStringGrid2::esEllipsis);
    QCOMPARE(g.GetEditStyle(2, 2), TMyStringGrid2::esSimple);

    g.SetCurrentCell(1, 2);
    QTest::keyClick(&g, Qt::Key_F2);
    QVERIFY(g.EditorMode());
    auto *button = g.viewport()->findChild<QToolButton *>(u"EllipsisButton"_s);
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QCOMPARE(button->width(), 23);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(presses.size(), 1);
    QCOMPARE(std::get<0>(presses.at(0)), &g);
    QCOMPARE(std::get<1>(presses.at(0)), 1);
    QCOMPARE(std::get<2>(presses.at(0)), 2);
    // The editor shows what the owner wrote and keeps it.
    QCOMPARE(editorLine(g)->text(), u"六角螺栓"_s);
    QTest::keyClick(editorLine(g), Qt::Key_Return);
    QCOMPARE(g.Cells(1, 2), u"六角螺栓"_s);
    QCOMPARE(g.Col(), 2);

    // Ctrl+Enter presses the button from the keyboard; a plain column has no button.
    g.SetCurrentCell(4, 1);
    QTest::keyClick(&g, Qt::Key_F2);
    QTest::keyClick(editorLine(g), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(presses.size(), 2);
    QCOMPARE(std::get<1>(presses.at(1)), 4);
    QTest::keyClick(editorLine(g), Qt::Key_Escape);
    g.SetCurrentCell(2, 1);
    QTest::keyClick(&g, Qt::Key_F2);
    QVERIFY(g.EditorMode());
    QVERIFY(!g.viewport()->findChild<QToolButton *>(u"EllipsisButton"_s) ||
            !g.viewport()->findChild<QToolButton *>(u"EllipsisButton"_s)->isVisible());
}

void TestTMyStringGrid2::pickListRaisesEvent()
{
    TMyStringGrid2 g;
    setUpLines(g, 3);
    g.DropDownRows = 5;
    QList<std::pair<int, int>> asked;
    g.OnGetEditStyle = [](int col, int, TMyStringGrid2::TEditStyle &style) {
        if (col == 3)
            style = TMyStringGrid2::esPickList;
    };
    g.OnGetPickListitems = [&](int col, int row, QStringList &items) {
        asked.append({col, row});
        items = {u"个"_s, u"箱"_s, u"米"_s};
    };
    show(g);
    g.SetCurrentCell(3, 2);
    typeText(u"箱"_s);
    QVERIFY(g.EditorMode());
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0), std::make_pair(3, 2));
    auto *combo = g.viewport()->findChild<QComboBox *>();
    QVERIFY(combo);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(2), u"米"_s);
    QCOMPARE(combo->maxVisibleItems(), 5);
    QCOMPARE(combo->currentText(), u"箱"_s); // typing replaced the cell
    combo->setCurrentIndex(2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(g.Cells(3, 2), u"米"_s);
    QCOMPARE(g.Col(), 4);
}

void TestTMyStringGrid2::typingReplacesInEveryEditorStyle_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("plain") << int(TMyStringGrid2::esSimple);
    QTest::newRow("ellipsis button") << int(TMyStringGrid2::esEllipsis);
    QTest::newRow("pick list") << int(TMyStringGrid2::esPickList);
}

void TestTMyStringGrid2::typingReplacesInEveryEditorStyle()
{
    QFETCH(int, style);
    TMyStringGrid2 g;
    setUpLines(g, 3);
    g.OnGetEditStyle = [style](int, int, TMyStringGrid2::TEditStyle &s) { s = TMyStringGrid2::TEditStyle(style); };
    g.OnGetPickListitems = [](int, int, QStringList &items) { items = {u"个"_s, u"箱"_s, u"米"_s}; };
    show(g);
    g.SetCells(3, 2, u"米"_s);
    g.SetCurrentCell(3, 2);
    typeText(u"箱"_s);
    QVERIFY(g.EditorMode());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(g.Cells(3, 2), u"箱"_s);
    QCOMPARE(g.Col(), 4);
}

void TestTMyStringGrid2::inputMethodTextOpensTheEditor_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("composing"); // the input method shows a composition before it commits
    QTest::newRow("plain, committed at once") << int(TMyStringGrid2::esSimple) << false;
    QTest::newRow("plain, composed first") << int(TMyStringGrid2::esSimple) << true;
    QTest::newRow("ellipsis button") << int(TMyStringGrid2::esEllipsis) << false;
    QTest::newRow("pick list") << int(TMyStringGrid2::esPickList) << false;
    QTest::newRow("pick list, composed first") << int(TMyStringGrid2::esPickList) << true;
}

// Chinese typed into a cell whose editor is closed reaches the grid as input-method text, not as key presses:
// the editor opens and gets all of it, replacing the cell's text as a typed key does.
void TestTMyStringGrid2::inputMethodTextOpensTheEditor()
{
    QFETCH(int, style);
    QFETCH(bool, composing);
    TMyStringGrid2 g;
    setUpLines(g, 3);
    g.OnGetEditStyle = [style](int, int, TMyStringGrid2::TEditStyle &s) { s = TMyStringGrid2::TEditStyle(style); };
    g.OnGetPickListitems = [](int, int, QStringList &items) { items = {u"个"_s, u"箱"_s, u"米"_s}; };
    show(g);
    g.SetCells(1, 2, u"旧名"_s);
    g.SetCurrentCell(1, 2);
    QVERIFY(!g.EditorMode());
    if (composing) {
        QInputMethodEvent preedit(u"luo"_s, {});
        QApplication::sendEvent(QApplication::focusWidget(), &preedit);
        QVERIFY(g.EditorMode());
    }
    QInputMethodEvent commit;
    commit.setCommitString(u"螺丝"_s);
    QApplication::sendEvent(QApplication::focusWidget(), &commit);
    QVERIFY(g.EditorMode());
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != &g);
    auto *combo = qobject_cast<QComboBox *>(editor);
    QLineEdit *line = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(editor);
    QVERIFY(line);
    QCOMPARE(line->text(), u"螺丝"_s);
    typeText(u"钉"_s); // the next text goes on in the open editor
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(g.Cells(1, 2), u"螺丝钉"_s);
}

void TestTMyStringGrid2::selectCellAndKeyHooks()
{
    TMyStringGrid2 g;
    setUpLines(g, 3);
    QList<std::pair<int, int>> selected;
    g.OnSelectCell = [&](int col, int row, bool &canSelect) {
        selected.append({col, row});
        canSelect = col != 6; // 金额 cannot be entered
    };
    QList<int> keys;
    g.OnKeyDown = [&](int key, Qt::KeyboardModifiers) {
        keys.append(key);
        return key == Qt::Key_Insert;
    };
    QString edited;
    g.OnSetEditText = [&](int col, int row, const QString &text) {
        edited = u"%1,%2,%3"_s.arg(col).arg(row).arg(text);
    };
    show(g);
    g.SetCurrentCell(5, 1);
    QTest::keyClick(&g, Qt::Key_Right);
    QCOMPARE(g.Col(), 5); // refused
    QCOMPARE(selected.last(), std::make_pair(6, 1));
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.Row(), 2);
    QVERIFY(keys.contains(Qt::Key_Right));
    typeText(u"7"_s);
    QVERIFY(keys.contains(Qt::Key_7));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert); // swallowed by the owner
    QVERIFY(g.EditorMode());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(edited, u"5,2,7"_s);
    // A click on a refused cell leaves the current cell.
    const QRect r = g.visualRect(g.model()->index(0, 5));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
    QVERIFY(g.Col() != 6);
    // A right click selects the cell under the mouse.
    const QRect r2 = g.visualRect(g.model()->index(1, 1));
    QTest::mouseClick(g.viewport(), Qt::RightButton, {}, r2.center());
    QCOMPARE(g.Col(), 2);
    QCOMPARE(g.Row(), 2);
}

void TestTMyStringGrid2::readOnlyGrid()
{
    TMyStringGrid2 g;
    setUpLines(g, 3);
    show(g);
    g.SetEditing(false);
    g.SetCurrentCell(1, 1);
    typeText(u"x"_s);
    QTest::keyClick(&g, Qt::Key_F2);
    QVERIFY(!g.EditorMode());
    QCOMPARE(g.Cells(1, 1), QString());
    g.SetEditing(true);
    g.SetEditorMode(true);
    QVERIFY(g.EditorMode());
    g.SetEditorMode(false);
    QVERIFY(!g.EditorMode());
}

void TestTMyStringGrid2::coordinateLookups()
{
    TMyStringGrid2 g;
    setUpLines(g, 6);
    show(g);
    const QRect title2 = g.CellRect(2, 0);
    const QRect cell = g.CellRect(3, 2);
    QVERIFY(!title2.isEmpty());
    QCOMPARE(g.CellRect(0, 0).width(), 51);
    QCOMPARE(title2.width(), 80);
    QCOMPARE(g.GetColByCX(g.CellRect(0, 1).left()), 0);
    QCOMPARE(g.GetColByCX(title2.left()), 2);
    QCOMPARE(g.GetColByCX(title2.left() + 79), 2);
    QCOMPARE(g.GetColByCX(title2.left() + 80), 3);
    QCOMPARE(g.GetColByCX(5000), 7); // beyond: the last column
    // Row tests are strict at both edges: the boundary between two rows belongs to neither, which answers
    // the last row.
    QCOMPARE(g.GetRowByCY(cell.top()), 5);
    QCOMPARE(g.GetRowByCY(cell.top() + 1), 2);
    QCOMPARE(g.GetRowByCY(cell.center().y()), 2);
    QCOMPARE(g.GetRowByCY(5000), 5);
    int col = -1, row = -1;
    g.GetCellByCoordinate(cell.center().x(), cell.center().y(), col, row);
    QCOMPARE(col, 3);
    QCOMPARE(row, 2);
    // The same cell as the view's own geometry says.
    const QRect view = g.visualRect(g.model()->index(1, 2)).translated(g.viewport()->pos());
    QCOMPARE(cell.topLeft(), view.topLeft());
    QVERIFY(cell.contains(view)); // the view's own rectangle leaves out the grid line
    // Scrolled out of sight: empty.
    g.SetColCount(20);
    QCoreApplication::processEvents(); // the scroll range follows on the next layout pass
    g.horizontalScrollBar()->setValue(3);
    QVERIFY(g.CellRect(1, 0).isEmpty());
    QVERIFY(g.CellRect(3, 2).isEmpty());
    QCOMPARE(g.CellRect(4, 0).left(), g.viewport()->x());
    QCOMPARE(g.GetColByCX(g.CellRect(4, 0).left() + 1), 4);
    QCOMPARE(g.GetColByCX(g.CellRect(0, 0).left() + 1), 0);
}

QTEST_MAIN(TestTMyStringGrid2)
#include "tst_tmystringgrid2.moc"
