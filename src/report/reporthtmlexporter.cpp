/*
 * Turns a laid-out report document into one self-contained HTML text and, on request, saves it.
 * toHtml walks the pages in order and switches on the kind of each primitive: texts and frames
 * become absolutely placed boxes with inline styles, level and upright rules become filled boxes,
 * and what is left becomes an embedded PNG, either a stored picture or one painted on the spot by
 * the page painter. The helpers in the unnamed namespace turn lengths, borders and rectangles into
 * CSS, so that the kinds share one millimetre geometry. write holds the whole text in memory
 * before the file receives it.
 */
#include "reporthtmlexporter.h"

#include "reportdocument.h"
#include "reportlayouter.h"
#include "reportpagepainter.h"

#include <QBuffer>
#include <QPainter>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

// QString::number ignores the user's locale, so the decimal sign is a point as CSS needs it;
// 12.3456 gives "12.35mm".
QString mm(double v)
{
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

// The picture is encoded in memory and travels inside the src attribute, so the HTML needs no
// files beside it. Base64 makes the data about a third longer than the PNG.
QString pngDataUrl(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// The part `shown` (mm on the page) of a single primitive drawn alone, for barcodes and diagonal
// lines; at most four million pixels.
QImage renderPrimitive(const ReportDocument &document, const ReportPrimitive &p, const QRectF &shown, double dpi)
{
    // The size in inches times the resolution on both sides. A whole A4 page at 300 dpi would have
    // about 8.7 million pixels, so dpi becomes 300 × sqrt(4 / 8.7), about 203.
    const double pixels = shown.width() / 25.4 * dpi * shown.height() / 25.4 * dpi;
    if (pixels > 4e6)
        dpi *= std::sqrt(4e6 / pixels);
    // The page painter works on documents, so the primitive gets a document of its own. It takes
    // over the complete font and image lists because the primitive refers to them by index.
    ReportDocument one;
    one.fonts = document.fonts;
    one.images = document.images;
    ReportPage page;
    page.size = shown.size();
    ReportPrimitive q = p;
    // The corner of the shown part becomes the origin; what lies outside that part falls off the
    // picture.
    q.rect.translate(-shown.topLeft());
    page.items.append(q);
    one.pages.append(page);
    // At least one pixel each way: an image without width or height is null and cannot be painted
    // on.
    QImage image(qMax(1, qRound(shown.width() / 25.4 * dpi)), qMax(1, qRound(shown.height() / 25.4 * dpi)),
                 QImage::Format_ARGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // A new QImage holds undefined pixels. Transparent ones let the objects beneath the picture
    // show through.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ReportPagePainter(one).paint(&painter, 0, dpi / 25.4);
    return image;
}

// Returns nothing for a box without framed sides, so callers can append the result
// unconditionally.
QString border(const ReportFrame &f)
{
    if (!f.sides)
        return {};
    const QString line = QStringLiteral("%1 solid %2").arg(mm(f.width), f.color.name());
    QString s;
    if (f.has(ReportFrameSide::Left))
        s += QStringLiteral("border-left:") + line + QLatin1Char(';');
    if (f.has(ReportFrameSide::Top))
        s += QStringLiteral("border-top:") + line + QLatin1Char(';');
    if (f.has(ReportFrameSide::Right))
        s += QStringLiteral("border-right:") + line + QLatin1Char(';');
    if (f.has(ReportFrameSide::Bottom))
        s += QStringLiteral("border-bottom:") + line + QLatin1Char(';');
    return s;
}

// A box whose border lies inside it doubles the rule where two framed cells meet; grown by half a
// border on each framed side, the border is centred on the edge, as the pages draw it, and the
// borders of neighbours fall on one another.
QRectF straddled(const QRectF &r, unsigned char sides, double width)
{
    const double h = width / 2;
    const auto has = [sides](ReportFrameSide side) { return sides & static_cast<unsigned char>(side); };
    // A cell from x = 10 to 40 with 0.2 mm borders left and right becomes 9.9 to 40.1. Its right
    // border covers 39.9 to 40.1, just where the left border of a neighbour starting at 40 falls.
    return r.adjusted(has(ReportFrameSide::Left) ? -h : 0, has(ReportFrameSide::Top) ? -h : 0,
                      has(ReportFrameSide::Right) ? h : 0, has(ReportFrameSide::Bottom) ? h : 0);
}

// Relies on the class "o" of the page's style sheet: it makes the box absolute, and through
// border-box the width and height include the border.
QString boxStyle(const QRectF &r)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
        .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()));
}

// An empty box as <div …></div>: a browser reads <div/> as an opening tag, and every later object of
// the page would be placed inside it.
void startBox(QXmlStreamWriter &xml)
{
    // The start tag stays open after this, so the caller can still add a style attribute before
    // endBox.
    xml.writeStartElement(QStringLiteral("div"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("o"));
}

void endBox(QXmlStreamWriter &xml)
{
    // Even empty text makes the writer finish the start tag, and writeEndElement then writes a
    // closing tag of its own.
    xml.writeCharacters(QString());
    xml.writeEndElement();
}

} // namespace

// Font and image indexes of the primitives must be negative or lie within the document's lists. A
// negative font gives the default ReportFontSpec, a negative image sends the primitive to the
// painter.
QByteArray ReportHtmlExporter::toHtml(const ReportDocument &document, const QString &title)
{
    // The writer opens its byte array from the start: the doctype is put in front afterwards (written
    // first, it was overwritten and browsers fell back to quirks mode).
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartElement(QStringLiteral("html"));
    xml.writeAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/1999/xhtml"));
    xml.writeStartElement(QStringLiteral("head"));
    xml.writeEmptyElement(QStringLiteral("meta"));
    xml.writeAttribute(QStringLiteral("charset"), QStringLiteral("utf-8"));
    xml.writeTextElement(QStringLiteral("title"), title);
    // Printed from a browser, a page is the template's paper with its margins; the page's box is
    // shifted over the margins so that every object keeps its place on the paper.
    const QSizeF paper = document.pages.isEmpty() ? QSizeF(210, 297) : document.pages.first().size;
    const QMarginsF m = document.margins;
    // One rule serves the whole document: the paper is that of the first page, or A4 when there
    // are no pages. The CSS shorthand wants top, right, bottom, left.
    const QString pageRule =
        QStringLiteral("@page{size:%1 %2;margin:%3 %4 %5 %6}")
            .arg(mm(paper.width()), mm(paper.height()), mm(m.top()), mm(m.right()), mm(m.bottom()), mm(m.left()));
    // With 10 mm margins an A4 page box becomes 190 × 277 mm and moves 10 mm left and up, so an
    // object at x = 10 lands on the left edge of the printable area. The !important is needed
    // because each page carries its size as an inline style, which would win otherwise.
    const QString printedPage =
        QStringLiteral(".p{width:%1!important;height:%2!important;margin:0;left:-%3;top:-%4;overflow:visible;"
                       "page-break-after:always}")
            .arg(mm(qMax(1.0, paper.width() - m.left() - m.right())),
                 mm(qMax(1.0, paper.height() - m.top() - m.bottom())), mm(m.left()), mm(m.top()));
    // The padding of .t repeats the layouter's own, so texts start where they were measured, and
    // white-space:pre keeps the browser from wrapping them anew.
    xml.writeTextElement(QStringLiteral("style"),
                         // no '>' in the rules: the writer escapes it, and a style element is not unescaped in HTML
                         QStringLiteral("body{background:#888;margin:0;padding:8px}"
                                        ".p{position:relative;background:#fff;margin:0 auto 8px auto;overflow:hidden}"
                                        ".o{position:absolute;box-sizing:border-box;margin:0}"
                                        ".t{display:flex;white-space:pre;padding:%1 %2;line-height:1.2;overflow:hidden}"
                                        "%3@media print{body{background:none;padding:0}%4}")
                             .arg(mm(ReportLayouter::paddingY), mm(ReportLayouter::paddingX), pageRule, printedPage));
    xml.writeEndElement(); // head
    xml.writeStartElement(QStringLiteral("body"));
    for (const auto &page : document.pages) {
        xml.writeStartElement(QStringLiteral("div"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("p"));
        xml.writeAttribute(QStringLiteral("style"),
                           QStringLiteral("width:%1;height:%2").arg(mm(page.size.width()), mm(page.size.height())));
        // The order of the items is also the order of stacking: the boxes have no z-index, so a
        // later one covers an earlier one.
        for (const auto &p : page.items) {
            switch (p.kind) {
            case ReportPrimitive::Kind::Text: {
                const ReportFontSpec f = p.font >= 0 ? document.fonts.at(p.font) : ReportFontSpec();
                QString style = boxStyle(straddled(p.rect, p.frame.sides, p.frame.width)) + border(p.frame);
                // The class already sets the usual padding; an inline value is written just for
                // objects that differ. The constant is cast because the primitive keeps its
                // padding as a float.
                if (!qFuzzyCompare(p.padding, float(ReportLayouter::paddingX)))
                    style += QStringLiteral("padding-left:%1;padding-right:%1;").arg(mm(p.padding));
                style += QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;")
                             .arg(f.family, QString::number(f.size, 'f', 1), p.color.name());
                if (f.bold)
                    style += QStringLiteral("font-weight:bold;");
                if (f.italic)
                    style += QStringLiteral("font-style:italic;");
                if (f.underline)
                    style += QStringLiteral("text-decoration:underline;");
                if (p.background.isValid())
                    style += QStringLiteral("background:%1;").arg(p.background.name());
                // Undoes the overflow:hidden of the class for texts that may run out of their box.
                if (!p.clip)
                    style += QStringLiteral("overflow:visible;");
                const bool multi = p.lines.size() > 1;
                // The box is a flex container, so justify-content places the text sideways and
                // align-items places it vertically. Several lines start at the top whatever the
                // alignment says; a single line without a top or bottom flag is centred.
                style += QStringLiteral("justify-content:%1;align-items:%2;")
                             .arg(p.alignment & Qt::AlignRight     ? QStringLiteral("flex-end")
                                  : p.alignment & Qt::AlignHCenter ? QStringLiteral("center")
                                                                   : QStringLiteral("flex-start"),
                                  multi || (p.alignment & Qt::AlignTop) ? QStringLiteral("flex-start")
                                  : p.alignment & Qt::AlignBottom       ? QStringLiteral("flex-end")
                                                                        : QStringLiteral("center"));
                // justify-content moves the block of lines as a whole; shorter lines inside that
                // block need text-align.
                if (multi)
                    style += QStringLiteral("text-align:%1;")
                                 .arg(p.alignment & Qt::AlignRight     ? QStringLiteral("right")
                                      : p.alignment & Qt::AlignHCenter ? QStringLiteral("center")
                                                                       : QStringLiteral("left"));
                xml.writeStartElement(QStringLiteral("div"));
                xml.writeAttribute(QStringLiteral("class"), QStringLiteral("o t"));
                xml.writeAttribute(QStringLiteral("style"), style);
                xml.writeStartElement(QStringLiteral("span"));
                if (p.lines.isEmpty()) {
                    xml.writeCharacters(document.shownText(p));
                } else {
                    for (int i = 0; i < p.lines.size(); ++i) {
                        // br has no content in HTML, so the short form that would break a div is
                        // read as intended here.
                        if (i > 0)
                            xml.writeEmptyElement(QStringLiteral("br"));
                        xml.writeCharacters(document.shownText(p, i));
                    }
                }
                xml.writeEndElement();
                xml.writeEndElement();
                break;
            }
            case ReportPrimitive::Kind::Rect:
                startBox(xml);
                xml.writeAttribute(
                    QStringLiteral("style"),
                    boxStyle(straddled(p.rect, static_cast<unsigned char>(ReportFrameSide::All), p.lineWidth)) +
                        QStringLiteral("border:%1 solid %2;").arg(mm(p.lineWidth), p.color.name()) +
                        (p.background.isValid() ? QStringLiteral("background:%1;").arg(p.background.name())
                                                : QString()));
                endBox(xml);
                break;
            case ReportPrimitive::Kind::Line:
                // A rule less than 0.01 mm high or wide is drawn as a filled box centred on it: a
                // level rule at y = 50 with a line width of 0.3 gets top 49.85 and height 0.3.
                if (p.rect.height() < 0.01 || p.rect.width() < 0.01) {
                    const bool horizontal = p.rect.height() < 0.01;
                    startBox(xml);
                    xml.writeAttribute(QStringLiteral("style"),
                                       QStringLiteral("left:%1;top:%2;width:%3;height:%4;background:%5;")
                                           .arg(mm(p.rect.x() - (horizontal ? 0 : p.lineWidth / 2)),
                                                mm(p.rect.y() - (horizontal ? p.lineWidth / 2 : 0)),
                                                mm(horizontal ? p.rect.width() : p.lineWidth),
                                                mm(horizontal ? p.lineWidth : p.rect.height()), p.color.name()));
                    endBox(xml);
                    break;
                }
                // A slanting line has no simple box in CSS and is painted as a picture like a
                // barcode.
                [[fallthrough]];
            case ReportPrimitive::Kind::Barcode:
            case ReportPrimitive::Kind::Image: {
                // A stored picture is embedded in its own resolution and scaled by the browser;
                // the others are painted at 300 dpi for the part that lies on the page.
                const bool picture = p.kind == ReportPrimitive::Kind::Image && p.image >= 0;
                // what is drawn is cut to the page (a rule can reach far below it)
                const QRectF shown = picture ? p.rect : p.rect.intersected(QRectF(QPointF(0, 0), page.size));
                if (shown.isEmpty())
                    break;
                const QImage image = picture ? document.images.at(p.image) : renderPrimitive(document, p, shown, 300);
                xml.writeEmptyElement(QStringLiteral("img"));
                xml.writeAttribute(QStringLiteral("class"), QStringLiteral("o"));
                // contain keeps the proportions of a picture whose box has another shape.
                xml.writeAttribute(QStringLiteral("style"),
                                   QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                                           .arg(mm(shown.x()), mm(shown.y()), mm(shown.width()), mm(shown.height())) +
                                       QStringLiteral("object-fit:contain;"));
                xml.writeAttribute(QStringLiteral("alt"), p.text);
                xml.writeAttribute(QStringLiteral("src"), pngDataUrl(image));
                break;
            }
            }
        }
        xml.writeEndElement(); // page
    }
    xml.writeEndElement(); // body
    xml.writeEndElement(); // html
    return "<!DOCTYPE html>\n" + out;
}

// Returns false and fills *error when the file cannot be written, so error must point to a string.
// QSaveFile writes beside the target and replaces it on commit, which leaves an existing file as
// it was after a failure.
bool ReportHtmlExporter::write(const ReportDocument &document, const QString &fileName, QString *error,
                               const QString &title)
{
    QSaveFile file(fileName);
    const QByteArray bytes = toHtml(document, title);
    // The order matters: commit runs after a complete write, and a short write ends the chain
    // before the target is replaced.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("无法写入 %1：%2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}
