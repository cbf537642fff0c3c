/*
 * Opens a scratch copy of the delivery note in a ReportDesigner, drives it through mouse, key and
 * wheel events, actions and property boxes, and checks the resulting template, undo stack or file.
 * init() renews the copy and reloads the shared engine before each test function and data row, so
 * edits do not carry over. Tests that aim at the canvas first show the window and wait until it is
 * exposed, then ask the canvas for pixel rectangles. Objects are found again with locate(), which
 * yields the band and object indexes used to read the template.
 */
#include "reporttestsupport.h"

#include "report/designer/designcanvas.h"
#include "report/designer/reportdesigner.h"
#include "report/reportengine.h"
#include "report/reporttemplateio.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

// The designer driven with real mouse and keyboard events under the offscreen platform.
class TestReportDesigner : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void addMoveRestyleUndoSaveReload();
    void openAndCloseLeavesBytesUntouched();
    void dragMovesObjectInOneUndoStep();
    void bandHeightDragsWithTheMouse();
    void restrictionsHideCommands();
    void zoomFromTheListAndTheWheel();
    void gridSizeAndSnap_data();
    void gridSizeAndSnap();
    void customPaperIsShownAsCustom();
    void undoCaptionsAreChinese_data();
    void undoCaptionsAreChinese();

private:
    QByteArray bytes(const QString &file);
    // One folder serves the whole run and is removed with the test object; init() replaces the
    // file inside it.
    QTemporaryDir m_dir;
    QString m_file;
    // The designers take its address and are local to the tests, so the engine outlives them.
    ReportEngine m_engine;
};

QByteArray TestReportDesigner::bytes(const QString &file)
{
    QFile f(file);
    // A file that cannot be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestReportDesigner::init()
{
    QVERIFY(m_dir.isValid());
    m_file = m_dir.filePath(QStringLiteral("note.srt"));
    // QFile::copy refuses to overwrite, so the previous test's copy has to go first. The result is
    // ignored because the first run has nothing to remove.
    QFile::remove(m_file);
    QVERIFY(QFile::copy(ReportTest::dataPath(QStringLiteral("deliverynote.srt")), m_file));
    // The copy takes over the source's permissions; from a read-only source tree the designer
    // could not save into it.
    QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    QVERIFY2(ReportTest::load(m_engine, QStringLiteral("deliverynote"), &error), qPrintable(error));
}

void TestReportDesigner::addMoveRestyleUndoSaveReload()
{
    ReportDesigner designer(&m_engine);
    QString error;
    QVERIFY2(designer.openFile(m_file, &error), qPrintable(error));
    designer.resize(1200, 800);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    // A copy taken before any edit, later the base for the expected file content.
    const ReportTemplate original = designer.reportTemplate();

    // choose the summary band by clicking its caption, then add a text object there
    const int summary = original.indexOfBand(QStringLiteral("Summary"));
    DesignCanvas *canvas = designer.canvas();
    const QRect band = canvas->bandRect(summary);
    // The point is 5 pixels above the band's rectangle, because bandRect() does not include the
    // caption.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(band.right() - 10, band.top() - 5));
    QCOMPARE(designer.currentBand(), summary);
    designer.action(QStringLiteral("addText"))->trigger();
    QCOMPARE(designer.selection().size(), 1);
    const QString name = designer.selection().first();

    // three steps right and one down with the keyboard: one merged undo step
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down);
    int b = -1, i = -1;
    QVERIFY(designer.locate(name, &b, &i));
    // The object starts at (0, 0) and an arrow key moves it 1 mm, so three presses right and one
    // down give (3, 1).
    QCOMPARE(designer.reportTemplate().bands.at(b).objects.at(i).geometry.topLeft(), QPointF(3, 1));

    // font size through the property panel
    auto *size = designer.findChild<QDoubleSpinBox *>(QStringLiteral("fontSize"));
    QVERIFY(size);
    size->setValue(14);
    QCOMPARE(designer.reportTemplate().bands.at(b).objects.at(i).fontSize, 14.0);
    size->setValue(15);
    QCOMPARE(designer.reportTemplate().bands.at(b).objects.at(i).fontSize, 15.0);

    // undo takes back the font (both edits of one field are one step), the move stays
    designer.action(QStringLiteral("undo"))->trigger();
    // 10 is the size before both edits; 14 here would mean that the two changes had become
    // separate undo steps.
    QCOMPARE(designer.reportTemplate().bands.at(b).objects.at(i).fontSize, 10.0);
    QCOMPARE(designer.reportTemplate().bands.at(b).objects.at(i).geometry.topLeft(), QPointF(3, 1));
    designer.action(QStringLiteral("redo"))->trigger();
    // The indexes are still valid, since undo and redo touched the font and left the object in
    // place.
    QCOMPARE(designer.reportTemplate().bands.at(b).objects.at(i).fontSize, 15.0);

    designer.action(QStringLiteral("save"))->trigger();
    QVERIFY(!designer.isModified());

    // the file holds exactly the change: the original plus one text object
    ReportTemplate reloaded;
    QVERIFY(ReportTemplateIo::load(m_file, &reloaded, &error));
    ReportTemplate expected = original;
    // Fields not set here keep their defaults, so the comparison also fails if the designer
    // changes some other property of a new text object.
    ReportObject added;
    added.kind = ReportObject::Kind::Text;
    added.name = name;
    added.geometry = QRectF(3, 1, 30, 6);
    added.text = QStringLiteral("文本");
    added.fontSize = 15;
    // The new object is expected last in its band, and the order counts in the comparison.
    expected.bands[summary].objects.append(added);
    QVERIFY(reloaded == expected);
    // Writing the reloaded template again must give the saved bytes, so loading and saving lose
    // nothing and keep a stable form.
    QCOMPARE(ReportTemplateIo::toXml(reloaded), bytes(m_file));
}

void TestReportDesigner::openAndCloseLeavesBytesUntouched()
{
    const QByteArray before = bytes(m_file);
    // The time stamp can reveal a rewrite with identical bytes, which comparing the content
    // cannot.
    const QDateTime modified = QFileInfo(m_file).lastModified();
    {
        // The inner scope destroys the designer before the file is checked, so a write while
        // closing or in the destructor is noticed too.
        ReportDesigner designer(&m_engine);
        QVERIFY(designer.openFile(m_file));
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
        QVERIFY(!designer.isModified());
        // an edit and its undo leave the template unmodified as well
        QTest::mouseClick(designer.canvas(), Qt::LeftButton, {},
                          designer.canvas()->objectRect(QStringLiteral("No")).center());
        QTest::keyClick(designer.canvas(), Qt::Key_Left);
        QVERIFY(designer.isModified());
        designer.action(QStringLiteral("undo"))->trigger();
        // Undo has to lead back to the unmodified state, not merely restore the position.
        QVERIFY(!designer.isModified());
        designer.close();
    }
    QCOMPARE(bytes(m_file), before);
    QCOMPARE(QFileInfo(m_file).lastModified(), modified);
}

void TestReportDesigner::dragMovesObjectInOneUndoStep()
{
    ReportDesigner designer(&m_engine);
    QVERIFY(designer.openFile(m_file));
    designer.resize(1200, 800);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    DesignCanvas *canvas = designer.canvas();
    const QRect r = canvas->objectRect(QStringLiteral("Sign"));
    // Index 2 relies on Sign being the third object of the Summary band in deliverynote.srt.
    const QPointF start = designer.reportTemplate()
                              .bands.at(designer.reportTemplate().indexOfBand(QStringLiteral("Summary")))
                              .objects.at(2)
                              .geometry.topLeft();
    const QPoint from = r.center();
    // scale() is pixels per millimetre, which turns the distance into mouse coordinates.
    const int dx = qRound(20 * canvas->scale()); // 20 mm
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    // Several moves imitate a real drag and would expose an undo step per move. Multiplying before
    // dividing makes the last step exactly dx: 95 pixels give 23, 47, 71 and 95.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(canvas, from + QPoint(dx * step / 4, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(dx, 0));
    int b = -1, i = -1;
    QVERIFY(designer.locate(QStringLiteral("Sign"), &b, &i));
    const QPointF moved = designer.reportTemplate().bands.at(b).objects.at(i).geometry.topLeft();
    // The millimetre of tolerance allows for the rounding between pixels and millimetres.
    QVERIFY2(qAbs(moved.x() - start.x() - 20) <= 1, qPrintable(QString::number(moved.x())));
    QCOMPARE(moved.y(), start.y());
    QCOMPARE(designer.undoStack()->count(), 1);
    designer.undoStack()->undo();
    // Undo must restore the exact start, so no tolerance applies here.
    QCOMPARE(designer.reportTemplate().bands.at(b).objects.at(i).geometry.topLeft(), start);
}

void TestReportDesigner::bandHeightDragsWithTheMouse()
{
    ReportDesigner designer(&m_engine);
    QVERIFY(designer.openFile(m_file));
    designer.resize(1200, 800);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    DesignCanvas *canvas = designer.canvas();
    const int band = designer.reportTemplate().indexOfBand(QStringLiteral("Lines"));
    const QRect r = canvas->bandRect(band);
    // QRect::bottom() is the last row inside the rectangle, so the press lands on the band's lower
    // edge, halfway across.
    const QPoint edge(r.left() + r.width() / 2, r.bottom());
    const int dy = qRound(4 * canvas->scale());
    QTest::mousePress(canvas, Qt::LeftButton, {}, edge);
    QTest::mouseMove(canvas, edge + QPoint(0, dy / 2));
    QTest::mouseMove(canvas, edge + QPoint(0, dy));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, edge + QPoint(0, dy));
    // 10 mm is a 6 mm band plus the 4 mm drag; another height for Lines in the template needs
    // another number here.
    QVERIFY(qAbs(designer.reportTemplate().bands.at(band).height - 10.0) <= 1.0);
}

void TestReportDesigner::restrictionsHideCommands()
{
    ReportDesigner designer(&m_engine);
    designer.setOptions(ReportDesigner::NoNewReport | ReportDesigner::NoPreview | ReportDesigner::NoPageAddDelete);
    // QAction::isVisible() is the action's own flag, so the designer need not be shown or have a
    // file open.
    QVERIFY(!designer.action(QStringLiteral("newReport"))->isVisible());
    QVERIFY(!designer.action(QStringLiteral("preview"))->isVisible());
    // An action outside the chosen restrictions has to stay visible.
    QVERIFY(designer.action(QStringLiteral("save"))->isVisible());
}

// The tool bar's zoom list and Ctrl+wheel on the canvas scale the bands and objects; the plain wheel
// leaves the zoom alone.
void TestReportDesigner::zoomFromTheListAndTheWheel()
{
    ReportDesigner designer(&m_engine);
    QVERIFY(designer.openFile(m_file));
    designer.resize(1200, 800);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    DesignCanvas *canvas = designer.canvas();
    auto *zoom = designer.findChild<QComboBox *>(QStringLiteral("zoom"));
    QVERIFY(zoom);
    const QRect before = canvas->objectRect(QStringLiteral("No"));
    // The designer opens at 125%, which makes the rectangle measured above the base for the width
    // check at 200%.
    QCOMPARE(zoom->currentText(), QStringLiteral("125%"));
    const int twice = zoom->findText(QStringLiteral("200%"));
    QVERIFY(twice >= 0);
    zoom->setCurrentIndex(twice);
    // setCurrentIndex() does not emit activated(), which QComboBox keeps for a choice by the user,
    // so the test emits it to imitate one.
    emit zoom->activated(twice);
    QCOMPARE(designer.zoom(), 2.0);
    const QRect at200 = canvas->objectRect(QStringLiteral("No"));
    // From 125% to 200% is a factor of 1.6: 100 pixels become 160, give or take 2 for rounding.
    QVERIFY2(qAbs(at200.width() - before.width() * 2.0 / 1.25) <= 2, qPrintable(QString::number(at200.width())));

    // Sends the event straight to the canvas. The delta is in eighths of a degree, so 120 is one
    // notch of a common wheel.
    auto wheel = [canvas](Qt::KeyboardModifiers modifiers, int delta) {
        QWheelEvent event(QPointF(50, 50), canvas->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &event);
    };
    // A notch changes the zoom by a factor of 1.25: down from 2.0 gives 1.6, and the two notches
    // up further below give 1.6 x 1.25 x 1.25 = 2.5.
    wheel(Qt::ControlModifier, -120);
    QCOMPARE(designer.zoom(), 1.6);
    QCOMPARE(zoom->currentText(), QStringLiteral("160%"));
    wheel(Qt::NoModifier, -120);
    QCOMPARE(designer.zoom(), 1.6);
    wheel(Qt::ControlModifier, 240);
    QCOMPARE(designer.zoom(), 2.5);
    QVERIFY(canvas->objectRect(QStringLiteral("No")).width() > at200.width());
}

void TestReportDesigner::gridSizeAndSnap_data()
{
    QTest::addColumn<double>("grid");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<double>("x"); // how far an object dragged by 7.3 mm moves
    QTest::newRow("1 mm, snapping") << 1.0 << true << 7.0;
    // The nearest multiple wins: 7.3 lies between 5 and 7.5 and goes to 7.5. On the 5 mm grid it
    // goes back to 5, as 10 is farther away.
    QTest::newRow("2.5 mm, snapping") << 2.5 << true << 7.5;
    QTest::newRow("5 mm, snapping") << 5.0 << true << 5.0;
    // Keeps the 5 mm grid of the row above, so the different result comes from the switch alone.
    QTest::newRow("no snapping") << 5.0 << false << 7.3;
}

// The grid size box and 对齐网格 decide where a dragged object lands and how far the arrow keys move it.
void TestReportDesigner::gridSizeAndSnap()
{
    QFETCH(double, grid);
    QFETCH(bool, snap);
    QFETCH(double, x);
    ReportDesigner designer(&m_engine);
    QVERIFY(designer.openFile(m_file));
    designer.resize(1200, 800);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    // A larger zoom gives more pixels per millimetre, so rounding 7.3 mm to whole pixels stays
    // within the 0.11 mm allowed below.
    designer.setZoom(2.0);
    auto *box = designer.findChild<QDoubleSpinBox *>(QStringLiteral("gridSize"));
    QVERIFY(box);
    box->setValue(grid);
    QCOMPARE(designer.gridSize(), grid);
    QAction *snapping = designer.action(QStringLiteral("snap"));
    // trigger() flips the action, so it is called only when the state differs from the wanted one.
    if (snapping->isChecked() != snap)
        snapping->trigger();
    QCOMPARE(designer.snapToGrid(), snap);
    DesignCanvas *canvas = designer.canvas();
    int b = -1, i = -1;
    QVERIFY(designer.locate(QStringLiteral("No"), &b, &i));
    const QPointF start = designer.reportTemplate().bands.at(b).objects.at(i).geometry.topLeft();
    const QPoint from = canvas->objectRect(QStringLiteral("No")).center();
    const QPoint to = from + QPoint(qRound(7.3 * canvas->scale()), 0);
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(canvas, (from + to) / 2);
    QTest::mouseMove(canvas, to);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    const double landed = designer.reportTemplate().bands.at(b).objects.at(i).geometry.x();
    QVERIFY2(qAbs(landed - start.x() - x) < 0.11, qPrintable(QString::number(landed)));
    // The drag leaves the object selected, so the key acts on it.
    QTest::keyClick(canvas, Qt::Key_Right);
    const double stepped = designer.reportTemplate().bands.at(b).objects.at(i).geometry.x();
    // The key step equals the grid size even with snapping off, where it is 5 mm. No pixels are
    // involved, hence the much tighter tolerance.
    QVERIFY2(qAbs(stepped - landed - grid) < 0.001, qPrintable(QString::number(stepped)));
}

// A template of its own size shows 自定义 in the paper box, a listed one its name; choosing 自定义
// keeps the size, choosing A5 sets it.
void TestReportDesigner::customPaperIsShownAsCustom()
{
    ReportDesigner designer(&m_engine);
    QVERIFY(designer.openFile(m_file));
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    // Clears both the object selection and the current band. This is repeated before each reading
    // of the paper box's text, so that the box is read with the page itself as the subject.
    designer.setSelection({}, -1);
    auto *paper = designer.findChild<QComboBox *>(QStringLiteral("paper"));
    QVERIFY(paper);
    QCOMPARE(designer.reportTemplate().page.paper, QStringLiteral("Custom"));
    QCOMPARE(paper->currentText(), QStringLiteral("自定义"));
    // "Custom" is the name stored in the template and must not appear as an entry beside 自定义.
    QCOMPARE(paper->findText(QStringLiteral("Custom")), -1);
    // Changing the index is enough here; unlike the zoom list, this box needs no activated()
    // signal.
    paper->setCurrentIndex(paper->findText(QStringLiteral("A5")));
    QCOMPARE(designer.reportTemplate().page.paper, QStringLiteral("A5"));
    QCOMPARE(designer.reportTemplate().page.size(), QSizeF(148, 210));
    designer.setSelection({}, -1);
    QCOMPARE(paper->currentText(), QStringLiteral("A5"));
    auto *width = designer.findChild<QDoubleSpinBox *>(QStringLiteral("pageWidth"));
    QVERIFY(width);
    // Editing the width alone has to turn the A5 page back into a custom one, in the template and
    // in the box.
    width->setValue(241);
    designer.setSelection({}, -1);
    QCOMPARE(designer.reportTemplate().page.paper, QStringLiteral("Custom"));
    QCOMPARE(paper->currentText(), QStringLiteral("自定义"));
}

void TestReportDesigner::undoCaptionsAreChinese_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    QTest::newRow("text") << QStringLiteral("addText") << QStringLiteral("撤销 添加文本");
    QTest::newRow("line") << QStringLiteral("addLine") << QStringLiteral("撤销 添加线");
    QTest::newRow("rectangle") << QStringLiteral("addRect") << QStringLiteral("撤销 添加矩形");
    QTest::newRow("barcode") << QStringLiteral("addBarcode") << QStringLiteral("撤销 添加条码");
    QTest::newRow("page number") << QStringLiteral("addPageNumber") << QStringLiteral("撤销 添加页码");
}

void TestReportDesigner::undoCaptionsAreChinese()
{
    QFETCH(QString, action);
    QFETCH(QString, caption);
    ReportDesigner designer(&m_engine);
    QVERIFY(designer.openFile(m_file));
    // Makes Summary the current band with no object selected, so the add command has a band to
    // work on.
    designer.setSelection({}, designer.reportTemplate().indexOfBand(QStringLiteral("Summary")));
    designer.action(action)->trigger();
    QCOMPARE(designer.action(QStringLiteral("undo"))->text(), caption);
    designer.action(QStringLiteral("undo"))->trigger();
    // replace() changes caption in place, which is harmless because the undo text has already been
    // compared: 撤销 添加文本 becomes 重做 添加文本.
    QCOMPARE(designer.action(QStringLiteral("redo"))->text(),
             caption.replace(QStringLiteral("撤销"), QStringLiteral("重做")));
}

QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
