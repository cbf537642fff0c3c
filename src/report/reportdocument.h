#pragma once

#include "reportobject.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

// One drawing primitive of a prepared page, in millimetres from the page's top-left corner.
struct ReportPrimitive
{
    enum class Kind : unsigned char
    {
        Text,
        Line,
        Rect,
        Image,
        Barcode
    };
    struct TextLine
    {
        int start = 0;
        int length = 0;
        float x = 0;        // mm, from the primitive's left edge
        float baseline = 0; // mm, from the primitive's top edge
    };

    Kind kind = Kind::Text;
    unsigned char barcodeType = 0; // ReportObject::BarcodeType
    bool showBarcodeText = true;
    bool error = false;          // the text is an error marker
    bool lateTotalPages = false; // text holds totalPagesMark, filled in when painted
    bool numeric = false;        // value holds the number the text shows (a date's value holds the date)
    bool clip = true;            // text is cut off at the rectangle
    QRectF rect;
    QString text;
    QList<TextLine> lines; // empty: one line placed by the alignment
    int cut = -1;          // too long for its box: characters (of its last line) shown before "…"
    int font = -1;         // index into ReportDocument::fonts
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color = Qt::black;
    QColor background;
    ReportFrame frame;
    float lineWidth = 0.2f;
    float padding = 0.5f; // mm between the frame and the text, left and right
    int image = -1;       // index into ReportDocument::images
    QVariant value;
    QString format;
    short band = -1; // index of the template band that produced it
    int row = -1;    // data row of that band
    QString objectName;
};

struct ReportFontSpec
{
    QString family;
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ReportFontSpec &o) const
    {
        return family == o.family && qFuzzyCompare(size, o.size) && bold == o.bold && italic == o.italic &&
               underline == o.underline;
    }
    QFont font() const; // the font at its point size
};

// What the exports need to know of the template band that produced a primitive.
struct ReportDocumentBand
{
    QString name;
    int kind = 0; // ReportBand::Kind
    QString dataSet;
    QHash<QString, QString> fieldCaptions; // object name -> alias (or name) of the one field it shows
};

struct ReportPage
{
    QSizeF size; // mm
    QList<ReportPrimitive> items;
};

// The prepared document: pages of primitives that preview, printer and every export draw from.
class ReportDocument
{
public:
    // Stands for the total page count in texts laid out before it was known.
    static QChar totalPagesMark() { return QChar(0xE000); }

    QList<ReportPage> pages;
    QList<ReportFontSpec> fonts;
    QList<QImage> images;
    QList<ReportDocumentBand> bands;
    QStringList errors;
    bool truncated = false; // the page limit stopped the layout: rows are missing
    QMarginsF margins;      // mm, the template's page margins (for exports with a page set-up of their own)

    int pageCount() const { return int(pages.size()); }
    int fontIndex(const ReportFontSpec &spec);
    // The text a primitive shows, the total page count filled in.
    QString displayText(const ReportPrimitive &p) const;
    QString lineText(const ReportPrimitive &p, int line) const;
    // What the page shows of a text (line -1: a text of one line): as displayText and lineText, and cut
    // with its sign where it did not fit its box.
    QString shownText(const ReportPrimitive &p, int line = -1) const;
    // A readable dump of the pages ("page 1 210x297" / "text 10,20 50x6 'abc'"), for golden tests.
    QString describe() const;
};
