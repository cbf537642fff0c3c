#pragma once

#include <QFont>
#include <QList>

// Fonts for PDF output whose text copies out as what was drawn.
//
// Qt's PDF writer builds a font subset's ToUnicode table from the font's cmap, taking the lowest code
// point that maps to each glyph. Pan-CJK fonts such as Noto Sans CJK give one glyph to several code
// points: a radical and its ideograph (U+2FA6 and U+91D1 share the glyph of 金), an Extension A
// character and its everyday twin (U+3B35 and U+80F6, 胶), a space and a no-break space; and Qt maps a
// tab, which the face lacks, to the space glyph. Copied text came out as 㬵布, ⾦ and tabs.
//
// So the PDF is drawn with copies of each face, registered under family names of their own, with the
// same glyphs and metrics (the page looks exactly as in the preview). The first copy's cmap keeps, of
// the code points that share a glyph, only the one ordinary text uses (the ideograph, the space) and
// gives the tab a blank glyph of its own; a character it leaves out is drawn from a further copy whose
// cmap holds just that character for its glyph. Each glyph of each copy thus has one code point, the
// one that was drawn. A copy costs about 16 MB for the life of the process; the further ones are made
// only when a text needs them.
class ReportPdfFont
{
public:
    // What the copies of one face know (which characters go to which copy); lives as long as the process.
    struct Face;

    // The font to draw with when writing PDF: font itself when its face needs no copy (or no copy
    // could be made), otherwise the same font on the first copy. `face`, when given, is set to what
    // runs() needs for texts drawn with it (null when nothing is to be split).
    static QFont forPdf(const QFont &font, const Face **face = nullptr);

    // A piece of text and the font it is drawn with.
    struct Run
    {
        int start = 0;
        int length = 0;
        QFont font;
    };
    // The pieces of `text` drawn with `pdfFont`, which forPdf returned with `face`: one piece in that
    // font unless the text holds characters its copy leaves to a further one.
    static QList<Run> runs(const Face *face, const QFont &pdfFont, const QString &text);
    // Whether runs() would split `text` (cheap: no allocation).
    static bool splits(const Face *face, QStringView text);

    // The face data with the cmap of copy `rank` (0: the first) and the family renamed to `family`;
    // empty when the face needs no copy of that rank or cannot be read.
    static QByteArray copyOfFace(const QFont &font, int rank, const QString &family);
};
