/*
 * Draws one prepared page of a report onto a painter, item by item, from positions held in
 * millimetres. paint scales the painter so that shapes, images and bars are drawn in millimetres,
 * while text leaves that scale and is placed in device pixels with a font sized to match. Barcodes
 * go back through the text path for their caption or error message. Fonts, metrics and PDF faces
 * are cached together under one key, and switching PDF fonts on or off empties those caches.
 */
#include "reportpagepainter.h"

#include "reportbarcode.h"
#include "reportdocument.h"
#include "reportlayouter.h"
#include "reportpdffont.h"

#include <QPaintDevice>
#include <QPainter>

// Keeps a reference, not a copy, so the document must outlive the painter.
ReportPagePainter::ReportPagePainter(const ReportDocument &document) : m_doc(document) {}

// The key of the caches does not include this flag, so entries made under the other setting have
// to go; setting the same value again keeps them.
void ReportPagePainter::setPdfFonts(bool on)
{
    if (on != m_pdfFonts) {
        m_fonts.clear();
        m_metrics.clear();
        m_faces.clear();
    }
    m_pdfFonts = on;
}

// Makes the font once per index, dpi and scale; an index outside the document's list gets a
// default spec. A 10 point font at 96 dpi and 96 / 25.4 pixels per mm comes out as 10 points, at
// twice that scale as 20. The metrics pointer leads into the hash, so use it before the next call
// that may insert or clear entries.
QFont ReportPagePainter::font(int index, double dpi, double pxPerMm, const QFontMetricsF **metrics,
                              QPaintDevice *device, const ReportPdfFont::Face **face)
{
    const qint64 key = (qint64(index) << 32) ^ qint64(dpi * 16) ^ (qint64(pxPerMm * 4096) << 12);
    const auto it = m_fonts.constFind(key);
    if (it != m_fonts.constEnd()) {
        if (metrics)
            *metrics = &m_metrics.find(key).value();
        if (face)
            *face = m_faces.value(key);
        return it.value();
    }
    const ReportFontSpec spec = index >= 0 && index < m_doc.fonts.size() ? m_doc.fonts.at(index) : ReportFontSpec();
    QFont f = spec.font();
    // Text is drawn in device pixels (a tiny font blown up by the painter's scale renders badly on
    // screens); this point size gives spec.size points at the page's scale on the device.
    f.setPointSizeF(qMax(0.1, spec.size * 25.4 * pxPerMm / dpi));
    const ReportPdfFont::Face *pdfFace = nullptr;
    if (m_pdfFonts)
        f = ReportPdfFont::forPdf(f, &pdfFace);
    m_fonts.insert(key, f);
    m_faces.insert(key, pdfFace);
    if (face)
        *face = pdfFace;
    // measured on the device: the point size above is meant for its resolution
    const auto m = m_metrics.insert(key, device ? QFontMetricsF(f, device) : QFontMetricsF(f));
    if (metrics)
        *metrics = &m.value();
    return f;
}

// A page number outside the document paints nothing. Each item is laid down as background,
// highlight, content and then frame, so later parts cover earlier ones.
void ReportPagePainter::paint(QPainter *painter, int pageIndex, double pxPerMm, const QRectF &clip,
                              const QString &highlight)
{
    if (pageIndex < 0 || pageIndex >= m_doc.pages.size())
        return;
    const ReportPage &page = m_doc.pages.at(pageIndex);
    painter->save();
    painter->scale(pxPerMm, pxPerMm);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double dpi = painter->device()->logicalDpiY();
    for (const ReportPrimitive &p : page.items) {
        // The extra millimetre on each side gives a line of zero height or width an area that can
        // intersect, and keeps pen strokes that reach past the rect. A null clip turns the test
        // off.
        if (!clip.isNull() && !clip.intersects(p.rect.adjusted(-1, -1, 1, 1)))
            continue;
        if (p.background.isValid())
            painter->fillRect(p.rect, p.background);
        if (!highlight.isEmpty() && p.kind == ReportPrimitive::Kind::Text &&
            m_doc.displayText(p).contains(highlight, Qt::CaseInsensitive))
            painter->fillRect(p.rect, QColor(255, 230, 0, 160));
        switch (p.kind) {
        case ReportPrimitive::Kind::Text:
            paintText(painter, p, dpi);
            break;
        case ReportPrimitive::Kind::Line: {
            QPen pen(p.color, p.lineWidth);
            pen.setCapStyle(Qt::FlatCap);
            painter->setPen(pen);
            painter->drawLine(p.rect.topLeft(), p.rect.bottomRight());
            break;
        }
        case ReportPrimitive::Kind::Rect:
            painter->setPen(QPen(p.color, p.lineWidth));
            // A barcode painted before leaves its brush set, which would fill this rectangle.
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(p.rect);
            break;
        case ReportPrimitive::Kind::Image:
            if (p.image >= 0 && p.image < m_doc.images.size()) {
                const QImage &img = m_doc.images.at(p.image);
                QRectF target = p.rect;
                // AlignCenter is two flags, and either one is enough to keep the proportions; with
                // neither the image is stretched. A 200 x 100 image in a 30 x 30 mm rect becomes
                // 30 x 15 mm with 7.5 mm free above and below.
                if (p.alignment & Qt::AlignCenter) {
                    QSizeF s = QSizeF(img.size()).scaled(p.rect.size(), Qt::KeepAspectRatio);
                    target = QRectF(p.rect.center() - QPointF(s.width() / 2, s.height() / 2), s);
                }
                painter->drawImage(target, img);
            }
            break;
        case ReportPrimitive::Kind::Barcode:
            paintBarcode(painter, p, dpi);
            break;
        }
        if (p.frame.sides)
            paintFrame(painter, p);
    }
    painter->restore();
}

void ReportPagePainter::paintText(QPainter *painter, const ReportPrimitive &p, double dpi)
{
    if (p.text.isEmpty())
        return;
    // Taken before the reset, since the rest of the method turns millimetres into pixels with it.
    // Its m22 serves as pixels per mm, which holds while the painter is only scaled and moved.
    const QTransform toDevice = painter->transform();
    painter->save();
    painter->resetTransform();
    const QFontMetricsF *metrics = nullptr;
    const ReportPdfFont::Face *face = nullptr;
    const QFont f = font(p.font, dpi, toDevice.m22(), &metrics, painter->device(), &face);
    painter->setFont(f);
    painter->setPen(p.color);
    // a long name stops at its cell instead of printing over the amount beside it; only texts that
    // reach past their box are clipped (a clip per text made the PDF half as large again)
    const QRectF box = toDevice.mapRect(p.rect);
    if (p.clip && overflows(p, box, *metrics))
        painter->setClipRect(box, Qt::IntersectClip);
    if (p.lines.isEmpty()) {
        const QRectF inner = toDevice.mapRect(
            p.rect.adjusted(p.padding, ReportLayouter::paddingY, -p.padding, -ReportLayouter::paddingY));
        Qt::Alignment align = p.alignment;
        if (align & Qt::AlignJustify)
            align = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
        const QString text = m_doc.shownText(p);
        if (!ReportPdfFont::splits(face, text)) {
            painter->drawText(inner, int(align | Qt::TextDontClip | Qt::TextSingleLine), text);
        } else {
            // placed as drawText places one line: by its advance and the font's height
            const QList<ReportPdfFont::Run> runs = ReportPdfFont::runs(face, f, text);
            const double width = runsAdvance(painter, text, runs);
            // With an inner box from 100 to 300 and runs 50 pixels wide, right alignment starts at
            // 250 and centring at 175.
            double x = inner.left();
            if (align & Qt::AlignRight)
                x = inner.right() - width;
            else if (align & Qt::AlignHCenter)
                x = inner.left() + (inner.width() - width) / 2;
            double top = inner.top();
            if (align & Qt::AlignBottom)
                top = inner.bottom() - metrics->height();
            else if (align & Qt::AlignVCenter)
                top = inner.top() + (inner.height() - metrics->height()) / 2;
            drawRuns(painter, QPointF(x, top + metrics->ascent()), text, runs);
            painter->setFont(f);
        }
    } else {
        // Wrapped lines carry their own x and baseline in mm from the rect's corner, so neither
        // alignment nor padding is applied here.
        for (int i = 0; i < p.lines.size(); ++i) {
            const auto &l = p.lines.at(i);
            drawLine(painter, toDevice.map(QPointF(p.rect.x() + l.x, p.rect.y() + l.baseline)), m_doc.shownText(p, i),
                     f, face);
        }
    }
    painter->restore();
}

void ReportPagePainter::drawLine(QPainter *painter, const QPointF &baseline, const QString &text, const QFont &font,
                                 const ReportPdfFont::Face *face)
{
    if (!ReportPdfFont::splits(face, text)) {
        painter->drawText(baseline, text);
        return;
    }
    drawRuns(painter, baseline, text, ReportPdfFont::runs(face, font, text));
    // drawRuns leaves the last piece's font set, and the next unsplit line relies on the painter's
    // current font.
    painter->setFont(font);
}

// Each piece advances by its own characters (unshaped text is the sum of its advances); the first copy's
// metrics would measure a character it leaves out in a fallback font.
double ReportPagePainter::runsAdvance(QPainter *painter, const QString &text, const QList<ReportPdfFont::Run> &runs)
{
    double width = 0;
    for (const ReportPdfFont::Run &run : runs)
        width += QFontMetricsF(run.font, painter->device()).horizontalAdvance(text.mid(run.start, run.length));
    return width;
}

// Moves on by the same advances that runsAdvance adds up, so right and centred positions worked
// out from that sum fit what is drawn.
void ReportPagePainter::drawRuns(QPainter *painter, const QPointF &baseline, const QString &text,
                                 const QList<ReportPdfFont::Run> &runs)
{
    double x = 0;
    for (const ReportPdfFont::Run &run : runs) {
        const QString piece = text.mid(run.start, run.length);
        painter->setFont(run.font);
        painter->drawText(baseline + QPointF(x, 0), piece);
        x += QFontMetricsF(run.font, painter->device()).horizontalAdvance(piece);
    }
}

// Tells whether the text reaches outside its box, with half a pixel of tolerance in height. A 10
// mm rect on a 40 pixel box gives 4 pixels per mm; a last baseline at 9.5 mm with a descent of 3
// ends at 41, past 40.5, so it counts as overflowing.
bool ReportPagePainter::overflows(const ReportPrimitive &p, const QRectF &box, const QFontMetricsF &metrics) const
{
    const double scale = box.height() / qMax(0.001, p.rect.height()); // device pixels per mm
    if (!p.lines.isEmpty()) {
        // wrapped within the width by the layout; only the last line can reach below the box
        const auto &last = p.lines.last();
        return (last.baseline * scale + metrics.descent()) > box.height() + 0.5 ||
               metrics.height() > box.height() + 0.5;
    }
    const double width = box.width() - 2 * p.padding * scale;
    if (metrics.height() > box.height() - 2 * ReportLayouter::paddingY * scale + 0.5)
        return true;
    return ReportTextWidth(metrics).wider(m_doc.shownText(p), width);
}

// Draws bars over the upper part of the rect and the caption below. Text that cannot be encoded
// shows the encoder's message in red in the same place, and the page goes on.
void ReportPagePainter::paintBarcode(QPainter *painter, const ReportPrimitive &p, double dpi)
{
    QString modules, human, error;
    const auto type = p.barcodeType == 1 ? ReportBarcode::Type::Ean13 : ReportBarcode::Type::Code128;
    if (!ReportBarcode::encode(type, p.text, &modules, &human, &error)) {
        ReportPrimitive marker = p;
        marker.text = error;
        marker.color = Qt::red;
        marker.alignment = Qt::AlignCenter;
        paintText(painter, marker, dpi);
        return;
    }
    double textHeight = 0;
    if (p.showBarcodeText) {
        const ReportFontSpec spec = p.font >= 0 ? m_doc.fonts.at(p.font) : ReportFontSpec();
        // Points to millimetres with a quarter more for line height: 10 points need about 4.41 mm.
        textHeight = spec.size * 25.4 / 72.0 * 1.25;
    }
    const double quiet = 2.0; // mm of white on each side keeps scanners happy
    const double barsWidth = qMax(1.0, p.rect.width() - 2 * quiet);
    // A 42 mm rect leaves 38 mm for bars, so 95 modules are 0.4 mm each.
    const double module = barsWidth / modules.size();
    const double barHeight = qMax(1.0, p.rect.height() - textHeight);
    painter->setPen(Qt::NoPen);
    painter->setBrush(p.color);
    int i = 0;
    // Neighbouring ones are joined into a single rectangle, since with antialiasing separate ones
    // could show pale seams. In 0110 the bar starts at 1 and is two modules wide.
    while (i < modules.size()) {
        if (modules.at(i) == QLatin1Char('1')) {
            int j = i;
            while (j < modules.size() && modules.at(j) == QLatin1Char('1'))
                ++j;
            painter->drawRect(QRectF(p.rect.x() + quiet + i * module, p.rect.y(), (j - i) * module, barHeight));
            i = j;
        } else {
            ++i;
        }
    }
    if (p.showBarcodeText) {
        ReportPrimitive caption = p;
        caption.text = human;
        caption.lines.clear();
        caption.lateTotalPages = false;
        caption.rect = QRectF(p.rect.x(), p.rect.y() + barHeight - 0.3, p.rect.width(), textHeight);
        caption.alignment = Qt::AlignHCenter | Qt::AlignTop;
        paintText(painter, caption, dpi);
    }
}

void ReportPagePainter::paintFrame(QPainter *painter, const ReportPrimitive &p)
{
    // Square caps run half the pen width past each end, so two sides that meet fill their corner;
    // flat caps would leave a notch.
    QPen pen(p.frame.color, p.frame.width);
    pen.setCapStyle(Qt::SquareCap);
    painter->setPen(pen);
    const QRectF r = p.rect;
    if (p.frame.has(ReportFrameSide::Left))
        painter->drawLine(r.topLeft(), r.bottomLeft());
    if (p.frame.has(ReportFrameSide::Top))
        painter->drawLine(r.topLeft(), r.topRight());
    if (p.frame.has(ReportFrameSide::Right))
        painter->drawLine(r.topRight(), r.bottomRight());
    if (p.frame.has(ReportFrameSide::Bottom))
        painter->drawLine(r.bottomLeft(), r.bottomRight());
}
