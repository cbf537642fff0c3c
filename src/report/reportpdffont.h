#pragma once

#include <QFont>

// Fonts for PDF output whose text copies out as what was drawn.
//
// Qt's PDF writer builds a font subset's ToUnicode table from the font's cmap, taking the lowest code
// point that maps to a glyph. Pan-CJK fonts such as Noto Sans CJK give a Kangxi or CJK radical the
// glyph of its ideograph (U+2FA6 and U+91D1 share the glyph of 金, U+2EDA and U+9875 that of 页), so
// copied text would come out as radicals. For such a font this class registers, once per face, a
// copy whose cmap leaves out those radicals; it has the same glyphs and metrics under a family name of
// its own, so the page looks exactly as in the preview and the reader copies the ideographs.
class ReportPdfFont
{
public:
    // The font to draw with when writing PDF: font itself when its face needs no copy (or no copy
    // could be made), otherwise the same font on the copy.
    static QFont forPdf(const QFont &font);

    // The face data with the radicals that share an ideograph's glyph taken out of the cmap and the
    // family renamed to family; empty when the face has no such radicals or cannot be read.
    static QByteArray withoutRadicalAliases(const QFont &font, const QString &family);
};
