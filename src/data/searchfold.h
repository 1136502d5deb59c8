#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The comparison form of a text for the search that ignores script and width: Unicode NFKC
// (half-width kana and full-width Latin letters and digits become their ordinary forms),
// katakana as hiragana, case folded, combining marks on Latin letters dropped ("Tōkyō" gives
// "tokyo"). Small kana, voiced and semi-voiced marks and the long vowel mark "ー" are kept, so
// "ひよう" and "びょう" stay different texts.
QString FoldForSearch(QStringView text);

// A reading in Latin letters, as people type it: once with long vowels written out ("toukyou",
// "gaarayuzawa" for がーらゆざわ) and once with them shortened ("tokyo", "garayuzawa"). Both are
// lower-case ASCII without apostrophes.
struct RomanisedReading
{
    QString full;
    QString shortened;

    bool operator==(const RomanisedReading &) const = default;
};

// The romanised form of each folded hiragana reading (see FoldForSearch), in the same order.
// Text that is not hiragana passes through as ASCII where it has an ASCII form. Readings are
// converted in one pass, as the converter costs far more to call than to run.
std::vector<RomanisedReading> RomaniseReadings(const QStringList &foldedReadings);

RomanisedReading RomaniseReading(QStringView foldedReading);

// The Latin form of a folded query for comparing with romanised readings: the query without
// blanks, hyphens and apostrophes ("shin-osaka" and "shin'osaka" give "shinosaka"), or an empty
// string when the query holds anything but ASCII letters and those separators.
QString LatinSearchForm(QStringView foldedQuery);

// A folded query of a single kana or a single Latin letter: it would list a large part of the
// tables and help nobody, so the search waits for a second character.
bool IsTooShortForFoldedSearch(QStringView foldedQuery);
