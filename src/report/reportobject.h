#pragma once

#include "reportxmlnode.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

// Which sides of an object get a frame line.
enum class ReportFrameSide : unsigned char
{
    None = 0,
    Left = 1,
    Top = 2,
    Right = 4,
    Bottom = 8,
    All = 15
};

struct ReportFrame
{
    unsigned char sides = 0; // ReportFrameSide bits
    double width = 0.2;      // mm
    QColor color = Qt::black;

    bool has(ReportFrameSide side) const { return sides & static_cast<unsigned char>(side); }
    bool operator==(const ReportFrame &o) const
    {
        return sides == o.sides && qFuzzyCompare(width, o.width) && color == o.color;
    }
};

// One object placed on a band. A single value type serves every kind so that designer commands can
// copy objects whole; the fields a kind does not use keep their defaults and are not written.
class ReportObject
{
public:
    enum class Kind
    {
        Text,
        Line,
        Rect,
        Image,
        Barcode,
        PageNumber
    };
    enum class BarcodeType
    {
        Code128,
        Ean13
    };

    Kind kind = Kind::Text;
    QString name;
    QRectF geometry; // mm, relative to the band's top-left corner

    // text, page number and barcode content: fixed text mixed with [...] expressions
    QString text;
    QString fontFamily = defaultFontFamily();
    double fontSize = 10.0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    QColor background; // invalid = transparent
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    bool stretch = false;    // grows downwards to fit its text (and lets the band grow)
    bool autoShrink = false; // makes the font smaller until one line fits the width
    double shrinkMin = 0;    // points: autoShrink goes no smaller (0: as small as the width asks)
    bool clip = true;        // text is cut off at the object's edges instead of running over its neighbours
    QString format;          // number pattern ("#,##0.00") or date pattern ("yyyy-MM-dd")
    double padding = 0.5;    // mm between the frame and the text, left and right
    ReportFrame frame;

    // line and rectangle
    double lineWidth = 0.2; // mm

    // image (embedded PNG bytes)
    QByteArray imageData;
    bool keepAspect = true;

    // barcode
    BarcodeType barcodeType = BarcodeType::Code128;
    bool showBarcodeText = true;

    QXmlStreamAttributes extraAttributes;
    QList<ReportXmlNode> extraChildren;

    // Beyond these an object prints a marker instead: font engines fail on huge sizes, and text
    // shaping and painting take minutes (then fail) on texts of hundreds of millions of characters.
    static constexpr double maxFontSize = 200.0; // points, as the designer's property panel allows
    static constexpr int maxTextLength = 100000; // characters laid out per object and row

    static QString defaultFontFamily();
    static QString kindName(Kind kind);
    static QString kindCaption(Kind kind); // shown in the designer: 文本, 线, 矩形, 图片, 条码, 页码
    static bool kindFromName(const QString &name, Kind *kind);
    bool hasText() const { return kind == Kind::Text || kind == Kind::PageNumber || kind == Kind::Barcode; }

    bool operator==(const ReportObject &o) const;
    bool operator!=(const ReportObject &o) const { return !(*this == o); }
};
