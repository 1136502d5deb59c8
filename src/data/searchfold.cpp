#include "searchfold.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>

namespace {

constexpr char16_t kLongVowelMark = u'ー';

bool isAsciiVowel(QChar c)
{
    switch (c.unicode()) {
    case u'a':
    case u'i':
    case u'u':
    case u'e':
    case u'o':
        return true;
    default:
        return false;
    }
}

bool isAsciiLetter(QChar c)
{
    return c.unicode() >= u'a' && c.unicode() <= u'z';
}

// Drops every combining mark that follows a Latin letter. The text is decomposed for this and
// composed again, which gives kana their voiced marks back unchanged.
QString dropMarksOnLatinLetters(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    bool afterLatin = false;
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
        char32_t point = c.unicode();
        qsizetype units = 1;
        if (c.isHighSurrogate() && i + 1 < decomposed.size() &&
            decomposed.at(i + 1).isLowSurrogate()) {
            point = QChar::surrogateToUcs4(c, decomposed.at(i + 1));
            units = 2;
        }
        if (QChar::isMark(point)) {
            if (!afterLatin)
                kept.append(decomposed.mid(i, units));
        } else {
            afterLatin = QChar::script(point) == QChar::Script_Latin;
            kept.append(decomposed.mid(i, units));
        }
        i += units - 1;
    }
    return kept.normalized(QString::NormalizationForm_C);
}

// The two converters, made once: making one parses its rules, which costs far more than using
// it. ICU's converters keep state while they run, so one caller at a time uses them.
struct Converters
{
    std::unique_ptr<icu::Transliterator> hiraganaLatin;
    std::unique_ptr<icu::Transliterator> latinAscii;
    std::mutex busy;
};

std::unique_ptr<icu::Transliterator> makeConverter(const char *id)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> converter(icu::Transliterator::createInstance(
        icu::UnicodeString(id, -1, US_INV), UTRANS_FORWARD, status));
    if (U_FAILURE(status))
        converter.reset();
    return converter;
}

Converters &converters()
{
    static Converters made{makeConverter("Hiragana-Latin"), makeConverter("Latin-ASCII"), {}};
    return made;
}

icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// The converter marks a long vowel ("ー" or a doubled vowel it chose to mark) with a macron or a
// circumflex; written out, it is the vowel twice.
QString writeOutMarkedVowels(const QString &latin)
{
    struct Marked
    {
        char16_t macron, circumflex, vowel;
    };
    static constexpr Marked kMarked[] = {
        {u'ā', u'â', u'a'}, {u'ī', u'î', u'i'}, {u'ū', u'û', u'u'},
        {u'ē', u'ê', u'e'}, {u'ō', u'ô', u'o'},
    };
    QString out;
    out.reserve(latin.size() + 8);
    for (const QChar c : latin) {
        const auto marked =
            std::find_if(std::begin(kMarked), std::end(kMarked), [c](const Marked &m) {
                return c == QChar(m.macron) || c == QChar(m.circumflex);
            });
        if (marked == std::end(kMarked))
            out.append(c);
        else
            out.append(QChar(marked->vowel)).append(QChar(marked->vowel));
    }
    return out;
}

// From the converter's reversible spelling to the one people type: no apostrophe after "n"
// ("shin'oosaka"), a small vowel after a syllable replaces that syllable's vowel ("vu~i" is
// "vi") and after a lone う makes it "w" ("u~e" is "we"), and づ, ぢ are "zu", "ji" rather than
// "dzu", "dji".
QString typedSpelling(QStringView latin)
{
    QString out;
    out.reserve(latin.size());
    for (qsizetype i = 0; i < latin.size(); ++i) {
        const QChar c = latin.at(i);
        if (c == u'\'')
            continue;
        if (c == u'~') {
            const bool vowelFollows = i + 1 < latin.size() && isAsciiVowel(latin.at(i + 1));
            if (vowelFollows && !out.isEmpty() && isAsciiVowel(out.back())) {
                const bool afterConsonant =
                    out.size() >= 2 && !isAsciiVowel(out.at(out.size() - 2));
                if (afterConsonant)
                    out.chop(1);
                else if (out.back() == u'u')
                    out.back() = u'w'; // うぃ, うぇ, うぉ
            }
            continue;
        }
        if (c == u'd' && i + 1 < latin.size() &&
            (latin.at(i + 1) == u'z' || latin.at(i + 1) == u'j'))
            continue;
        out.append(c);
    }
    return out;
}

// Long vowels shortened: a vowel after the same vowel, and "u" after "o", go.
QString shortenLongVowels(QStringView full)
{
    QString out;
    out.reserve(full.size());
    for (const QChar c : full) {
        if (isAsciiVowel(c) && !out.isEmpty() &&
            (out.back() == c || (out.back() == u'o' && c == u'u')))
            continue;
        out.append(c);
    }
    return out;
}

} // namespace

QString FoldForSearch(QStringView text)
{
    QString folded = text.toString().normalized(QString::NormalizationForm_KC);
    bool mayHaveMarks = false;
    for (QChar &c : folded) {
        const char16_t unit = c.unicode();
        // ァ..ヶ and the iteration marks ヽヾ have hiragana 0x60 below; ヷ..ヺ and "ー" have none.
        if ((unit >= u'ァ' && unit <= u'ヶ') || unit == u'ヽ' || unit == u'ヾ')
            c = QChar(char16_t(unit - 0x60));
        else if (unit >= 0x80 && unit < 0x3000)
            mayHaveMarks = true;
    }
    folded = folded.toCaseFolded();
    return mayHaveMarks ? dropMarksOnLatinLetters(folded) : folded;
}

std::vector<RomanisedReading> RomaniseReadings(const QStringList &foldedReadings)
{
    std::vector<RomanisedReading> result(size_t(foldedReadings.size()));
    if (foldedReadings.isEmpty())
        return result;
    Converters &c = converters();
    if (!c.hiraganaLatin || !c.latinAscii)
        return result; // without ICU's data, Latin queries find names only

    // One call for all readings; a line break stops every rule that looks at the next kana.
    QString joined;
    for (const QString &reading : foldedReadings) {
        QString line = reading;
        line.replace(u'\n', u' ');
        joined.append(line).append(u'\n');
    }
    icu::UnicodeString text = toIcu(joined);
    QString latin;
    {
        const std::lock_guard lock(c.busy);
        c.hiraganaLatin->transliterate(text);
        latin = writeOutMarkedVowels(fromIcu(text).normalized(QString::NormalizationForm_C));
        text = toIcu(latin);
        c.latinAscii->transliterate(text);
    }
    latin = fromIcu(text).toCaseFolded();

    const QList<QStringView> lines = QStringView(latin).split(u'\n');
    for (size_t i = 0; i < result.size() && i < size_t(lines.size()); ++i) {
        result[i].full = typedSpelling(lines[qsizetype(i)]);
        result[i].shortened = shortenLongVowels(result[i].full);
    }
    return result;
}

RomanisedReading RomaniseReading(QStringView foldedReading)
{
    return RomaniseReadings(QStringList{foldedReading.toString()}).front();
}

QString LatinSearchForm(QStringView foldedQuery)
{
    QString latin;
    latin.reserve(foldedQuery.size());
    for (const QChar c : foldedQuery) {
        if (isAsciiLetter(c))
            latin.append(c);
        else if (c != u' ' && c != u'-' && c != u'\'')
            return QString();
    }
    return latin;
}

bool IsTooShortForFoldedSearch(QStringView foldedQuery)
{
    if (foldedQuery.size() != 1)
        return false;
    const QChar c = foldedQuery.front();
    const QChar::Script script = c.script();
    return script == QChar::Script_Hiragana || script == QChar::Script_Katakana ||
           c == kLongVowelMark || isAsciiLetter(c) ||
           (script == QChar::Script_Latin && c.isLetter());
}
