#include "reporttestsupport.h"

#include "report/designer/designcanvas.h"
#include "report/designer/reportdesigner.h"
#include "report/reportengine.h"
#include "report/reporttemplateio.h"

#include <QAction>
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

private:
    QByteArray bytes(const QString &file);
    QTemporaryDir m_dir;
    QString m_file;
    ReportEngine m_engine;
};

QByteArray TestReportDesigner::bytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestReportDesigner::init()
{
    QVERIFY(m_dir.isValid());
    m_file = m_dir.filePath(QStringLiteral("note.srt"));
    QFile::remove(m_file);
    QVERIFY(QFile::copy(ReportTest::dataPath(QStringLiteral("deliverynote.srt")), m_file));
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
    const ReportTemplate original = designer.reportTemplate();

    // choose the summary band by clicking its caption, then add a text object there
    const int summary = original.indexOfBand(QStringLiteral("Summary"));
    DesignCanvas *canvas = designer.canvas();
    const QRect band = canvas->bandRect(summary);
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
    QCOMPARE(designer.reportTemplate().bands.at(b).objects.at(i).fontSize, 10.0);
    QCOMPARE(designer.reportTemplate().bands.at(b).objects.at(i).geometry.topLeft(), QPointF(3, 1));
    designer.action(QStringLiteral("redo"))->trigger();
    QCOMPARE(designer.reportTemplate().bands.at(b).objects.at(i).fontSize, 15.0);

    designer.action(QStringLiteral("save"))->trigger();
    QVERIFY(!designer.isModified());

    // the file holds exactly the change: the original plus one text object
    ReportTemplate reloaded;
    QVERIFY(ReportTemplateIo::load(m_file, &reloaded, &error));
    ReportTemplate expected = original;
    ReportObject added;
    added.kind = ReportObject::Kind::Text;
    added.name = name;
    added.geometry = QRectF(3, 1, 30, 6);
    added.text = QStringLiteral("文本");
    added.fontSize = 15;
    expected.bands[summary].objects.append(added);
    QVERIFY(reloaded == expected);
    QCOMPARE(ReportTemplateIo::toXml(reloaded), bytes(m_file));
}

void TestReportDesigner::openAndCloseLeavesBytesUntouched()
{
    const QByteArray before = bytes(m_file);
    const QDateTime modified = QFileInfo(m_file).lastModified();
    {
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
    const QPointF start = designer.reportTemplate()
                              .bands.at(designer.reportTemplate().indexOfBand(QStringLiteral("Summary")))
                              .objects.at(2)
                              .geometry.topLeft();
    const QPoint from = r.center();
    const int dx = qRound(20 * canvas->scale()); // 20 mm
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(canvas, from + QPoint(dx * step / 4, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(dx, 0));
    int b = -1, i = -1;
    QVERIFY(designer.locate(QStringLiteral("Sign"), &b, &i));
    const QPointF moved = designer.reportTemplate().bands.at(b).objects.at(i).geometry.topLeft();
    QVERIFY2(qAbs(moved.x() - start.x() - 20) <= 1, qPrintable(QString::number(moved.x())));
    QCOMPARE(moved.y(), start.y());
    QCOMPARE(designer.undoStack()->count(), 1);
    designer.undoStack()->undo();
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
    const QPoint edge(r.left() + r.width() / 2, r.bottom());
    const int dy = qRound(4 * canvas->scale());
    QTest::mousePress(canvas, Qt::LeftButton, {}, edge);
    QTest::mouseMove(canvas, edge + QPoint(0, dy / 2));
    QTest::mouseMove(canvas, edge + QPoint(0, dy));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, edge + QPoint(0, dy));
    QVERIFY(qAbs(designer.reportTemplate().bands.at(band).height - 10.0) <= 1.0);
}

void TestReportDesigner::restrictionsHideCommands()
{
    ReportDesigner designer(&m_engine);
    designer.setOptions(ReportDesigner::NoNewReport | ReportDesigner::NoPreview | ReportDesigner::NoPageAddDelete);
    QVERIFY(!designer.action(QStringLiteral("newReport"))->isVisible());
    QVERIFY(!designer.action(QStringLiteral("preview"))->isVisible());
    QVERIFY(designer.action(QStringLiteral("save"))->isVisible());
}

QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
