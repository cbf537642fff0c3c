#pragma once

#include "reportpdffont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRectF>
#include <QString>

class QPaintDevice;
class QPainter;
class ReportDocument;
struct ReportPrimitive;

// Draws prepared pages. Preview, printer, PDF and images all paint through this class, so what the
// preview shows is what is printed and exported.
class ReportPagePainter
{
public:
    explicit ReportPagePainter(const ReportDocument &document);

    // Paints the page with its top-left corner at the painter's current origin. clip (mm) skips
    // primitives outside it; highlight marks texts that contain it (preview search).
    void paint(QPainter *painter, int page, double pxPerMm, const QRectF &clip = QRectF(),
               const QString &highlight = QString());
    // Draws text in fonts whose copied text reads as drawn (ReportPdfFont); for PDF output.
    void setPdfFonts(bool on);

private:
    void paintText(QPainter *painter, const ReportPrimitive &p, double dpi);
    void paintBarcode(QPainter *painter, const ReportPrimitive &p, double dpi);
    void paintFrame(QPainter *painter, const ReportPrimitive &p);
    QFont font(int index, double dpi, double pxPerMm, const QFontMetricsF **metrics = nullptr,
               QPaintDevice *device = nullptr, const ReportPdfFont::Face **face = nullptr);
    // Draws one line of text from its baseline's left end, piece by piece when PDF fonts split it.
    void drawLine(QPainter *painter, const QPointF &baseline, const QString &text, const QFont &font,
                  const ReportPdfFont::Face *face);
    static double runsAdvance(QPainter *painter, const QString &text, const QList<ReportPdfFont::Run> &runs);
    static void drawRuns(QPainter *painter, const QPointF &baseline, const QString &text,
                         const QList<ReportPdfFont::Run> &runs);
    bool overflows(const ReportPrimitive &p, const QRectF &deviceRect, const QFontMetricsF &metrics) const;

    const ReportDocument &m_doc;
    QHash<qint64, QFont> m_fonts;
    QHash<qint64, QFontMetricsF> m_metrics;             // of m_fonts, same keys
    QHash<qint64, const ReportPdfFont::Face *> m_faces; // of m_fonts with PDF fonts, same keys
    bool m_pdfFonts = false;
};
