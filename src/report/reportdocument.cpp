/*
 * Supplies the fonts and texts that drawing a prepared document needs, and a text dump of its
 * pages. A text passes through two steps: displayText or lineText selects it, then shownText
 * shortens it where the layout marked a cut. describe takes its texts from shownText, so the dump
 * follows what the page shows and not the full stored text.
 */
#include "reportdocument.h"

QFont ReportFontSpec::font() const
{
    QFont f(family);
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Without hinting, glyph widths are not fitted to a device's pixels and scale evenly with the
    // size.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    // Shaping Latin text in a CJK font swaps the digits after a letter ("M6", "SH2024") for
    // alternate glyphs that no code point maps to; PDF readers then cannot copy them. Unshaped
    // glyphs look the same and have the same advances; complex scripts are still shaped.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

int ReportDocument::fontIndex(const ReportFontSpec &spec)
{
    // An equal spec is reused, so primitives can share an index. New specs go at the end, which
    // keeps the indexes already handed out valid.
    for (int i = 0; i < fonts.size(); ++i) {
        if (fonts.at(i) == spec)
            return i;
    }
    fonts.append(spec);
    return int(fonts.size()) - 1;
}

QString ReportDocument::displayText(const ReportPrimitive &p) const
{
    if (!p.lateTotalPages)
        return p.text;
    QString t = p.text;
    // Uses the page count at the time of the call, so the pages must be complete: with 12 pages,
    // each mark becomes "12".
    t.replace(totalPagesMark(), QString::number(pageCount()));
    return t;
}

QString ReportDocument::shownText(const ReportPrimitive &p, int line) const
{
    QString t = line < 0 || p.lines.isEmpty() ? displayText(p) : lineText(p, line);
    // The cut counts characters from the start of the last line, so earlier lines are shown whole.
    // With cut 3, a last line "abcdef" is shown as "abc…".
    if (p.cut >= 0 && (line < 0 || line == p.lines.size() - 1))
        t = t.left(p.cut) + QChar(0x2026);
    return t;
}

QString ReportDocument::lineText(const ReportPrimitive &p, int line) const
{
    if (p.lines.isEmpty())
        return displayText(p);
    const auto &l = p.lines.at(line);
    // The offsets count in p.text as it was laid out; changing that text afterwards makes them
    // stale.
    return p.text.mid(l.start, l.length);
}

static QString mm(double v)
{
    // Rounds to tenths of a millimetre before formatting, so small differences do not reach the
    // dump: 12.04 gives "12" and 12.25 gives "12.3".
    QString s = QString::number(qRound64(v * 10.0) / 10.0, 'f', 1);
    if (s.endsWith(QLatin1String(".0")))
        s.chop(2);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString ReportDocument::describe() const
{
    QString out;
    for (int i = 0; i < pages.size(); ++i) {
        const auto &page = pages.at(i);
        out += QStringLiteral("page %1 %2x%3\n").arg(i + 1).arg(mm(page.size.width()), mm(page.size.height()));
        for (const auto &p : page.items) {
            const QString geo = QStringLiteral("%1,%2 %3x%4")
                                    .arg(mm(p.rect.x()), mm(p.rect.y()), mm(p.rect.width()), mm(p.rect.height()));
            switch (p.kind) {
            case ReportPrimitive::Kind::Text: {
                QString t;
                if (p.lines.isEmpty()) {
                    t = shownText(p);
                } else {
                    QStringList lines;
                    // Lines are joined with '|', so the dump shows where the layout broke the
                    // text.
                    for (int l = 0; l < p.lines.size(); ++l)
                        lines.append(shownText(p, l));
                    t = lines.join(QLatin1Char('|'));
                }
                // A real line break would split the entry; written as two characters it keeps one
                // dump line per primitive.
                t.replace(QLatin1Char('\n'), QLatin1String("\\n"));
                out += QStringLiteral("  text %1 '%2'").arg(geo, t);
                // These notes appear just when they apply, so a plain clipped text of one line has
                // none.
                if (!p.lines.isEmpty())
                    out += QStringLiteral(" lines=%1").arg(p.lines.size());
                if (p.error)
                    out += QStringLiteral(" error");
                if (!p.clip)
                    out += QStringLiteral(" noclip");
                out += QLatin1Char('\n');
                break;
            }
            case ReportPrimitive::Kind::Line:
                out += QStringLiteral("  line %1\n").arg(geo);
                break;
            case ReportPrimitive::Kind::Rect:
                out += QStringLiteral("  rect %1\n").arg(geo);
                break;
            case ReportPrimitive::Kind::Image:
                out += QStringLiteral("  image %1\n").arg(geo);
                break;
            case ReportPrimitive::Kind::Barcode:
                out += QStringLiteral("  barcode %1 '%2'\n").arg(geo, p.text);
                break;
            }
        }
    }
    return out;
}
