#include "common/pinyin.h"

#include <QMutex>
#include <QMutexLocker>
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

    // The first letter of the reading of one Han character, or 0 when it has none.
    char16_t initial(UChar32 c)
    {
        if (!m_trans)
            return 0;
        icu::UnicodeString s(c);
        m_trans->transliterate(s);
        for (int32_t i = 0; i < s.length(); ++i) {
            const char16_t ch = s.charAt(i);
            if (ch >= u'a' && ch <= u'z')
                return ch;
            if (ch != u' ')
                return 0;
        }
        return 0;
    }

    QMutex lock;

private:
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
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n && out.size() < MaxLength; ++i) {
        UChar32 c = text.at(i).unicode();
        if (QChar::isHighSurrogate(char16_t(c)) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (isHan(c)) {
            if (const char16_t initial = han.initial(c))
                out += QChar(initial);
            continue;
        }
        if (!u_isalnum(c))
            continue;
        const UChar32 lower = u_tolower(c);
        if (QChar::requiresSurrogates(char32_t(lower))) {
            if (out.size() + 2 > MaxLength)
                break;
            out += QChar(QChar::highSurrogate(char32_t(lower)));
            out += QChar(QChar::lowSurrogate(char32_t(lower)));
        } else {
            out += QChar(char16_t(lower));
        }
    }
    return out;
}
