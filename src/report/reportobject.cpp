#include "reportobject.h"

QString ReportObject::defaultFontFamily()
{
    return QStringLiteral("Noto Sans CJK SC");
}

static const char *const kindNames[] = {"text", "line", "rect", "image", "barcode", "pageNumber"};

QString ReportObject::kindCaption(Kind kind)
{
    static const char *const captions[] = {"文本", "线", "矩形", "图片", "条码", "页码"};
    return QString::fromUtf8(captions[static_cast<int>(kind)]);
}

QString ReportObject::kindName(Kind kind)
{
    return QString::fromLatin1(kindNames[static_cast<int>(kind)]);
}

bool ReportObject::kindFromName(const QString &name, Kind *kind)
{
    for (int i = 0; i < 6; ++i) {
        if (name == QLatin1String(kindNames[i])) {
            *kind = static_cast<Kind>(i);
            return true;
        }
    }
    return false;
}

bool ReportObject::operator==(const ReportObject &o) const
{
    return kind == o.kind && name == o.name && geometry == o.geometry && text == o.text && fontFamily == o.fontFamily &&
           qFuzzyCompare(fontSize, o.fontSize) && bold == o.bold && italic == o.italic && underline == o.underline &&
           color == o.color && background == o.background && alignment == o.alignment && wordWrap == o.wordWrap &&
           stretch == o.stretch && autoShrink == o.autoShrink && qFuzzyCompare(1 + shrinkMin, 1 + o.shrinkMin) &&
           clip == o.clip && format == o.format && qFuzzyCompare(padding, o.padding) && frame == o.frame &&
           qFuzzyCompare(lineWidth, o.lineWidth) && imageData == o.imageData && keepAspect == o.keepAspect &&
           barcodeType == o.barcodeType && showBarcodeText == o.showBarcodeText &&
           extraAttributes == o.extraAttributes && extraChildren == o.extraChildren;
}
