/*
 * Rewrites an INSERT made of literals into a parameterized text plus the values to bind.
 * InsertShape drives a Scanner from left to right over the statement; each Scanner call skips
 * blanks, then either consumes what it was asked for or reports a mismatch. readValue adds one
 * part per list entry, and a value as well when that part is "?", so both lists keep the
 * statement's order. The first mismatch ends the attempt with nullopt, so no half-read statement
 * comes out.
 */
#include "gateway/insertshape.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The longest number taken as a parameter: every such literal fits a 64-bit scaled integer.
constexpr int MaxDigits = 18;

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Holds only a view, so the scanned text must outlive the scanner.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isNameChar(QChar c)
{
    return isAsciiLetter(c) || isDigit(c) || c == u'_' || c == u'$';
}

class Scanner
{
public:
    explicit Scanner(QStringView text) : s(text) {}

    bool atEnd()
    {
        skipBlanks();
        return i >= s.size();
    }

    // A keyword or a plain name that must follow, letter case ignored.
    bool word(QStringView w)
    {
        skipBlanks();
        if (i + w.size() > s.size() || s.mid(i, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        // The keyword must end here: "current_time" does not match the start of
        // "current_timestamp", whatever order the keywords are tried in.
        if (i + w.size() < s.size() && isNameChar(s[i + w.size()]))
            return false;
        i += w.size();
        return true;
    }

    bool symbol(QStringView sym)
    {
        skipBlanks();
        if (!s.mid(i).startsWith(sym))
            return false;
        i += sym.size();
        return true;
    }

    bool peek(QChar c)
    {
        skipBlanks();
        return i < s.size() && s[i] == c;
    }

    // A table or column name as written: a plain name or one in double quotes.
    std::optional<QString> name()
    {
        skipBlanks();
        const qsizetype from = i;
        if (i < s.size() && isAsciiLetter(s[i])) {
            while (i < s.size() && isNameChar(s[i]))
                ++i;
            return s.mid(from, i - from).toString();
        }
        if (i < s.size() && s[i] == u'"') {
            // A doubled quote belongs to the name, so "a""b" is one name. The quotes stay in the
            // result, because it goes back into SQL text; a name with no closing quote gives
            // nullopt.
            for (++i; i < s.size(); ++i) {
                if (s[i] != u'"')
                    continue;
                if (i + 1 < s.size() && s[i + 1] == u'"') {
                    ++i;
                    continue;
                }
                ++i;
                return s.mid(from, i - from).toString();
            }
        }
        return std::nullopt;
    }

    // A quoted text, its doubled quotes made single again.
    std::optional<QString> text()
    {
        skipBlanks();
        if (i >= s.size() || s[i] != u'\'')
            return std::nullopt;
        QString value;
        for (qsizetype k = i + 1; k < s.size(); ++k) {
            if (s[k] != u'\'') {
                value += s[k];
                continue;
            }
            // Two quotes in a row stand for one: 'it''s' yields it's, and '' yields an empty text.
            if (k + 1 < s.size() && s[k + 1] == u'\'') {
                value += u'\'';
                ++k;
                continue;
            }
            i = k + 1;
            return value;
        }
        return std::nullopt;
    }

    // A number as written, with its sign: digits with at most one point, nothing glued to it.
    std::optional<QString> number()
    {
        skipBlanks();
        const qsizetype from = i;
        qsizetype k = i;
        if (k < s.size() && (s[k] == u'-' || s[k] == u'+'))
            ++k;
        // Blanks between sign and digits are accepted but not copied: "- 5" becomes "-5", and "+5"
        // becomes "5".
        while (k < s.size() && s[k] == u' ')
            ++k;
        const qsizetype digitsFrom = k;
        int digits = 0;
        bool point = false;
        for (; k < s.size(); ++k) {
            if (isDigit(s[k])) {
                ++digits;
            } else if (s[k] == u'.' && !point) {
                point = true;
            } else {
                break;
            }
        }
        // Refuses a lone point, and numbers with something glued on: 1e5 stops at the "e", 1.2.3
        // at the second point. The position is still unmoved at this point.
        if (digits == 0 || digits > MaxDigits || (k < s.size() && (isNameChar(s[k]) || s[k] == u'.')))
            return std::nullopt;
        i = k;
        QString written = s.mid(digitsFrom, k - digitsFrom).toString();
        if (s[from] == u'-')
            written.prepend(u'-');
        return written;
    }

private:
    void skipBlanks()
    {
        while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n' || s[i] == u'\r'))
            ++i;
    }

    QStringView s;
    // Index of the next unread character.
    qsizetype i = 0;
};

// One value of the list: a parameter with its value, or a keyword that stays in the statement.
bool readValue(Scanner &in, QStringList &parts, QVariantList &values)
{
    if (in.peek(u'\'')) {
        QString value;
        // Joins literals here rather than in SQL: 'a' || 'b' binds the single value ab. If
        // anything but a text follows "||", the statement gets no shape.
        do {
            const std::optional<QString> t = in.text();
            if (!t)
                return false;
            value += *t;
        } while (in.symbol(u"||"));
        parts << u"?"_s;
        values << value;
        return true;
    }
    for (QStringView keyword : {u"null", u"current_date", u"current_time", u"current_timestamp"}) {
        if (in.word(keyword)) {
            // The keyword goes in as spelled in the list, so NULL and null give the same shape.
            parts << keyword.toString();
            return true;
        }
    }
    const std::optional<QString> n = in.number();
    if (!n)
        return false;
    parts << u"?"_s;
    // A number with a point stays text, so 1.50 reaches the engine digit for digit with no
    // floating point between.
    if (n->contains(u'.')) {
        values << *n;
    } else {
        bool ok = false;
        const qint64 whole = n->toLongLong(&ok);
        if (!ok)
            return false;
        values << whole;
    }
    return true;
}

} // namespace

// Keywords and spacing come out in one fixed form, so texts differing only there share a shape;
// names keep their spelling. For example, INSERT INTO T (A, B) VALUES ('x', -7) becomes "insert
// into T(A, B) values (?,?)" with the values x and -7.
std::optional<TInsertShape> InsertShape(const QString &sql)
{
    Scanner in(sql);
    if (!in.word(u"insert") || !in.word(u"into"))
        return std::nullopt;
    const std::optional<QString> table = in.name();
    if (!table)
        return std::nullopt;
    QString shape = u"insert into "_s + *table;
    if (in.symbol(u"(")) {
        QStringList columns;
        do {
            const std::optional<QString> c = in.name();
            if (!c)
                return std::nullopt;
            columns << *c;
        } while (in.symbol(u","));
        if (!in.symbol(u")"))
            return std::nullopt;
        shape += u'(' + columns.join(u", "_s) + u')';
    }
    if (!in.word(u"values") || !in.symbol(u"("))
        return std::nullopt;
    QStringList parts;
    QVariantList values;
    do {
        if (!readValue(in, parts, values))
            return std::nullopt;
    } while (in.symbol(u","));
    // Nothing but blanks may follow the closing bracket, which turns away RETURNING and even a
    // trailing semicolon.
    if (!in.symbol(u")") || !in.atEnd())
        return std::nullopt;
    return TInsertShape{shape + u" values ("_s + parts.join(u',') + u')', values};
}
