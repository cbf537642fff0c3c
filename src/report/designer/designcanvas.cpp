/*
 * Draws the report template being edited and turns mouse, keyboard, wheel and drops into edits of
 * it. The template, the selection and the current band belong to the designer; the canvas keeps
 * just its scale and the state of the running drag. Template geometry is in millimetres and
 * relative to its band, and bandRect gives the pixel frame that painting, hit testing and dropping
 * share. A press picks the drag mode, moves send snapped steps to the designer as changes, and the
 * release ends the drag. Arrow keys and Delete go straight to the designer's selection methods.
 */
#include "designcanvas.h"

#include "reportdesigner.h"

#include "report/reportdocument.h"
#include "report/reportpagepainter.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {
constexpr int handle = 6;
}

DesignCanvas::DesignCanvas(ReportDesigner *designer) : QWidget(designer), m_designer(designer)
{
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // Without tracking, move events arrive with a button held down and no others, and the cursor
    // could not change over a band edge beforehand.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE8, 0xE8, 0xE8));
    setPalette(pal);
    // Reads the template through m_designer, so the designer must have its template ready before
    // it creates the canvas.
    updateSize();
}

void DesignCanvas::setScale(double pxPerMm)
{
    m_scale = pxPerMm;
    updateSize();
}

// Adds up the same stack that bandRect walks: 8 px on top, then caption, content and a 1 px gap
// for each band. The two must stay in step, or the lowest bands fall outside the minimum size. It
// has to run again when the scale, a band height or the page width changes.
void DesignCanvas::updateSize()
{
    const ReportTemplate &t = m_designer->reportTemplate();
    int h = 8;
    for (const auto &band : t.bands)
        h += captionHeight + qRound(band.height * m_scale) + 1;
    setMinimumSize(leftMargin * 2 + qRound(t.page.contentWidth() * m_scale), h + 40);
    update();
}

// Gives the content area of a band without its caption, which lies directly above. Each height is
// rounded on its own before adding, just as in updateSize, so no pixel drift builds up between
// them. An index outside the template gives an empty rectangle.
QRect DesignCanvas::bandRect(int band) const
{
    const ReportTemplate &t = m_designer->reportTemplate();
    int y = 8;
    for (int i = 0; i < t.bands.size(); ++i) {
        const int h = qRound(t.bands.at(i).height * m_scale);
        if (i == band)
            return QRect(leftMargin, y + captionHeight, qRound(t.page.contentWidth() * m_scale), h);
        y += captionHeight + h + 1;
    }
    return {};
}

int DesignCanvas::bandAt(const QPoint &pos) const
{
    const ReportTemplate &t = m_designer->reportTemplate();
    for (int i = 0; i < t.bands.size(); ++i) {
        // The caption counts as part of the band, and so do 3 px below it. That strip reaches into
        // the next caption, where the upper band wins because the search runs downwards.
        const QRect r = bandRect(i).adjusted(0, -captionHeight, 0, 3);
        if (pos.y() >= r.top() && pos.y() <= r.bottom())
            return i;
    }
    return -1;
}

// Pixel rectangle of an object, found by name; empty when the designer cannot locate it. Width and
// height are at least 2 px, so a line of zero height can still be outlined and hit.
QRect DesignCanvas::objectRect(const QString &objectName) const
{
    int band = -1, index = -1;
    if (!m_designer->locate(objectName, &band, &index))
        return {};
    const QRectF g = m_designer->reportTemplate().bands.at(band).objects.at(index).geometry;
    const QRect b = bandRect(band);
    return QRect(b.left() + qRound(g.x() * m_scale), b.top() + qRound(g.y() * m_scale),
                 qMax(2, qRound(g.width() * m_scale)), qMax(2, qRound(g.height() * m_scale)));
}

QString DesignCanvas::objectAt(const QPoint &pos) const
{
    const ReportTemplate &t = m_designer->reportTemplate();
    // Searches against the painting order, so of overlapping objects the one drawn on top is hit.
    // The 2 px margin makes thin lines easier to catch.
    for (int b = int(t.bands.size()) - 1; b >= 0; --b) {
        const auto &objects = t.bands.at(b).objects;
        for (int i = int(objects.size()) - 1; i >= 0; --i) {
            if (objectRect(objects.at(i).name).adjusted(-2, -2, 2, 2).contains(pos))
                return objects.at(i).name;
        }
    }
    return {};
}

void DesignCanvas::wheelEvent(QWheelEvent *event)
{
    // Ctrl+wheel zooms by a quarter a notch; the plain wheel scrolls the area around the canvas
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // One notch is 120 units: a delta of 240 gives two notches and a factor of 1.5625, and a
    // negative delta zooms out. The division drops fractions of a notch.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        m_designer->setZoom(m_designer->zoom() * std::pow(1.25, notches));
    event->accept();
}

double DesignCanvas::snap(double mm) const
{
    if (!m_designer->snapToGrid())
        return mm;
    const double g = m_designer->gridSize();
    return qRound(mm / g) * g;
}

// Works in two passes: the first paints captions, paper and grid and collects the objects as
// primitives of one page, which ReportPagePainter then draws; the second lays outlines, handles
// and the rubber band over them.
void DesignCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const ReportTemplate &t = m_designer->reportTemplate();
    ReportDocument doc;
    ReportPage page;
    // The page covers the whole widget in millimetres, so page coordinates times m_scale are
    // widget pixels.
    page.size = QSizeF(width() / m_scale, height() / m_scale);
    for (int b = 0; b < t.bands.size(); ++b) {
        const ReportBand &band = t.bands.at(b);
        const QRect r = bandRect(b);
        const QRect caption(r.left(), r.top() - captionHeight, r.width(), captionHeight);
        p.fillRect(caption, b == m_designer->currentBand() ? QColor(0xB8, 0xD0, 0xF0) : QColor(0xD0, 0xD0, 0xD0));
        p.setPen(Qt::black);
        QString title = ReportBand::kindCaption(band.kind) + QStringLiteral("：") + band.name;
        if (!band.dataSet.isEmpty())
            title += QStringLiteral("  [%1]").arg(band.dataSet);
        if (!band.groupExpression.isEmpty())
            title += QStringLiteral("  分组 %1").arg(band.groupExpression);
        p.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
        p.fillRect(r, Qt::white);
        // grid dots at the grid size, or at a multiple of it where they would crowd closer than 6 px
        p.setPen(QColor(0xC8, 0xC8, 0xC8));
        const double g = m_designer->gridSize();
        // At 4 px per mm a 1 mm grid would put dots 4 px apart; ceil(6 / 4) is 2, so they are
        // drawn every 2 mm, or 8 px. Snapping still uses the full grid.
        const double step = g * std::ceil(6.0 / (g * m_scale));
        for (double x = 0; x < r.width() / m_scale; x += step)
            for (double y = 0; y < r.height() / m_scale; y += step)
                p.drawPoint(QPointF(r.left() + x * m_scale, r.top() + y * m_scale));
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1, Qt::DashLine));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        for (const ReportObject &o : band.objects) {
            ReportPrimitive prim;
            // Moves the object from its band's coordinates to the page's: with a band starting at
            // 20 px and 4 px per mm, x = 10 mm becomes 15 mm, which is painted at 60 px.
            prim.rect = QRectF(o.geometry.x() + r.left() / m_scale, o.geometry.y() + r.top() / m_scale,
                               o.geometry.width(), o.geometry.height());
            prim.color = o.color;
            prim.background = o.background;
            prim.frame = o.frame;
            prim.alignment = o.alignment;
            prim.lineWidth = float(o.lineWidth);
            // drawn at no more than the largest size the layout prints (font engines fail on huge ones)
            prim.font = doc.fontIndex(
                {o.fontFamily, qMin(o.fontSize, ReportObject::maxFontSize), o.bold, o.italic, o.underline});
            prim.text = o.text.left(ReportObject::maxTextLength);
            switch (o.kind) {
            case ReportObject::Kind::Text:
            case ReportObject::Kind::PageNumber:
                prim.kind = ReportPrimitive::Kind::Text;
                // An empty page number would be invisible on the canvas, so a placeholder stands
                // in; the template itself is not changed.
                if (prim.text.isEmpty() && o.kind == ReportObject::Kind::PageNumber)
                    prim.text = QStringLiteral("[Page]");
                break;
            case ReportObject::Kind::Line:
                prim.kind = ReportPrimitive::Kind::Line;
                break;
            case ReportObject::Kind::Rect:
                prim.kind = ReportPrimitive::Kind::Rect;
                break;
            case ReportObject::Kind::Image: {
                prim.kind = ReportPrimitive::Kind::Image;
                const QImage img = QImage::fromData(o.imageData);
                // Data that does not decode adds no image to the document, and the primitive keeps
                // its default index.
                if (!img.isNull()) {
                    prim.image = int(doc.images.size());
                    doc.images.append(img);
                }
                prim.alignment = Qt::AlignCenter;
                break;
            }
            case ReportObject::Kind::Barcode:
                prim.kind = ReportPrimitive::Kind::Barcode;
                prim.barcodeType = static_cast<unsigned char>(o.barcodeType);
                prim.showBarcodeText = o.showBarcodeText;
                // Text with a bracket is taken as an expression, which cannot be encoded as it
                // stands, so a sample is drawn. EAN-13 needs digits; twelve are given because the
                // thirteenth is a check digit.
                if (prim.text.contains(QLatin1Char('[')))
                    prim.text = o.barcodeType == ReportObject::BarcodeType::Ean13 ? QStringLiteral("690123456789")
                                                                                  : QStringLiteral("SAMPLE");
                break;
            }
            page.items.append(prim);
        }
    }
    doc.pages.append(page);
    ReportPagePainter(doc).paint(&p, 0, m_scale);

    // outlines and selection on top
    for (int b = 0; b < t.bands.size(); ++b) {
        for (const ReportObject &o : t.bands.at(b).objects) {
            const QRect r = objectRect(o.name);
            // Unselected objects with no visible edge of their own get a dotted outline, so that
            // an empty text can still be found.
            const bool selected = m_designer->selection().contains(o.name);
            if (selected) {
                p.setPen(QPen(QColor(0x20, 0x60, 0xE0), 1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r.adjusted(0, 0, -1, -1));
                p.fillRect(QRect(r.right() - handle + 1, r.bottom() - handle + 1, handle, handle),
                           QColor(0x20, 0x60, 0xE0));
            } else if (!o.frame.sides && o.kind != ReportObject::Kind::Line && o.kind != ReportObject::Kind::Rect) {
                p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1, Qt::DotLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
        }
    }
    if (m_drag == Drag::Rubber) {
        p.setPen(QPen(Qt::blue, 1, Qt::DashLine));
        p.setBrush(QColor(0, 0, 255, 30));
        p.drawRect(m_rubber);
    }
}

// Tests in a fixed order: band edge, resize handle, object, empty area. The first match sets the
// drag mode that mouseMoveEvent acts on.
void DesignCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    m_pressPos = m_lastPos = pos;
    m_dragged = false;
    m_drag = Drag::None;
    QStringList selection = m_designer->selection();
    // the band's lower edge wins over objects that touch it, or a band full of objects could
    // never be made taller
    for (int b = 0; b < m_designer->reportTemplate().bands.size(); ++b) {
        if (qAbs(pos.y() - bandRect(b).bottom()) <= 2 && pos.x() >= leftMargin) {
            m_drag = Drag::BandHeight;
            m_dragBand = b;
            m_designer->setSelection({}, b);
            return;
        }
    }
    const QString hit = objectAt(pos);
    if (!hit.isEmpty()) {
        const QRect r = objectRect(hit);
        // The sensitive area is 9 px wide around the 6 px square drawn in paintEvent, and works
        // just for an object that was already selected before this press.
        const bool onHandle =
            selection.contains(hit) &&
            QRect(r.right() - handle - 1, r.bottom() - handle - 1, handle + 3, handle + 3).contains(pos);
        int band = -1, index = -1;
        m_designer->locate(hit, &band, &index);
        if (onHandle) {
            m_drag = Drag::Resize;
        } else if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
            // Shift or Ctrl toggles the object in the selection and leaves the mode at None, so no
            // drag follows.
            if (selection.contains(hit))
                selection.removeAll(hit);
            else
                selection.append(hit);
            m_designer->setSelection(selection, band);
            return;
        } else {
            // Pressing an object that is already selected keeps the selection, so the whole group
            // moves together.
            if (!selection.contains(hit))
                m_designer->setSelection({hit}, band);
            m_drag = Drag::Move;
        }
        return;
    }
    m_designer->setSelection({}, bandAt(pos));
    m_drag = Drag::Rubber;
    m_rubber = QRect(pos, pos);
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_drag == Drag::None) {
        bool onEdge = false;
        for (int b = 0; b < m_designer->reportTemplate().bands.size() && !onEdge; ++b)
            onEdge = qAbs(pos.y() - bandRect(b).bottom()) <= 2;
        setCursor(onEdge ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    // Movement below 3 px still counts as a click, so a slightly shaky press does not shift
    // anything. Once passed, the threshold no longer applies to this drag.
    if (!m_dragged && (pos - m_pressPos).manhattanLength() < 3)
        return;
    m_dragged = true;
    if (m_drag == Drag::Rubber) {
        m_rubber = QRect(m_pressPos, pos).normalized();
        update();
        return;
    }
    // Steps are measured from m_lastPos, which stays put while both round to zero, so slow
    // movement adds up until it reaches a grid step.
    const double dx = snap((pos.x() - m_lastPos.x()) / m_scale);
    const double dy = snap((pos.y() - m_lastPos.y()) / m_scale);
    if (qFuzzyIsNull(dx) && qFuzzyIsNull(dy))
        return;
    // Advances by the snapped step and not to the pointer, so the rounding remainder is carried
    // along: at 4 px per mm and a 1 mm grid, 3 px give 1 mm and m_lastPos moves 4 px.
    m_lastPos += QPoint(qRound(dx * m_scale), qRound(dy * m_scale));
    // one undo step per drag: the pieces of a drag merge
    const QString key = QStringLiteral("drag%1").arg(quintptr(this)) + QString::number(m_pressPos.x()) +
                        QLatin1Char(',') + QString::number(m_pressPos.y());
    if (m_drag == Drag::Move) {
        m_designer->change(
            QStringLiteral("移动"),
            [&](ReportTemplate &t) {
                for (auto &band : t.bands)
                    for (auto &o : band.objects)
                        if (m_designer->selection().contains(o.name))
                            o.geometry.translate(dx, dy);
            },
            2, key);
    } else if (m_drag == Drag::Resize) {
        m_designer->change(
            QStringLiteral("改变大小"),
            [&](ReportTemplate &t) {
                for (auto &band : t.bands)
                    for (auto &o : band.objects)
                        if (m_designer->selection().contains(o.name)) {
                            // A line may shrink to zero in one direction and so be exactly
                            // horizontal or vertical; other objects keep at least 1 mm. A 3 mm
                            // wide text with dx = -5 ends at 1 mm.
                            o.geometry.setWidth(
                                qMax(o.kind == ReportObject::Kind::Line ? 0.0 : 1.0, o.geometry.width() + dx));
                            o.geometry.setHeight(
                                qMax(o.kind == ReportObject::Kind::Line ? 0.0 : 1.0, o.geometry.height() + dy));
                        }
            },
            3, key);
    } else if (m_drag == Drag::BandHeight) {
        const int band = m_dragBand;
        m_designer->change(
            QStringLiteral("数据带高度"),
            [&](ReportTemplate &t) { t.bands[band].height = qMax(1.0, t.bands.at(band).height + dy); }, 4, key);
    }
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *)
{
    // Touching the rubber band is enough to be selected, and the last band with a hit becomes
    // current. With no hits the selection is empty and the current band stays. A plain click skips
    // this, as the press has already cleared the selection.
    if (m_drag == Drag::Rubber && m_dragged) {
        QStringList hits;
        int band = m_designer->currentBand();
        for (int b = 0; b < m_designer->reportTemplate().bands.size(); ++b) {
            for (const auto &o : m_designer->reportTemplate().bands.at(b).objects) {
                if (m_rubber.intersects(objectRect(o.name))) {
                    hits.append(o.name);
                    band = b;
                }
            }
        }
        m_designer->setSelection(hits, band);
    }
    m_drag = Drag::None;
    update();
}

void DesignCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    emit m_designer->selectionChanged(); // the property panel puts the focus on the text
}

void DesignCanvas::keyPressEvent(QKeyEvent *event)
{
    const bool fine = event->modifiers() & Qt::ControlModifier;
    // Arrows move by a grid step, or by 0.1 mm with Ctrl; Shift resizes instead, and both can be
    // combined.
    const double step = fine ? 0.1 : m_designer->gridSize();
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    double dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    case Qt::Key_Delete:
        m_designer->deleteSelection();
        return;
    default:
        // Other keys go to the base class, which ignores them so that parent widgets can handle
        // them.
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_designer->selection().isEmpty())
        return;
    if (resize)
        m_designer->resizeSelection(dx, dy, true);
    else
        m_designer->moveSelection(dx, dy, true);
}

void DesignCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers a drop only after the entering drag was accepted, so text must be let in here
    // for dropEvent to run.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void DesignCanvas::dropEvent(QDropEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int band = bandAt(pos);
    if (band < 0)
        return;
    const QRect r = bandRect(band);
    // A drop on the caption lies above the content, so its y is raised to 0 and the new object
    // starts at the band's top edge.
    const QPointF mm(snap((pos.x() - r.left()) / m_scale), snap(qMax(0, pos.y() - r.top()) / m_scale));
    m_designer->addObject(ReportObject::Kind::Text, band, mm, event->mimeData()->text());
    event->acceptProposedAction();
}
