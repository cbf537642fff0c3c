/*
 * Turns prepared report pages into a single RTF text. toRtf() walks the pages once and collects
 * the body in its own buffer while colours are numbered as they turn up; only then can the colour
 * table be written, which RTF wants ahead of the text that refers to it. The parts are therefore
 * joined at the end in the order fonts, colours, paper format, body. Each item is placed
 * absolutely on its page, with millimetres converted to twips. write() puts the result into a
 * file.
 */
#include "reportrtfexporter.h"

#include "reportdocument.h"
#include "reportobject.h"
#include "reportpagepainter.h"

#include <QBuffer>
#include <QPainter>
#include <QSaveFile>

namespace {

// A twip is 1/1440 inch: 210 mm become 11906.
int twips(double mm)
{
    return qRound(mm * 1440.0 / 25.4);
}

QByteArray escape(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            // The space ends the control word and is swallowed by the reader; without it a
            // following letter would become part of the word.
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

QByteArray pngHex(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toHex();
}

} // namespace

QByteArray ReportRtfExporter::toRtf(const ReportDocument &document)
{
    QByteArray out;
    // Chinese (PRC) for the document and its East Asian text; every font named with the GB2312
    // character set. A reader takes the face of Chinese characters from the run's East Asian font
    // (\dbch\af), not from \f: without it a reader takes its default one (LibreOffice a Japanese face).
    out += "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang2052\\deflangfe2052\\uc1\n{\\fonttbl";
    // The table numbers equal the positions in document.fonts, so an item's font index can be
    // written as it is.
    for (int i = 0; i < document.fonts.size(); ++i)
        out +=
            "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset134\\fprq2 " + escape(document.fonts.at(i).family) + ";}";
    // Items without a font are written with font 0, so that entry has to exist even when the
    // document lists none.
    if (document.fonts.isEmpty())
        out += "{\\f0\\fnil\\fcharset134\\fprq2 " + escape(ReportObject::defaultFontFamily()) + ";}";
    out += "}\n";
    QList<QColor> colors;
    auto colorIndex = [&colors](const QColor &c) {
        // Compared and stored without alpha, as RTF colours have none. The result is one higher
        // than the position in the list because entry 0 of the colour table is the automatic
        // colour.
        int i = int(colors.indexOf(c.rgb()));
        if (i < 0) {
            colors.append(QColor(c.rgb()));
            i = int(colors.size()) - 1;
        }
        return i + 1;
    };
    QByteArray body;
    QByteArray docFormat;
    for (int pageIndex = 0; pageIndex < document.pages.size(); ++pageIndex) {
        const auto &page = document.pages.at(pageIndex);
        // The paper format is set once for the whole RTF document, from the first page.
        if (pageIndex == 0) {
            docFormat += "\\paperw" + QByteArray::number(twips(page.size.width())) + "\\paperh" +
                         QByteArray::number(twips(page.size.height())) + "\\margl0\\margr0\\margt0\\margb0";
            if (page.size.width() > page.size.height())
                docFormat += "\\landscape";
            docFormat += '\n';
        }
        for (const auto &p : page.items) {
            // Position counted from the page's edges. The minus sign makes the frame height exact
            // instead of a minimum, and the lower bound of 1 avoids 0, which would mean an
            // automatic height.
            const QByteArray pos = "\\pvpg\\phpg\\posx" + QByteArray::number(twips(p.rect.x())) + "\\posy" +
                                   QByteArray::number(twips(p.rect.y())) + "\\absw" +
                                   QByteArray::number(qMax(1, twips(p.rect.width()))) + "\\absh-" +
                                   QByteArray::number(qMax(1, twips(p.rect.height())));
            switch (p.kind) {
            case ReportPrimitive::Kind::Text: {
                const ReportFontSpec f = p.font >= 0 ? document.fonts.at(p.font) : ReportFontSpec();
                body += "{\\pard\\plain" + pos;
                if (p.frame.sides) {
                    // RTF allows border pens up to 75 twips; a 0.5 mm frame gives 28.
                    const QByteArray line = "\\brdrs\\brdrw" + QByteArray::number(qBound(1, twips(p.frame.width), 75)) +
                                            "\\brdrcf" + QByteArray::number(colorIndex(p.frame.color));
                    if (p.frame.has(ReportFrameSide::Left))
                        body += "\\brdrl" + line;
                    if (p.frame.has(ReportFrameSide::Top))
                        body += "\\brdrt" + line;
                    if (p.frame.has(ReportFrameSide::Right))
                        body += "\\brdrr" + line;
                    if (p.frame.has(ReportFrameSide::Bottom))
                        body += "\\brdrb" + line;
                }
                if (p.background.isValid())
                    body += "\\cbpat" + QByteArray::number(colorIndex(p.background));
                // Right is tested first, then centred; any other alignment is written as left.
                body += p.alignment & Qt::AlignRight ? "\\qr" : p.alignment & Qt::AlignHCenter ? "\\qc" : "\\ql";
                const QByteArray font = QByteArray::number(qMax(0, p.font));
                // \fs counts half points, so 10.5 pt is written as 21.
                body += "\\loch\\f" + font + "\\hich\\af" + font + "\\dbch\\af" + font + "\\lang2052\\langfe2052\\fs" +
                        QByteArray::number(qRound(f.size * 2));
                if (f.bold)
                    body += "\\b";
                if (f.italic)
                    body += "\\i";
                if (f.underline)
                    body += "\\ul";
                body += "\\cf" + QByteArray::number(colorIndex(p.color)) + ' ';
                // Where the layout has already broken the text, its lines are written with
                // explicit breaks so that they divide at the same places as on the page.
                if (p.lines.isEmpty()) {
                    body += escape(document.shownText(p));
                } else {
                    for (int i = 0; i < p.lines.size(); ++i) {
                        if (i > 0)
                            body += "\\line ";
                        body += escape(document.shownText(p, i));
                    }
                }
                body += "\\par}\n";
                break;
            }
            case ReportPrimitive::Kind::Line:
            case ReportPrimitive::Kind::Rect: {
                const QColor c = p.color;
                body += "{\\*\\do\\dobxpage\\dobypage";
                // A line runs from the origin of its drawing object to the rectangle's opposite
                // corner; the position on the page follows with \dpx and \dpy.
                body += p.kind == ReportPrimitive::Kind::Line
                            ? "\\dpline\\dpptx0\\dppty0\\dpptx" + QByteArray::number(twips(p.rect.width())) +
                                  "\\dppty" + QByteArray::number(twips(p.rect.height()))
                            : QByteArray("\\dprect");
                body += "\\dpx" + QByteArray::number(twips(p.rect.x())) + "\\dpy" +
                        QByteArray::number(twips(p.rect.y())) + "\\dpxsize" +
                        QByteArray::number(twips(p.rect.width())) + "\\dpysize" +
                        QByteArray::number(twips(p.rect.height())) + "\\dplinew" +
                        QByteArray::number(qMax(1, twips(p.lineWidth))) + "\\dplinecor" + QByteArray::number(c.red()) +
                        "\\dplinecog" + QByteArray::number(c.green()) + "\\dplinecob" + QByteArray::number(c.blue()) +
                        "\\dpfillpat0}\n";
                break;
            }
            case ReportPrimitive::Kind::Image:
            case ReportPrimitive::Kind::Barcode: {
                QImage image;
                if (p.kind == ReportPrimitive::Kind::Image) {
                    // Nothing is written for an image item without a picture.
                    if (p.image < 0)
                        break;
                    image = document.images.at(p.image);
                } else {
                    // A barcode is drawn by the page painter: the item is copied to the corner of
                    // a page of exactly its size, which is then painted into an image. The font
                    // list goes along because the item refers to it by index.
                    ReportDocument one;
                    one.fonts = document.fonts;
                    ReportPage single;
                    single.size = p.rect.size();
                    ReportPrimitive q = p;
                    q.rect.moveTopLeft(QPointF(0, 0));
                    single.items.append(q);
                    one.pages.append(single);
                    // Drawn at 300 dots per inch: a width of 50.8 mm gives 600 pixels.
                    image = QImage(qMax(1, qRound(p.rect.width() / 25.4 * 300)),
                                   qMax(1, qRound(p.rect.height() / 25.4 * 300)), QImage::Format_RGB32);
                    image.setDotsPerMeterX(qRound(300 / 0.0254));
                    image.setDotsPerMeterY(qRound(300 / 0.0254));
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    ReportPagePainter(one).paint(&painter, 0, 300 / 25.4);
                }
                // \picw and \pich give the size in pixels, the goal values the size on paper in
                // twips; the latter make the picture fill the item's rectangle whatever its
                // resolution.
                body += "{\\pard\\plain" + pos + "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) +
                        "\\pich" + QByteArray::number(image.height()) + "\\picwgoal" +
                        QByteArray::number(twips(p.rect.width())) + "\\pichgoal" +
                        QByteArray::number(twips(p.rect.height())) + '\n' + pngHex(image) + "}\\par}\n";
                break;
            }
            }
        }
        // The break stands between pages and not after the last one, which would add an empty
        // page. Its paragraph is set in 1 pt type to take up hardly any room.
        if (pageIndex + 1 < document.pages.size())
            body += "{\\pard\\plain\\fs2\\page\\par}\n";
    }
    // The leading semicolon is the empty entry 0, the reader's automatic colour; this is why
    // colorIndex() counts from 1.
    out += "{\\colortbl;";
    for (const QColor &c : std::as_const(colors))
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
               QByteArray::number(c.blue()) + ';';
    out += "}\n";
    out += docFormat;
    out += body;
    out += "}\n";
    return out;
}

bool ReportRtfExporter::write(const ReportDocument &document, const QString &fileName, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed export
    // leaves an existing file as it was.
    QSaveFile file(fileName);
    const QByteArray bytes = toRtf(document);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("无法写入 %1：%2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}
