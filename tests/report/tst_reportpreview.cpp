/*
 * Loads one report of more than 40 pages into a single viewer, drives it through its zoom box,
 * page box, search line and keys, and checks the zoom, page position and pixels that result.
 * Engine and viewer are set up once and shared by the tests, which Qt Test runs in the order of
 * their declaration. Zoom and current page therefore carry over from one test to the next, and the
 * tests that change the zoom leave it at 100 % when they pass. Expected sizes are worked out from
 * millimetres with the preview's own dpi and zoom.
 */
#include "reporttestsupport.h"

#include "report/reportengine.h"
#include "report/reportpreview.h"
#include "report/reportviewer.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

// The preview and its tool bar, driven with QTest events under the offscreen platform.
class TestReportPreview : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void zoomFromTheList_data();
    void zoomFromTheList();
    void fitWidthFillsTheView();
    void navigationAndKeys();
    void searchMovesToTheHit();
    void searchAtHighZoomShowsTheHit();
    void paintsThePage();

private:
    // Declared before the viewer, which is given a pointer to it: members are destroyed in reverse
    // order, so the viewer goes first.
    ReportEngine m_engine;
    std::unique_ptr<ReportViewer> m_viewer;
};

void TestReportPreview::initTestCase()
{
    QString error;
    QVERIFY2(ReportTest::load(m_engine, QStringLiteral("pages"), &error), qPrintable(error));
    ReportDataSet *n = m_engine.dataSet(QStringLiteral("n"));
    // The rows have to be in before prepare() lays out the pages; the searches below need a page
    // 38 to exist.
    for (int i = 15; i <= 200; ++i)
        n->addRow({i});
    QVERIFY(m_engine.prepare());
    QVERIFY(m_engine.document().pageCount() > 40);
    m_viewer = std::make_unique<ReportViewer>(&m_engine);
    m_viewer->resize(900, 700);
    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer.get()));
}

void TestReportPreview::zoomFromTheList_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<double>("zoom");
    QTest::newRow("10%") << QStringLiteral("10%") << 0.1;
    QTest::newRow("250%") << QStringLiteral("250%") << 2.5;
    QTest::newRow("500%") << QStringLiteral("500%") << 5.0;
    // As the last row, this one leaves the viewer at 100 % for the tests that follow.
    QTest::newRow("100%") << QStringLiteral("100%") << 1.0;
}

void TestReportPreview::zoomFromTheList()
{
    QFETCH(QString, item);
    QFETCH(double, zoom);
    QComboBox *box = m_viewer->zoomBox();
    const int index = box->findText(item);
    QVERIFY(index >= 0);
    box->setFocus();
    box->setCurrentIndex(index);
    // setCurrentIndex() does not emit textActivated(), which Qt keeps for a choice made by the
    // user, so the test emits it itself.
    emit box->textActivated(item);
    QCOMPARE(m_viewer->preview()->zoom(), zoom);
    const QRect page = m_viewer->preview()->pageRect(0);
    // The page is 100 mm wide: at 96 dpi and 250 % that is 100 * 2.5 * 96 / 25.4 = 944.9, rounded
    // to 945 pixels.
    QCOMPARE(page.width(), qRound(100 * zoom * m_viewer->preview()->logicalDpiX() / 25.4));
    QVERIFY(m_viewer->preview()->hasFocus());
}

void TestReportPreview::fitWidthFillsTheView()
{
    QComboBox *box = m_viewer->zoomBox();
    emit box->textActivated(QStringLiteral("适合宽度"));
    ReportPreview *preview = m_viewer->preview();
    QVERIFY(preview->isFitWidth());
    // Fitting leaves 24 pixels of the view's width free; a difference of 2 is allowed for
    // rounding.
    QVERIFY(qAbs(preview->pageRect(0).width() - (preview->viewport()->width() - 24)) <= 2);
    emit box->textActivated(QStringLiteral("100%"));
}

void TestReportPreview::navigationAndKeys()
{
    ReportPreview *preview = m_viewer->preview();
    auto *page = m_viewer->findChild<QSpinBox *>(QStringLiteral("page"));
    QVERIFY(page);
    page->setValue(5);
    // The box counts from 1 and the preview from 0, so 5 in the box is page index 4.
    QCOMPARE(preview->currentPage(), 4);
    QVERIFY(qAbs(preview->pageRect(4).top() - 12) <= 1);
    preview->setFocus();
    QTest::keyClick(preview, Qt::Key_PageDown);
    QCOMPARE(preview->currentPage(), 5);
    QCOMPARE(page->value(), 6);
    QTest::keyClick(preview, Qt::Key_PageUp);
    QTest::keyClick(preview, Qt::Key_PageUp);
    QCOMPARE(preview->currentPage(), 3);
    // An index past the end is not ignored: it is cut down to the last page.
    preview->setCurrentPage(preview->pageCount() + 10);
    QCOMPARE(preview->currentPage(), preview->pageCount() - 1);
    preview->setCurrentPage(0);
}

void TestReportPreview::searchMovesToTheHit()
{
    ReportPreview *preview = m_viewer->preview();
    auto *search = m_viewer->findChild<QLineEdit *>(QStringLiteral("search"));
    QVERIFY(search);
    // 4 rows a page: row 150 is on page 38
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("No. 150"));
    QTest::keyClick(search, Qt::Key_Return);
    // The expected page is looked up in the laid-out document, and the outer condition ends the
    // search at the first page with a match.
    int hitPage = -1;
    for (int p = 0; p < m_engine.document().pageCount() && hitPage < 0; ++p)
        for (const auto &item : m_engine.document().pages.at(p).items)
            if (item.text == QLatin1String("No. 150"))
                hitPage = p;
    QCOMPARE(preview->currentPage(), hitPage);
    QVERIFY(!preview->find(QStringLiteral("不存在的文字")));
}

// At 500 % a page is larger than the view: the search scrolls the hit itself into view, not only the
// top of its page.
void TestReportPreview::searchAtHighZoomShowsTheHit()
{
    ReportPreview *preview = m_viewer->preview();
    preview->setZoom(5.0);
    QVERIFY(preview->find(QStringLiteral("第38页")));
    QCOMPARE(preview->currentPage(), 37);
    QRectF hit;
    for (const auto &item : m_engine.document().pages.at(37).items)
        if (m_engine.document().displayText(item).startsWith(QStringLiteral("第38页")))
            hit = item.rect;
    QVERIFY(!hit.isNull());
    // Item rectangles are in millimetres and s is pixels per millimetre, about 18.9 at 96 dpi and
    // 500 %. Adding the corner from pageRect() turns the hit into view coordinates.
    const double s = preview->logicalDpiX() / 25.4 * preview->zoom();
    const QRect page = preview->pageRect(37);
    QVERIFY(page.height() > preview->viewport()->height()); // the footer is away from the page's top
    const QRect shown = QRectF(QPointF(page.topLeft()) + hit.topLeft() * s, hit.size() * s).toRect();
    QVERIFY2(preview->viewport()->rect().contains(shown.center()),
             qPrintable(QStringLiteral("%1,%2 not in the view").arg(shown.center().x()).arg(shown.center().y())));
    preview->setZoom(1.0);
}

void TestReportPreview::paintsThePage()
{
    ReportPreview *preview = m_viewer->preview();
    preview->setCurrentPage(0);
    const QImage shot = preview->viewport()->grab().toImage();
    const QRect page = preview->pageRect(0);
    // white paper inside the page, ink where the first row is, background outside
    QCOMPARE(QColor(shot.pixel(page.left() + 3, page.top() + 3)), QColor(Qt::white));
    int ink = 0;
    const double s = preview->logicalDpiX() / 25.4 * preview->zoom();
    // Scans the strip 20 to 25 mm down and 10 to 30 mm across the page. At 96 dpi and 100 % that
    // is 19 lines of 76 pixels, of which more than 10 must be dark.
    for (int y = page.top() + int(20 * s); y < page.top() + int(25 * s); ++y)
        for (int x = page.left() + int(10 * s); x < page.left() + int(30 * s); ++x)
            ink += qGray(shot.pixel(x, y)) < 128;
    QVERIFY(ink > 10);
    QVERIFY(QColor(shot.pixel(2, page.top() + 5)) != QColor(Qt::white));
    // for people to look at, only where they asked for screenshots: nothing is left behind otherwise
    const QString shots = qEnvironmentVariable("SENDORA_SCREENSHOT_DIR");
    if (!shots.isEmpty() && QDir().mkpath(shots))
        m_viewer->grab().save(QDir(shots).filePath(QStringLiteral("sendora-report-preview.png")));
}

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
