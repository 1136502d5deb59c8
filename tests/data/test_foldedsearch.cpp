/*
 * Tests the text folding, kana romanisation and folded search index that let a query match
 * station, route and train names whatever their script, width, case or Latin marks. Tables are
 * filled through fill, which writes rows from index 1, so each expected row number below is the
 * record's position in the list passed to it. FoldForSearch and RomaniseReading are checked on
 * single strings. The index tests then query PublicModule::FoldedSearch and compare the station,
 * route and train row lists it returns, whose order encodes the match ranking.
 */
#include "datareaders.h"
#include "foldedsearchindex.h"
#include "publicmodule.h"
#include "searchfold.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::u8;

namespace {

using Rows = std::vector<qint16>;

// One row of fixture data as UTF-8 literals: the display name and its kana reading.
struct Named
{
    const char *name, *reading;
};

// Writes each row into table through the two member pointers, so one helper serves stations,
// routes and trains. Rows go to slots 1, 2, 3 and so on, slot 0 is left untouched, and count ends
// as the number of rows; table must already have at least count plus one slots. For example two
// rows set count to 2 and fill table[1] and table[2].
template <typename Record>
void fill(std::vector<Record> &table, qint16 &count, std::initializer_list<Named> rows,
          QString Record::*name, QString Record::*reading)
{
    // Resetting count first makes the count reflect only the rows passed in this call.
    count = 0;
    for (const Named &row : rows) {
        ++count;
        table[size_t(count)].*name = u8(row.name);
        table[size_t(count)].*reading = u8(row.reading);
    }
}

// A few stations, routes and trains whose names and readings exercise every folding rule.
PublicModule foldingFixture()
{
    PublicModule state;
    // Stations become rows 1 to 8 in the order listed, and routes and trains become rows 1 and 2;
    // the search cases refer to these numbers.
    fill(state.StationTable, state.nStationCount,
         {{"東京", "とうきょう"},
          {"病院前", "びょういんまえ"},
          {"ガーラ湯沢", "がーらゆざわ"},
          {"ヴェルニー公園", "ゔぇるにーこうえん"},
          {"JR難波", "じぇいあーるなんば"},
          {"柄", "がら"},
          {"美容院", "びよういん"},
          {"ワールドスクウェア", "わーるどすくうぇあ"}},
         &StationRecord::strStationName, &StationRecord::strStationKana);
    fill(state.RouteTable, state.nRouteCount,
         {{"東海道新幹線", "とうかいどうしんかんせん"}, {"東海道本線", "とうかいどうほんせん"}},
         &RouteRecord::strRouteName, &RouteRecord::strRouteKana);
    fill(state.TrainTable, state.nTrainCount, {{"のぞみ", "のぞみ"}, {"ひかり", "ひかり"}},
         &TrainRecord::strTrainName, &TrainRecord::strTrainKana);
    return state;
}

} // namespace

TEST(FoldForSearch, FoldsScriptWidthCaseAndLatinMarksOnly)
{
    struct Case
    {
        const char *label, *text, *folded;
    };
    // Each case gives the input and the exact folded output, and its label goes into SCOPED_TRACE
    // so a failure names the rule it broke.
    const Case cases[] = {
        {"hiragana unchanged", "とうきょう", "とうきょう"},
        {"katakana to hiragana", "トウキョウ", "とうきょう"},
        {"half-width katakana", "ﾄｳｷｮｳ", "とうきょう"},
        {"half-width voiced mark joins its kana", "ｶﾞｰﾗ", "がーら"},
        {"full-width Latin and digits", "ＡＢＣ１２３", "abc123"},
        {"upper case", "TOKYO", "tokyo"},
        {"macrons dropped", "Tōkyō", "tokyo"},
        {"other marks on Latin letters dropped", "Çàñé", "cane"},
        {"small kana kept", "ひょう", "ひょう"},
        {"voiced and semi-voiced marks kept", "ビョウ・パ", "びょう・ぱ"},
        {"long vowel mark kept after a kana", "ガーラ", "がーら"},
        {"half-width long vowel mark", "ｶﾞｰﾗ", "がーら"},
        {"ヴ has a hiragana form", "ヴェル", "ゔぇる"},
        {"half-width ｳﾞ", "ｳﾞｪﾙ", "ゔぇる"},
        {"ヷ has none and stays", "ヷ", "ヷ"},
        {"kanji unchanged", "東京", "東京"},
        {"ideographic blank becomes a blank", "　", " "},
        {"empty", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FoldForSearch(u8(c.text)), u8(c.folded));
    }
}

TEST(FoldForSearch, SmallKanaVoicedMarksAndLongVowelStayDistinct)
{
    // Each pair differs in one feature that folding leaves alone: a small kana, a voiced mark, a
    // semi-voiced mark, a long vowel mark. If folding dropped it, the pair would compare equal,
    // and the search cases below that tell がら from ガーラ would fail.
    EXPECT_NE(FoldForSearch(u8("ひよういん")), FoldForSearch(u8("びょういん")));
    EXPECT_NE(FoldForSearch(u8("ひよう")), FoldForSearch(u8("ひょう")));
    EXPECT_NE(FoldForSearch(u8("はは")), FoldForSearch(u8("ぱぱ")));
    EXPECT_NE(FoldForSearch(u8("がーら")), FoldForSearch(u8("がら")));
}

TEST(RomaniseReading, LongVowelsWrittenOutAndShortened)
{
    struct Case
    {
        const char *reading, *full, *shortened;
    };
    // full spells every kana out, so a trailing う or a ー stays as an extra vowel, while shortened
    // drops it: とうきょう gives toukyou and tokyo. The search accepts both forms, as the tokyo and
    // toukyou queries below show.
    const Case cases[] = {
        {"とうきょう", "toukyou", "tokyo"},
        {"しんおおさか", "shinoosaka", "shinosaka"},   // no apostrophe after n
        {"がーらゆざわ", "gaarayuzawa", "garayuzawa"}, // ー after a kana doubles its vowel
        {"しんかんせん", "shinkansen", "shinkansen"},
        {"のぞみ", "nozomi", "nozomi"},
        {"ぬまづ", "numazu", "numazu"},
        {"おぢや", "ojiya", "ojiya"},
        {"ゔぇるにー", "verunii", "veruni"},
        {"すくうぇあ", "sukuwea", "sukuwea"},
        {"きっぷ", "kippu", "kippu"}, // a doubled consonant is no long vowel
        {"", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reading);
        const RomanisedReading latin = RomaniseReading(u8(c.reading));
        EXPECT_EQ(latin.full, u8(c.full));
        EXPECT_EQ(latin.shortened, u8(c.shortened));
    }
}

TEST(RomaniseReading, ManyReadingsInOneCallKeepTheirOrder)
{
    // One result per input, at the same position; each reading is romanised on its own, so the あ
    // that follows has no effect on しん.
    const std::vector<RomanisedReading> latin =
        RomaniseReadings({u8("しん"), u8("あ"), u8("とうきょう")});
    ASSERT_EQ(latin.size(), 3u);
    // "ん" before a reading that starts with a vowel is still a plain "n".
    EXPECT_EQ(latin[0].full, u8("shin"));
    EXPECT_EQ(latin[1].full, u8("a"));
    EXPECT_EQ(latin[2].full, u8("toukyou"));
}

TEST(FoldedSearchIndex, FindsEveryScriptWidthAndCaseAndNothingElse)
{
    const PublicModule state = foldingFixture();
    struct Case
    {
        const char *query;
        Rows stations, routes, trains;
    };
    // Each case lists the matching row numbers per table. Queries that fold to a single kana, a
    // single Latin letter, a lone mark or only blanks find nothing, while a single kanji does.
    // Surrounding blanks are ignored, as the " tokyo " case shows.
    const Case cases[] = {
        {"とうきょう", {1}, {}, {}},
        {"トウキョウ", {1}, {}, {}},
        {"ﾄｳｷｮｳ", {1}, {}, {}},
        {"tokyo", {1}, {}, {}},
        {"toukyou", {1}, {}, {}},
        {"Tōkyō", {1}, {}, {}},
        {"TOKYO", {1}, {}, {}},
        {"ＴＯＫＹＯ", {1}, {}, {}},
        {" tokyo ", {1}, {}, {}},
        {"東京", {1}, {}, {}},
        {"ひよういん", {}, {}, {}},
        {"びよういん", {7}, {}, {}},
        {"びょういん", {2}, {}, {}},
        {"ガーラ", {3}, {}, {}},
        {"ｶﾞｰﾗ", {3}, {}, {}},
        {"がら", {6}, {}, {}},
        {"gara", {6, 3}, {}, {}}, // equal before starts-with
        {"gaara", {3}, {}, {}},
        {"ヴェル", {4}, {}, {}},
        {"ゔぇる", {4}, {}, {}},
        {"veru", {4}, {}, {}},
        {"ＪＲ", {5}, {}, {}},
        {"jr", {5}, {}, {}},
        {"sukuwea", {8}, {}, {}},
        {"shinkansen", {}, {1}, {}},
        {"シンカンセン", {}, {1}, {}},
        {"tokaido", {}, {1, 2}, {}},
        {"nozomi", {}, {}, {1}},
        {"ノゾミ", {}, {}, {1}},
        {"東", {1}, {1, 2}, {}}, // one kanji is a whole word
        {"と", {}, {}, {}},
        {"ト", {}, {}, {}},
        {"ｰ", {}, {}, {}},
        {"t", {}, {}, {}},
        {"Ｔ", {}, {}, {}},
        {"t-", {}, {}, {}},
        {"", {}, {}, {}},
        {" ", {}, {}, {}},
        {"　", {}, {}, {}},
    };
    // The reference is taken once because the state does not change inside the loop.
    const FoldedSearchIndex &index = state.FoldedSearch();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        const FoldedSearchResult result = index.find(u8(c.query));
        EXPECT_EQ(result.stations, c.stations);
        EXPECT_EQ(result.routes, c.routes);
        EXPECT_EQ(result.trains, c.trains);
    }
}

TEST(FoldedSearchIndex, EqualFirstThenStartsWithThenTheRestInTableOrder)
{
    PublicModule state;
    // For every query the expected order is 3, 2, 5, 1, 4. Row 3 equals the query, rows 2 and 5
    // start with it and keep table order, and rows 1 and 4, which contain it further in, come last
    // in table order. Every script and romanisation of the query must give that same order.
    fill(state.StationTable, state.nStationCount,
         {{"新大阪", "しんおおさか"},
          {"大阪城公園", "おおさかじょうこうえん"},
          {"大阪", "おおさか"},
          {"東大阪", "ひがしおおさか"},
          {"大阪港", "おおさかこう"}},
         &StationRecord::strStationName, &StationRecord::strStationKana);
    for (const char *query : {"おおさか", "オオサカ", "osaka", "oosaka", "大阪"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(state.FoldedSearch().find(u8(query)).stations, (Rows{3, 2, 5, 1, 4}));
    }
    // With the added word only row 1 matches, the one whose reading begins with しん.
    EXPECT_EQ(state.FoldedSearch().find(u8("Shin-Osaka")).stations, (Rows{1}));
}

TEST(FoldedSearchIndex, RebuiltWhenANameChanges)
{
    PublicModule state = foldingFixture();
    EXPECT_EQ(state.FoldedSearch().find(u8("nozomi")).trains, (Rows{1}));
    // Row 2 gets the same reading as row 1. With the count at 1 only row 1 is indexed, so hikari
    // finds nothing; with the count back at 2 both rows match nozomi. FoldedSearch is called again
    // after each change so the result reflects the current tables and count.
    state.TrainTable[2].strTrainKana = u8("のぞみ");
    state.nTrainCount = 1;
    EXPECT_TRUE(state.FoldedSearch().find(u8("hikari")).empty());
    state.nTrainCount = 2;
    EXPECT_EQ(state.FoldedSearch().find(u8("nozomi")).trains, (Rows{1, 2}));
}

TEST(FoldedSearchIndex, BundledDataFindsTokyoEveryShinkansenRouteAndNozomi)
{
    PublicModule state;
    testsupport::MessageLog log;
    // The station, route and train CSV files are read from the source tree, and each reader must
    // succeed before the queries mean anything.
    const QString data = testsupport::sourcePath("data/");
    ASSERT_TRUE(ReadStationData(state, data + u8("駅データ.csv"), log.sink()));
    ASSERT_TRUE(ReadRouteData(state, data + u8("路線データ.csv"), log.sink()));
    ASSERT_TRUE(ReadTrainData(state, data + u8("列車データ.csv"), log.sink()));
    const FoldedSearchIndex &index = state.FoldedSearch();
    for (const char *query : {"tokyo", "toukyou", "Tōkyō", "TOKYO"}) {
        SCOPED_TRACE(query);
        const FoldedSearchResult result = index.find(u8(query));
        ASSERT_FALSE(result.stations.empty());
        EXPECT_EQ(result.stations.front(), 1); // 東京, equal to the query
    }
    // Expected rows are positions in the bundled route file, so editing that file changes them.
    EXPECT_EQ(index.find(u8("shinkansen")).routes, (Rows{1, 2, 3, 4, 41, 42, 76, 111, 142, 143}));
    EXPECT_EQ(index.find(u8("nozomi")).trains, (Rows{47}));
}
