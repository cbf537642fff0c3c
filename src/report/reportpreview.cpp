/*
 * Shows the report pages stacked vertically in a scroll area and draws just those in view.
 * relayout() turns page sizes in millimetres and the zoom into page tops, content size and scroll
 * ranges; pageRect(), painting, navigation and search work from those numbers, so a new document
 * or zoom has to clear the picture cache and lay out again before anything scrolls. Scroll bar
 * movement comes back through scrollContentsBy(), which derives the current page from the scroll
 * position.
 */
#include "reportpreview.h"

#include "reportdocument.h"
#include "reportpagepainter.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
constexpr int gap = 12;
}

ReportPreview::ReportPreview(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    // pagePixmap() inserts with the default cost of 1, so this keeps at most eight page pictures.
    m_cache.setMaxCost(8);
}

QList<int> ReportPreview::zoomSteps()
{
    return {10, 25, 50, 75, 100, 150, 200, 250, 500};
}

void ReportPreview::setDocument(const ReportDocument *document)
{
    m_doc = document;
    m_current = 0;
    m_searchPage = -1;
    // Pictures are keyed by page number alone, so those of the previous document would otherwise
    // be shown for the new one.
    m_cache.clear();
    relayout();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit currentPageChanged(0);
}

int ReportPreview::pageCount() const
{
    return m_doc ? m_doc->pageCount() : 0;
}

// At 96 dpi and zoom 1 this is about 3.78, which makes a 210 mm wide page 794 pixels wide.
double ReportPreview::pxPerMm() const
{
    return logicalDpiX() / 25.4 * m_zoom;
}

void ReportPreview::setZoom(double zoom)
{
    zoom = qBound(0.05, zoom, 10.0);
    // Cleared before the early return, so choosing the zoom already in effect still ends
    // fit-to-width.
    m_fitWidth = false;
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    // relayout() can clamp the scroll bars, which changes m_current through scrollContentsBy();
    // the page to return to is therefore remembered first.
    const int page = m_current;
    m_zoom = zoom;
    m_cache.clear();
    relayout();
    setCurrentPage(page);
    viewport()->update();
    emit zoomChanged(m_zoom);
}

void ReportPreview::setFitWidth()
{
    if (!m_doc || m_doc->pages.isEmpty())
        return;
    const double widest = m_doc->pages.first().size.width();
    const double available = viewport()->width() - 2 * gap;
    // With a 1000 pixel viewport, 976 remain between the gaps; a 210 mm page at 96 dpi then gets a
    // zoom of about 1.23.
    setZoom(available / (widest * logicalDpiX() / 25.4));
    // setZoom() clears the flag, so it has to be set afterwards.
    m_fitWidth = true;
}

void ReportPreview::relayout()
{
    m_tops.clear();
    m_contentWidth = 0;
    int y = gap;
    const double scale = pxPerMm();
    if (m_doc) {
        m_tops.reserve(m_doc->pages.size());
        // Two pages of 297 mm at 96 dpi and zoom 1 are 1123 pixels high each: their tops are 12
        // and 1147, and the content height becomes 2282.
        for (const auto &page : m_doc->pages) {
            m_tops.append(y);
            y += qRound(page.size.height() * scale) + gap;
            m_contentWidth = qMax(m_contentWidth, qRound(page.size.width() * scale) + 2 * gap);
        }
    }
    m_contentHeight = y;
    horizontalScrollBar()->setRange(0, qMax(0, m_contentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, qMax(0, m_contentHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
}

QRect ReportPreview::pageRect(int page) const
{
    if (!m_doc || page < 0 || page >= m_tops.size())
        return {};
    const double scale = pxPerMm();
    const QSizeF size = m_doc->pages.at(page).size;
    const int w = qRound(size.width() * scale);
    // A page narrower than the viewport is centred; a wider one starts at the gap and moves with
    // the horizontal scroll bar.
    const int x = qMax(gap, (viewport()->width() - w) / 2) - horizontalScrollBar()->value();
    return QRect(x, m_tops.at(page) - verticalScrollBar()->value(), w, qRound(size.height() * scale));
}

void ReportPreview::showArea(int page, const QRectF &mm)
{
    // the hit in the middle of the view when it is away from the page's top-left corner (high zoom)
    const double scale = pxPerMm();
    const QRect r = pageRect(page);
    // In viewport coordinates, taken before either bar moves, so the distance to the middle of the
    // view can simply be added to each bar's value.
    const QPoint centre = (QPointF(r.topLeft()) + mm.center() * scale).toPoint();
    const QRect view = viewport()->rect();
    const QRect hit = QRectF(QPointF(r.topLeft()) + mm.topLeft() * scale, mm.size() * scale).toRect();
    if (!view.contains(hit)) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + centre.y() - view.height() / 2);
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + centre.x() - view.width() / 2);
    }
    updateCurrent();
}

void ReportPreview::setCurrentPage(int page)
{
    if (!m_doc || m_tops.isEmpty())
        return;
    page = qBound(0, page, int(m_tops.size()) - 1);
    // Near the end of the document the bar may stop short of this value and updateCurrent() then
    // settles on an earlier page; the check below makes the requested page current all the same.
    verticalScrollBar()->setValue(m_tops.at(page) - gap);
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged(page);
    }
}

void ReportPreview::updateCurrent()
{
    if (m_tops.isEmpty())
        return;
    // The current page is the one a third of the way down the view. With tops 12 and 1147 and a
    // 900 pixel viewport, page 1 takes over once the scroll value reaches 847.
    const int probe = verticalScrollBar()->value() + viewport()->height() / 3;
    const auto it = std::upper_bound(m_tops.cbegin(), m_tops.cend(), probe);
    const int page = qMax(0, int(it - m_tops.cbegin()) - 1);
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged(page);
    }
}

bool ReportPreview::find(const QString &text, bool forward)
{
    if (!m_doc || text.isEmpty())
        return false;
    // Repeating the same search goes on from the page beside the last hit; a new text starts on
    // the current page itself.
    const bool again = text == m_search && m_searchPage >= 0;
    m_search = text;
    const int n = m_doc->pageCount();
    const int start = again ? m_searchPage + (forward ? 1 : -1) : m_current;
    for (int step = 0; step < n; ++step) {
        // The second modulo keeps the index positive when searching backwards: with three pages, a
        // start of -1 gives page 2. A repeated search reaches the page of the last hit in its
        // final step, so a sole hit is found again.
        const int page = ((start + (forward ? step : -step)) % n + n) % n;
        for (const auto &p : m_doc->pages.at(page).items) {
            if (p.kind == ReportPrimitive::Kind::Text && m_doc->displayText(p).contains(text, Qt::CaseInsensitive)) {
                m_searchPage = page;
                // Search marks are painted into the cached pictures, so these are stale once the
                // searched text changes.
                m_cache.clear();
                setCurrentPage(page);
                showArea(page, p.rect);
                viewport()->update();
                return true;
            }
        }
    }
    m_searchPage = -1;
    m_cache.clear();
    viewport()->update();
    return false;
}

QPixmap ReportPreview::pagePixmap(int page)
{
    if (QPixmap *cached = m_cache.object(page))
        return *cached;
    const QRect r = pageRect(page);
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels, so that pages stay sharp on high-density screens; the ratio set next
    // keeps painting in logical pixels.
    auto *pixmap = new QPixmap(r.size() * ratio);
    pixmap->setDevicePixelRatio(ratio);
    pixmap->fill(Qt::white);
    {
        QPainter painter(pixmap);
        ReportPagePainter(*m_doc).paint(&painter, page, pxPerMm(), QRectF(), m_search);
    }
    // The cache owns the pixmap after insert() and may delete it, so the returned copy, which
    // shares the pixel data, is taken before.
    const QPixmap copy = *pixmap;
    m_cache.insert(page, pixmap);
    return copy;
}

void ReportPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    if (!m_doc || m_tops.isEmpty())
        return;
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    auto it = std::upper_bound(m_tops.cbegin(), m_tops.cend(), top);
    int first = qMax(0, int(it - m_tops.cbegin()) - 1);
    for (int page = first; page < m_tops.size() && m_tops.at(page) < bottom; ++page) {
        const QRect r = pageRect(page);
        painter.fillRect(r.translated(3, 3), QColor(0, 0, 0, 80));
        const qreal ratio = devicePixelRatioF();
        if (double(r.width()) * r.height() * ratio * ratio > maxCachedPixels) {
            // a huge page (a long roll at high zoom) is drawn where it shows, not kept as a picture
            const QRect shown = r.intersected(viewport()->rect());
            painter.fillRect(shown, Qt::white);
            painter.save();
            painter.setClipRect(shown);
            painter.translate(r.topLeft());
            const double scale = pxPerMm();
            // The visible part of the page in millimetres from its top-left corner, passed on as
            // the area to paint.
            const QRectF mm(QPointF(shown.topLeft() - r.topLeft()) / scale, QSizeF(shown.size()) / scale);
            ReportPagePainter(*m_doc).paint(&painter, page, scale, mm, m_search);
            painter.restore();
            continue;
        }
        painter.drawPixmap(r.topLeft(), pagePixmap(page));
    }
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_fitWidth) {
        setFitWidth();
    } else {
        relayout();
    }
}

void ReportPreview::scrollContentsBy(int, int)
{
    updateCurrent();
    viewport()->update();
}

void ReportPreview::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // The two factors cancel out (1.25 × 0.8 = 1), so a step in and a step out restore the
        // zoom unless a limit was hit.
        setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        setCurrentPage(m_current + 1);
        break;
    case Qt::Key_PageUp:
        setCurrentPage(m_current - 1);
        break;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            setCurrentPage(0);
            break;
        }
        [[fallthrough]];
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}
