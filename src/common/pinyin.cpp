#include "common/pinyin.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <memory>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

namespace {

constexpr int MaxLength = 50;

// The readings come from ICU's Han-Latin transliterator, taken to plain lower-case letters. Building it
// costs milliseconds and its use is not thread-safe, so one instance serves every call under a lock.
class HanInitials
{
public:
    HanInitials()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_trans.reset(icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8("Han-Latin; Latin-ASCII; Lower"),
                                                          UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            m_trans.reset();
    }

    // The first letters of the readings of a run of Han characters. The run is read as a whole, so that a
    // character with two readings takes the one of its word (重庆 → "cq", not "zq"); when the readings do
    // not come out one per character, each character is read on its own. A character without a reading
    // gives nothing.
    QString initials(const QList<UChar32> &run)
    {
        if (!m_trans || run.isEmpty())
            return {};
        icu::UnicodeString text;
        for (UChar32 c : run)
            text.append(c);
        const QStringList syllables = readings(text);
        QString out;
        if (syllables.size() == run.size()) {
            for (const QString &syllable : syllables)
                appendInitial(out, syllable);
            return out;
        }
        for (UChar32 c : run) {
            const QStringList one = readings(icu::UnicodeString(c));
            if (one.size() == 1)
                appendInitial(out, one.first());
        }
        return out;
    }

    QMutex lock;

private:
    QStringList readings(icu::UnicodeString text)
    {
        m_trans->transliterate(text);
        const QString latin = QString::fromUtf16(reinterpret_cast<const char16_t *>(text.getBuffer()), text.length());
        return latin.split(u' ', Qt::SkipEmptyParts);
    }
    static void appendInitial(QString &out, const QString &syllable)
    {
        const QChar first = syllable.at(0);
        if (first >= u'a' && first <= u'z')
            out += first;
    }

    std::unique_ptr<icu::Transliterator> m_trans;
};

HanInitials &hanInitials()
{
    static HanInitials instance;
    return instance;
}

bool isHan(UChar32 c)
{
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(c, &status) == USCRIPT_HAN && U_SUCCESS(status);
}

} // namespace

QString PinYinSouZiMu(const QString &text)
{
    QString out;
    HanInitials &han = hanInitials();
    QMutexLocker locker(&han.lock);
    QList<UChar32> run; // Han characters not yet read
    auto flush = [&] {
        out += han.initials(run);
        run.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        UChar32 c = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            c = UChar32(QChar::surrogateToUcs4(text.at(i), text.at(i + 1)));
            ++i;
        }
        if (isHan(c)) {
            run << c;
            // Long runs are read in parts: a name has no words that long, and the code has 50 letters.
            if (run.size() >= 64) {
                flush();
                if (out.size() >= MaxLength)
                    break;
            }
            continue;
        }
        flush();
        if (out.size() >= MaxLength)
            break;
        if (!u_isalnum(c))
            continue;
        const char32_t lower = char32_t(u_tolower(c));
        if (QChar::requiresSurrogates(lower)) {
            out += QChar(QChar::highSurrogate(lower));
            out += QChar(QChar::lowSurrogate(lower));
        } else {
            out += QChar(char16_t(lower));
        }
    }
    flush();
    // Never half a surrogate pair at the cut.
    qsizetype cut = qMin(out.size(), qsizetype(MaxLength));
    if (cut > 0 && cut < out.size() && out.at(cut - 1).isHighSurrogate())
        --cut;
    out.truncate(cut);
    return out;
}
