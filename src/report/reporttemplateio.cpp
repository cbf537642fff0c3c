/*
 * Converts report templates to XML and back. load() passes a file's bytes to fromXml(), which
 * walks the root element, the page settings and the bands; bands go to readBand() and their
 * objects to readObject(). toXml() mirrors that walk through writeBand() and writeObject(), and
 * save() puts the result on disk. Attributes and elements without a field of their own travel in
 * the extra lists of the template, band or object and are written back. Many values equal to their
 * default are left out on writing, so the reader's fallbacks have to agree with those defaults.
 */
#include "reporttemplateio.h"

#include "reporttemplate.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

// Written by toXml() and demanded by fromXml(), so a change here makes existing template files
// unreadable.
const QString rootName = QStringLiteral("report");

// Lengths (mm) and font sizes beyond this are damage, not design; the writer's two-decimal form
// also only holds numbers of this size.
constexpr double largestNumber = 100000.0;
constexpr double maxPaper = 5000.0; // mm

// Rounds to hundredths and drops trailing zeros: 12.5 gives "12.5", 0.126 gives "0.13".
// QString::number ignores the locale, so the decimal sign is a dot and Attributes::number() can
// read it back.
QString number(double v)
{
    QString s = QString::number(qRound64(v * 100.0) / 100.0, 'f', 2);
    // Two decimals are present at this point, so the loop stops at the dot at the latest: "100.00"
    // becomes "100." and then "100", not "1".
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

// An opaque colour becomes #rrggbb, one with transparency #aarrggbb. An invalid colour becomes an
// empty string, which Attributes::color() turns back into an invalid colour, unlike a missing
// attribute, which gives the fallback.
QString colorText(const QColor &c)
{
    if (!c.isValid())
        return {};
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// Writes one horizontal and one vertical word, such as "right|top". Flags that match none of the
// tests come out as "left" and "vcenter", the same values alignmentFromText() starts from.
QString alignmentText(Qt::Alignment a)
{
    QStringList parts;
    if (a & Qt::AlignJustify)
        parts << QStringLiteral("justify");
    else if (a & Qt::AlignRight)
        parts << QStringLiteral("right");
    else if (a & Qt::AlignHCenter)
        parts << QStringLiteral("hcenter");
    else
        parts << QStringLiteral("left");
    if (a & Qt::AlignTop)
        parts << QStringLiteral("top");
    else if (a & Qt::AlignBottom)
        parts << QStringLiteral("bottom");
    else
        parts << QStringLiteral("vcenter");
    return parts.join(QLatin1Char('|'));
}

// Order does not matter, as horizontal and vertical words set different variables: "top|right"
// equals "right|top". Unknown words are ignored, and of two words for the same direction the later
// one wins. "center" is accepted for "hcenter" but means the horizontal direction alone.
Qt::Alignment alignmentFromText(const QString &text)
{
    Qt::Alignment h = Qt::AlignLeft;
    Qt::Alignment v = Qt::AlignVCenter;
    const auto parts = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const auto &p : parts) {
        if (p == QLatin1String("right"))
            h = Qt::AlignRight;
        else if (p == QLatin1String("hcenter") || p == QLatin1String("center"))
            h = Qt::AlignHCenter;
        else if (p == QLatin1String("justify"))
            h = Qt::AlignJustify;
        else if (p == QLatin1String("top"))
            v = Qt::AlignTop;
        else if (p == QLatin1String("bottom"))
            v = Qt::AlignBottom;
    }
    return h | v;
}

// The side bits are 1 left, 2 top, 4 right and 8 bottom, so 5 becomes "lr". The fixed letter order
// gives equal frames equal text, which save() needs when it compares bytes.
QString frameText(unsigned char sides)
{
    QString s;
    if (sides & 1)
        s += QLatin1Char('l');
    if (sides & 2)
        s += QLatin1Char('t');
    if (sides & 4)
        s += QLatin1Char('r');
    if (sides & 8)
        s += QLatin1Char('b');
    return s;
}

// Looks for the letters in any order and skips others, so "rl" and "lr" both give 1 | 4 = 5, and
// an empty text gives no sides.
unsigned char frameFromText(const QString &s)
{
    unsigned char sides = 0;
    if (s.contains(QLatin1Char('l')))
        sides |= 1;
    if (s.contains(QLatin1Char('t')))
        sides |= 2;
    if (s.contains(QLatin1Char('r')))
        sides |= 4;
    if (s.contains(QLatin1Char('b')))
        sides |= 8;
    return sides;
}

QString boolText(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// The XML reader's message in Chinese: the common ones translated, tokens kept; anything else
// keeps Qt's English text after a Chinese summary.
QString xmlError(const QXmlStreamReader &xml)
{
    const QString text = xml.errorString();
    struct Pattern
    {
        const char *english;
        const char *chinese;
    };
    // Tried from top to bottom, and the first match wins. The patterns are anchored at both ends,
    // so a message that merely contains one of these phrases falls through to the general text
    // below. The expressions are compiled on each call, which matters little because fromXml()
    // asks for a message when a load has already failed.
    static const Pattern patterns[] = {
        {R"(^Opening and ending tag mismatch\.?$)", "开始标签与结束标签不配对"},
        {R"(^Encountered incorrectly encoded content\.?$)", "含有编码错误的内容（文件应为 UTF-8）"},
        {R"(^Premature end of document\.?$)", "文件在中途结束"},
        {R"(^Start tag expected\.?$)", "这里应是开始标签"},
        {R"(^Extra content at end of document\.?$)", "文档结尾后还有多余内容"},
        {R"(^Invalid XML character\.?$)", "含有 XML 不允许的字符"},
        {R"(^Invalid XML name\.?$)", "名称无效"},
        {R"(^Invalid entity value\.?$)", "实体值无效"},
        {R"(^Invalid character reference\.?$)", "字符引用无效"},
        {R"(^Invalid attribute value\.?$)", "属性值无效"},
        {R"(^Invalid document\.?$)", "文档无效"},
        {R"(^Sequence ']]>' not allowed in content\.?$)", "内容中不能出现“]]>”"},
        {R"(^Unexpected '(.*)'\.?$)", "这里不应出现“%1”"},
        {R"(^Expected (.*), but got '(.*)'\.?$)", "这里应是 %1，却是“%2”"},
        {R"(^Attribute '(.*)' redefined\.?$)", "属性“%1”重复"},
        {R"(^Entity '(.*)' not declared\.?$)", "实体“%1”未声明"},
        {R"(^Reference to undeclared entity '(.*)'\.?$)", "引用了未声明的实体“%1”"},
        {R"(^Namespace prefix '(.*)' not declared$)", "名称空间前缀“%1”未声明"},
        {R"(^Recursive entity detected\.?$)", "实体递归引用"},
        {R"(^Unsupported XML version\.?$)", "不支持的 XML 版本"},
        {R"(^Invalid XML version string\.?$)", "XML 版本号无效"},
        {R"(^(.*) is an invalid encoding name\.?$)", "编码名称“%1”无效"},
        {R"(^Encoding (.*) is unsupported$)", "不支持编码 %1"},
    };
    if (xml.error() == QXmlStreamReader::CustomError)
        return text; // raised by this reader, already Chinese
    for (const Pattern &p : patterns) {
        const QRegularExpression re(QString::fromLatin1(p.english));
        const auto m = re.match(text);
        if (!m.hasMatch())
            continue;
        QString out = QString::fromUtf8(p.chinese);
        // Group 0 is the whole match, so filling starts at 1. "Expected a, but got 'b'" puts a
        // into %1 and b into %2.
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            out = out.arg(m.captured(i));
        return out;
    }
    return QStringLiteral("XML 格式错误（%1）").arg(text);
}

// Attribute access that remembers which attributes were understood, so the rest can be kept.
class Attributes
{
public:
    explicit Attributes(const QXmlStreamAttributes &attrs) : m_attrs(attrs) {}

    // Marks the name as understood even when the attribute is absent, which is what rest() relies
    // on. The fallback covers a missing attribute; one that is present but empty returns an empty
    // string. The other readers below go through here, so they mark their names too.
    QString text(const char *name, const QString &fallback = {})
    {
        const QString key = QString::fromLatin1(name);
        m_known.append(key);
        return m_attrs.hasAttribute(key) ? m_attrs.value(key).toString() : fallback;
    }
    // A missing or empty attribute gives the fallback without an error. Text that is no finite
    // number, or lies beyond largestNumber, gives the fallback too but clears *ok: "abc" is
    // reported as not a number, "1e6" as out of range. *ok is not set to true here, so a caller
    // starts with true, reads many attributes and checks once at the end.
    double number(const char *name, double fallback, bool *ok)
    {
        const QString t = text(name);
        if (t.isEmpty())
            return fallback;
        bool good = false;
        const double v = t.toDouble(&good);
        if (!good || !std::isfinite(v) || std::fabs(v) > largestNumber) {
            *ok = false;
            // A later bad attribute replaces this text, so the message names a single one even if
            // several are wrong.
            m_bad = QStringLiteral("属性 %1 %2")
                        .arg(QString::fromLatin1(name),
                             good && std::isfinite(v) ? QStringLiteral("超出范围") : QStringLiteral("不是数字"));
            return fallback;
        }
        return v;
    }
    // Once the attribute has a value, just "true" and "1" count as true. "yes" or "True" therefore
    // reads as false, even where the fallback is true.
    bool flag(const char *name, bool fallback)
    {
        const QString t = text(name);
        return t.isEmpty() ? fallback : (t == QLatin1String("true") || t == QLatin1String("1"));
    }
    QColor color(const char *name, const QColor &fallback)
    {
        // The question mark is a marker no colour uses. It tells a missing attribute (take the
        // fallback) from an empty one (no colour), a difference that an empty default would hide.
        const QString t = text(name, QStringLiteral("?"));
        if (t == QLatin1String("?"))
            return fallback;
        return t.isEmpty() ? QColor() : QColor(t);
    }
    // Returns the attributes that no read has asked for, in file order. Call it after the last
    // read: a name not yet asked for would be kept as an extra, then written a second time beside
    // the regular attribute, and XML forbids duplicate attributes.
    QXmlStreamAttributes rest() const
    {
        QXmlStreamAttributes out;
        for (const auto &a : m_attrs) {
            if (!m_known.contains(a.qualifiedName().toString()))
                out.append(a);
        }
        return out;
    }
    QString bad() const { return m_bad; }

private:
    QXmlStreamAttributes m_attrs;
    QStringList m_known;
    QString m_bad;
};

// Expects the reader on the object's start tag and leaves it on the matching end tag, as
// readBand()'s loop needs. A bad number returns false with *error set. A syntax error inside the
// element ends the loop but still returns true; fromXml() notices it through hasError().
bool readObject(QXmlStreamReader &xml, ReportObject::Kind kind, ReportObject *obj, QString *error)
{
    obj->kind = kind;
    // The attributes belong to the current start tag, so they are fetched before the content loop
    // moves the reader on.
    Attributes a(xml.attributes());
    bool ok = true;
    obj->name = a.text("name");
    // An object without a size gets 20 x 5. Several numbers share one ok, which is checked after
    // the last attribute.
    obj->geometry = QRectF(a.number("x", 0, &ok), a.number("y", 0, &ok), a.number("w", 20, &ok), a.number("h", 5, &ok));
    obj->fontFamily = a.text("font", ReportObject::defaultFontFamily());
    obj->fontSize = a.number("size", 10, &ok);
    obj->bold = a.flag("bold", false);
    obj->italic = a.flag("italic", false);
    obj->underline = a.flag("underline", false);
    obj->color = a.color("color", Qt::black);
    obj->background = a.color("background", QColor());
    obj->alignment = alignmentFromText(a.text("align", QStringLiteral("left|vcenter")));
    obj->wordWrap = a.flag("wrap", false);
    obj->stretch = a.flag("stretch", false);
    obj->autoShrink = a.flag("shrink", false);
    // A negative minimum is raised to 0, and writeObject() leaves out 0, so the attribute
    // disappears on the next save.
    obj->shrinkMin = qMax(0.0, a.number("shrinkMin", 0, &ok));
    obj->clip = a.flag("clip", true);
    obj->format = a.text("format");
    // The fallback comes from a fresh ReportObject, the same source writeObject() compares with,
    // so an omitted padding returns as the value that was left out.
    obj->padding = qMax(0.0, a.number("padding", ReportObject().padding, &ok));
    obj->frame.sides = frameFromText(a.text("frame"));
    obj->frame.width = a.number("frameWidth", 0.2, &ok);
    obj->frame.color = a.color("frameColor", Qt::black);
    obj->lineWidth = a.number("lineWidth", 0.2, &ok);
    obj->keepAspect = a.flag("keepAspect", true);
    const QString type = a.text("type", QStringLiteral("code128"));
    // Any value other than "ean13", including a missing one, selects Code128.
    obj->barcodeType =
        type == QLatin1String("ean13") ? ReportObject::BarcodeType::Ean13 : ReportObject::BarcodeType::Code128;
    obj->showBarcodeText = a.flag("showText", true);
    // Has to follow the last read above; a new attribute must be read before this line.
    obj->extraAttributes = a.rest();
    if (!ok) {
        *error = QStringLiteral("对象 %1 的%2").arg(obj->name, a.bad());
        return false;
    }
    // A size of zero or less is replaced by 10 instead of failing the load.
    if (obj->fontSize <= 0)
        obj->fontSize = 10;
    QString content;
    bool sawChild = false;
    // Text can arrive in several pieces, so it is collected until the object's own end tag.
    // ReportXmlNode::read() has to consume a child including its end tag, or that tag would end
    // this loop early. Comments match none of the branches and are skipped.
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::Characters) {
            // indentation the writer put around kept child elements is not part of the text
            if (!(sawChild && xml.isWhitespace()))
                content += xml.text();
        } else if (token == QXmlStreamReader::StartElement) {
            sawChild = true;
            obj->extraChildren.append(ReportXmlNode::read(xml));
        } else if (token == QXmlStreamReader::EndElement)
            break;
    }
    // Image content is base64, and the trim removes line breaks around it. Content of a kind that
    // is neither an image nor textual is not stored.
    if (kind == ReportObject::Kind::Image)
        obj->imageData = QByteArray::fromBase64(content.trimmed().toLatin1());
    else if (obj->hasText())
        obj->text = content;
    return true;
}

// Reads one band with its objects; the reader stands on the band's start tag. The kind is
// compulsory, unlike the other attributes: a value kindFromName() rejects stops the whole load. As
// in readObject(), a syntax error is left for fromXml() to report.
bool readBand(QXmlStreamReader &xml, ReportBand *band, QString *error)
{
    Attributes a(xml.attributes());
    bool ok = true;
    if (!ReportBand::kindFromName(a.text("kind"), &band->kind)) {
        *error =
            QStringLiteral("未知的数据带类型 \"%1\"").arg(xml.attributes().value(QStringLiteral("kind")).toString());
        return false;
    }
    band->name = a.text("name");
    band->height = a.number("height", 10, &ok);
    band->stretch = a.flag("stretch", false);
    band->keepTogether = a.flag("keepTogether", false);
    band->keepWithData = a.flag("keepWithData", false);
    // True when missing, unlike the flags above, which is why writeBand() writes this one when it
    // is false.
    band->printOnEveryPage = a.flag("everyPage", true);
    band->dataSet = a.text("dataSet");
    band->linkFields = a.text("link");
    band->groupExpression = a.text("group");
    band->extraAttributes = a.rest();
    if (!ok) {
        *error = QStringLiteral("数据带 %1 的%2").arg(band->name, a.bad());
        return false;
    }
    // Steps from child to child and stops at the band's end tag or at an error. Both branches have
    // to consume their child completely, or its children would be taken for children of the band.
    while (xml.readNextStartElement()) {
        ReportObject::Kind kind;
        if (ReportObject::kindFromName(xml.name().toString(), &kind)) {
            ReportObject obj;
            if (!readObject(xml, kind, &obj, error))
                return false;
            band->objects.append(obj);
        } else {
            band->extraChildren.append(ReportXmlNode::read(xml));
        }
    }
    return true;
}

// Writes the attributes readObject() understands, leaving out many that equal the default. Textual
// settings are written for objects with text alone, and line width, aspect and barcode settings
// for the kinds that use them. Attributes must come before content, since the writer closes the
// start tag at the first characters or child.
void writeObject(QXmlStreamWriter &xml, const ReportObject &o)
{
    // An omitted value returns as readObject()'s fallback, not as this object's value. If a
    // default changes in ReportObject, the fallback there has to change with it.
    const ReportObject d; // defaults are not written
    xml.writeStartElement(ReportObject::kindName(o.kind));
    xml.writeAttribute(QStringLiteral("name"), o.name);
    xml.writeAttribute(QStringLiteral("x"), number(o.geometry.x()));
    xml.writeAttribute(QStringLiteral("y"), number(o.geometry.y()));
    xml.writeAttribute(QStringLiteral("w"), number(o.geometry.width()));
    xml.writeAttribute(QStringLiteral("h"), number(o.geometry.height()));
    const bool textual = o.hasText();
    if (textual) {
        if (o.fontFamily != d.fontFamily)
            xml.writeAttribute(QStringLiteral("font"), o.fontFamily);
        if (!qFuzzyCompare(o.fontSize, d.fontSize))
            xml.writeAttribute(QStringLiteral("size"), number(o.fontSize));
        if (o.bold)
            xml.writeAttribute(QStringLiteral("bold"), boolText(true));
        if (o.italic)
            xml.writeAttribute(QStringLiteral("italic"), boolText(true));
        if (o.underline)
            xml.writeAttribute(QStringLiteral("underline"), boolText(true));
        if (o.alignment != d.alignment)
            xml.writeAttribute(QStringLiteral("align"), alignmentText(o.alignment));
        if (o.wordWrap)
            xml.writeAttribute(QStringLiteral("wrap"), boolText(true));
        if (o.stretch)
            xml.writeAttribute(QStringLiteral("stretch"), boolText(true));
        if (o.autoShrink)
            xml.writeAttribute(QStringLiteral("shrink"), boolText(true));
        if (o.shrinkMin > 0)
            xml.writeAttribute(QStringLiteral("shrinkMin"), number(o.shrinkMin));
        if (!o.clip)
            xml.writeAttribute(QStringLiteral("clip"), boolText(false));
        if (!o.format.isEmpty())
            xml.writeAttribute(QStringLiteral("format"), o.format);
        if (!qFuzzyCompare(o.padding, d.padding))
            xml.writeAttribute(QStringLiteral("padding"), number(o.padding));
    }
    if (o.color != d.color)
        xml.writeAttribute(QStringLiteral("color"), colorText(o.color));
    // No default is needed for comparison: a missing background reads back as an invalid colour,
    // which means none.
    if (o.background.isValid())
        xml.writeAttribute(QStringLiteral("background"), colorText(o.background));
    // Without sides the frame's width and colour are not written either, so they return as
    // defaults after a load.
    if (o.frame.sides) {
        xml.writeAttribute(QStringLiteral("frame"), frameText(o.frame.sides));
        if (!qFuzzyCompare(o.frame.width, d.frame.width))
            xml.writeAttribute(QStringLiteral("frameWidth"), number(o.frame.width));
        if (o.frame.color != d.frame.color)
            xml.writeAttribute(QStringLiteral("frameColor"), colorText(o.frame.color));
    }
    if ((o.kind == ReportObject::Kind::Line || o.kind == ReportObject::Kind::Rect) &&
        !qFuzzyCompare(o.lineWidth, d.lineWidth))
        xml.writeAttribute(QStringLiteral("lineWidth"), number(o.lineWidth));
    if (o.kind == ReportObject::Kind::Image && !o.keepAspect)
        xml.writeAttribute(QStringLiteral("keepAspect"), boolText(false));
    if (o.kind == ReportObject::Kind::Barcode) {
        xml.writeAttribute(QStringLiteral("type"), o.barcodeType == ReportObject::BarcodeType::Ean13
                                                       ? QStringLiteral("ean13")
                                                       : QStringLiteral("code128"));
        if (!o.showBarcodeText)
            xml.writeAttribute(QStringLiteral("showText"), boolText(false));
    }
    // These names cannot clash with the ones above, because rest() left out whatever readObject()
    // asked for.
    xml.writeAttributes(o.extraAttributes);
    // content first: once characters are written the writer adds no indentation inside the element
    if (o.kind == ReportObject::Kind::Image)
        xml.writeCharacters(QString::fromLatin1(o.imageData.toBase64()));
    else if (textual)
        xml.writeCharacters(o.text);
    for (const auto &child : o.extraChildren)
        child.write(xml);
    xml.writeEndElement();
}

// Counterpart of readBand(): kind, name and height are written in any case, the rest when it
// differs from the reader's fallback.
void writeBand(QXmlStreamWriter &xml, const ReportBand &b)
{
    xml.writeStartElement(QStringLiteral("band"));
    xml.writeAttribute(QStringLiteral("kind"), ReportBand::kindName(b.kind));
    xml.writeAttribute(QStringLiteral("name"), b.name);
    xml.writeAttribute(QStringLiteral("height"), number(b.height));
    if (b.stretch)
        xml.writeAttribute(QStringLiteral("stretch"), boolText(true));
    if (b.keepTogether)
        xml.writeAttribute(QStringLiteral("keepTogether"), boolText(true));
    if (b.keepWithData)
        xml.writeAttribute(QStringLiteral("keepWithData"), boolText(true));
    if (!b.printOnEveryPage)
        xml.writeAttribute(QStringLiteral("everyPage"), boolText(false));
    if (!b.dataSet.isEmpty())
        xml.writeAttribute(QStringLiteral("dataSet"), b.dataSet);
    if (!b.linkFields.isEmpty())
        xml.writeAttribute(QStringLiteral("link"), b.linkFields);
    if (!b.groupExpression.isEmpty())
        xml.writeAttribute(QStringLiteral("group"), b.groupExpression);
    xml.writeAttributes(b.extraAttributes);
    // Objects come first and kept elements after them, wherever these stood in the file. Within
    // both groups the order stays as read.
    for (const auto &o : b.objects)
        writeObject(xml, o);
    for (const auto &child : b.extraChildren)
        child.write(xml);
    xml.writeEndElement();
}

} // namespace

// Reads the whole file into memory and leaves parsing to fromXml(). *error is set on failure and
// must not be null.
bool ReportTemplateIo::load(const QString &fileName, ReportTemplate *report, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开模板文件 %1：%2").arg(fileName, file.errorString());
        return false;
    }
    return fromXml(file.readAll(), report, error);
}

// Parses into a local template and assigns it to *report at the very end, so the caller's template
// is unchanged when the load fails.
bool ReportTemplateIo::fromXml(const QByteArray &bytes, ReportTemplate *report, QString *error)
{
    ReportTemplate result;
    // Caught before the parser runs, so an empty or blank file gets a plain message instead of an
    // XML error.
    if (bytes.trimmed().isEmpty()) {
        *error = QStringLiteral("模板文件是空的");
        return false;
    }
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement()) {
        *error = xml.hasError()
                     ? QStringLiteral("模板文件不是有效的 XML（第 %1 行）：%2").arg(xml.lineNumber()).arg(xmlError(xml))
                     : QStringLiteral("模板文件是空的");
        return false;
    }
    if (xml.name() != rootName) {
        *error = QStringLiteral("这不是报表模板文件（根元素是 <%1>）").arg(xml.name().toString());
        return false;
    }
    {
        Attributes a(xml.attributes());
        bool ok = true;
        // A newer version is not refused: the file is read as far as it is understood, and toXml()
        // keeps the higher number.
        result.version = int(a.number("version", 1, &ok));
        result.title = a.text("title");
        result.description = a.text("description");
        result.extraAttributes = a.rest();
    }
    // Pages and bands may come in any order, and bands keep theirs. Without a page element the
    // settings ReportTemplate starts with stay in force.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("page")) {
            Attributes a(xml.attributes());
            bool ok = true;
            auto &p = result.page;
            p.paper = a.text("paper", QStringLiteral("A4"));
            // The size starts as A4 and paperSize() may replace it by that of the named paper. An
            // explicit width or height in the file wins over both, so a custom size needs no known
            // name.
            double w = 210, h = 297;
            ReportPageSettings::paperSize(p.paper, &w, &h);
            p.width = a.number("width", w, &ok);
            p.height = a.number("height", h, &ok);
            p.landscape = a.text("orientation") == QLatin1String("landscape");
            p.marginLeft = a.number("left", 10, &ok);
            p.marginTop = a.number("top", 10, &ok);
            p.marginRight = a.number("right", 10, &ok);
            p.marginBottom = a.number("bottom", 10, &ok);
            result.extraPageAttributes = a.rest();
            // under a millimetre is damage, and would be written back as 0; over five metres no
            // printer or PDF reader takes (pictures of such a page need gigabytes)
            if (!ok || !(p.width >= 1) || !(p.height >= 1) || p.width > maxPaper || p.height > maxPaper) {
                *error = ok ? QStringLiteral("页面设置无效") : QStringLiteral("页面设置的%1").arg(a.bad());
                return false;
            }
            // Moves past the page's end tag, so that the loop continues with the next child of the
            // root.
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("band")) {
            ReportBand band;
            if (!readBand(xml, &band, error))
                return false;
            result.bands.append(band);
        } else {
            result.extraChildren.append(ReportXmlNode::read(xml));
        }
    }
    // The one place where syntax errors inside bands and objects surface: the loops there and
    // above simply stop on an error, and without this check a file cut off halfway would load as a
    // shorter template.
    if (xml.hasError()) {
        *error = QStringLiteral("模板文件损坏（第 %1 行，第 %2 列）：%3")
                     .arg(xml.lineNumber())
                     .arg(xml.columnNumber())
                     .arg(xmlError(xml));
        return false;
    }
    *report = result;
    return true;
}

// The output depends on the template alone, with no time or other changing value in it. save()
// relies on this to recognise an unchanged file.
QByteArray ReportTemplateIo::toXml(const ReportTemplate &report)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(rootName);
    // A file keeps the newer version number it was read with, so that an older engine does not
    // claim it understood everything.
    xml.writeAttribute(QStringLiteral("version"),
                       QString::number(qMax(report.version, int(ReportTemplate::formatVersion))));
    if (!report.title.isEmpty())
        xml.writeAttribute(QStringLiteral("title"), report.title);
    if (!report.description.isEmpty())
        xml.writeAttribute(QStringLiteral("description"), report.description);
    xml.writeAttributes(report.extraAttributes);

    const auto &p = report.page;
    // The page is written in full, without omitting defaults, so its size does not depend on what
    // the paper name means to the program that reads it.
    xml.writeStartElement(QStringLiteral("page"));
    xml.writeAttribute(QStringLiteral("paper"), p.paper);
    xml.writeAttribute(QStringLiteral("width"), number(p.width));
    xml.writeAttribute(QStringLiteral("height"), number(p.height));
    xml.writeAttribute(QStringLiteral("orientation"),
                       p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    xml.writeAttribute(QStringLiteral("left"), number(p.marginLeft));
    xml.writeAttribute(QStringLiteral("top"), number(p.marginTop));
    xml.writeAttribute(QStringLiteral("right"), number(p.marginRight));
    xml.writeAttribute(QStringLiteral("bottom"), number(p.marginBottom));
    xml.writeAttributes(report.extraPageAttributes);
    xml.writeEndElement();

    for (const auto &band : report.bands)
        writeBand(xml, band);
    for (const auto &child : report.extraChildren)
        child.write(xml);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// Compares the new bytes with the file's and returns true without writing when they match. A file
// that cannot be opened for reading is simply treated as different.
bool ReportTemplateIo::save(const QString &fileName, const ReportTemplate &report, QString *error)
{
    const QByteArray bytes = toXml(report);
    {
        // The inner block closes this file before the save below replaces it; on Windows an open
        // handle could block the replacement.
        QFile existing(fileName);
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
            return true;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit(). If opening, writing
    // or committing fails, the previous template stays as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("无法保存模板文件 %1：%2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}
