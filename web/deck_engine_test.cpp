/*
 * Checks the deck engine's C functions by feeding them small descriptions and comparing pieces of
 * the JSON text they return. Most decks have two to six cards, so the expected percentages can be
 * worked out by hand. Thin wrappers pass text with its byte length, and the tests copy an answer
 * into a std::string before calling the same function again, because the next call ends its life.
 * The large deck goes through a longer path: solve answers with a plan, deal is called on pieces,
 * their counts are summed, and dealt turns the sums into figures.
 */
#include "web/deck_engine.h"

#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"

namespace {

// The engine's calls take the text with its length, as the worker passes it.
const char* solve(std::string_view text) {
  // The length comes from the view, so a plain literal ends at its first NUL, while a std::string
  // carries any NUL inside it through to the engine.
  return deck_engine_solve(text.data(), static_cast<int32_t>(text.size()));
}
const char* vary(std::string_view text, int32_t group) {
  return deck_engine_vary(text.data(), static_cast<int32_t>(text.size()),
                          group);
}
const char* fewest(std::string_view text, int32_t group, int32_t whole,
                   const char* decimals) {
  return deck_engine_fewest(text.data(), static_cast<int32_t>(text.size()),
                            group, whole, decimals);
}

TEST(DeckEngineTest, TheOpeningsFiguresFollowTheGroups) {
  // Three cards, one of them a; a hand of one, a turn on the draw.
  std::string answer = solve(
      "deck 3\nhand 1\ngroup a 1\nrole r a\nturn 1 draw\nprize 1\n"
      "want r>=1\n");
  // The slice starts at the bracket closing "held" and stops before the last "states", so the
  // order of the optional parts is checked along with their values. One card in hand and one drawn
  // make two of the three held, hence 2/3 for the role; the one prize is a in 1/3 of deals.
  const size_t held = answer.find("],\"turns\":");
  ASSERT_NE(held, std::string::npos) << answer;
  EXPECT_EQ(answer.substr(held, answer.rfind(",\"states\"") - held),
            "],\"turns\":[\"66.666667\"],\"roles\":[{\"name\":\"r\","
            "\"percents\":[\"33.333333\",\"66.666667\"]}],\"prized\":[{"
            "\"name\":\"a\",\"percents\":[\"66.666667\",\"33.333333\"]}]");
  // One opening in three has a, so 2/3 are shuffled back, and the mean number of redraws before a
  // success is (2/3)/(1/3) = 2.
  answer = solve("deck 3\nhand 1\ngroup a 1\nmulligan redraw\nwant a>=1\n");
  EXPECT_NE(answer.find(",\"shuffledBack\":\"66.666667\","
                        "\"meanRedraws\":\"2.000000\""),
            std::string::npos)
      << answer;
  // An opening with a is kept at once, 1/3; the other 2/3 take the one mulligan allowed and must
  // keep what it brings. That second hand has a in 1/3 of cases, so the kept hand meets the
  // condition in 1/3 + 2/3 * 1/3 = 5/9, or 55.555556 per cent.
  answer =
      solve("deck 3\nhand 1\ngroup a 1\nmulligan london 1 free\nwant a>=1\n");
  EXPECT_NE(answer.find(",\"keptAfter\":[\"33.333333\",\"66.666667\"],"
                        "\"keepMet\":\"55.555556\""),
            std::string::npos)
      << answer;
}

TEST(DeckEngineTest, AnswersWithTheConsolesDigits) {
  // Two cards, both in the group, a hand of one: always held.
  const std::string answer = solve("deck 2\nhand 1\ngroup a 2\nwant a>=1\n");
  // Only the presence of the description is asserted here. The comparison below ends before
  // "states", so the number of states may change without breaking the test.
  const size_t states = answer.find(",\"description\":");
  ASSERT_NE(states, std::string::npos);
  EXPECT_EQ(
      answer.substr(0, answer.find("\"states\":")),
      "{\"ok\":true,\"question\":\"100.000000\",\"wants\":[{\"text\":"
      "\"a>=1\",\"percent\":\"100.000000\"}],\"held\":[{\"name\":\"a\","
      "\"copies\":2,\"most\":2,\"percents\":[\"0.000000\",\"100.000000\"]}],");
}

TEST(DeckEngineTest, TheDescriptionAsReadForThePagesForm) {
  // The reader's reading, not the page's: the line ends, the comments and
  // the words as the console reads them; names as written, the relations,
  // the draw cards' words; the search card with its place among them.
  const std::string answer = solve(
      "deck 12 # a comment\rhand 3\r\nturn 2 draw\nprize 1\n"
      "group a\u30004\ngroup b 2\n"
      "draw d 1 2 each always\nsearch s 1 a\nrole r a b\n"
      "want a>=1 b<=1 r=2 d>=0\nwant b=0\nmulligan london 2 free\n"
      "keep a>=1 b=0\nbottom d other a\n");
  // The description is the last key, so comparing to the end of the answer also pins the two
  // closing braces. The search card's "at" is 1 because one draw card precedes it.
  const size_t at = answer.find(",\"description\":");
  ASSERT_NE(at, std::string::npos) << answer;
  EXPECT_EQ(answer.substr(at),
            ",\"description\":{\"deck\":12,\"hand\":3,\"turn\":2,"
            "\"onTheDraw\":true,\"prizes\":1,\"groups\":["
            "{\"name\":\"a\",\"copies\":4},{\"name\":\"b\",\"copies\":2}],"
            "\"draws\":[{\"name\":\"d\",\"copies\":1,\"draws\":2,"
            "\"always\":true,\"each\":true}],"
            "\"searches\":[{\"name\":\"s\",\"copies\":1,\"target\":\"a\","
            "\"count\":1,\"always\":false,\"each\":false,\"at\":1}],"
            "\"roles\":[{\"name\":\"r\",\"members\":[\"a\",\"b\"]}],\"wants\":["
            "{\"conditions\":["
            "{\"name\":\"a\",\"prized\":false,\"relation\":\">=\",\"count\":1},"
            "{\"name\":\"b\",\"prized\":false,\"relation\":\"<=\",\"count\":1},"
            "{\"name\":\"r\",\"prized\":false,\"relation\":\"=\",\"count\":2},"
            "{\"name\":\"d\",\"prized\":false,\"relation\":\">=\",\"count\":0}"
            "]},{\"conditions\":["
            "{\"name\":\"b\",\"prized\":false,\"relation\":\"=\",\"count\":0}"
            "]}],\"mulligan\":\"london\",\"smallest\":2,\"free\":true,"
            "\"keeps\":[{\"conditions\":["
            "{\"name\":\"a\",\"prized\":false,\"relation\":\">=\",\"count\":1},"
            "{\"name\":\"b\",\"prized\":false,\"relation\":\"=\",\"count\":0}"
            "]}],\"bottom\":[\"d\",\"other\",\"a\"]}}");
  // Without a mulligan line: none, and no keep lines.
  const std::string plain = solve("deck 10\ngroup a 3\nwant a>=1\n");
  EXPECT_NE(plain.find("\"turn\":0,\"onTheDraw\":false,\"prizes\":0,"),
            std::string::npos)
      << plain;
  EXPECT_NE(plain.find("\"mulligan\":\"none\",\"smallest\":0,\"free\":false,"
                       "\"keeps\":[],\"bottom\":[]}"),
            std::string::npos)
      << plain;
}

// A refusal's code, line and values, its words left out.
std::string unworded(const std::string& answer) {
  // The words are the last key of a refusal, so cutting there and adding one brace leaves valid
  // JSON. An answer without words comes back whole, so an unexpected success shows in full when a
  // comparison fails.
  const size_t words = answer.find(",\"words\":");
  return words == std::string::npos ? answer : answer.substr(0, words) + "}";
}

TEST(DeckEngineTest, RefusalsCarryCodeLineValuesAndTheConsolesWords) {
  // The std::string wrapper matters: EXPECT_EQ on two char pointers would compare addresses, not
  // text.
  EXPECT_EQ(
      std::string(solve("deck 40\nhand 5 6\n")),
      "{\"ok\":false,\"code\":\"extra_word\",\"line\":2,"
      "\"values\":[\"6\"],\"words\":{\"en\":\"unexpected word '6' at "
      "the end of the line.\",\"ja\":\"行末に余分な語「6」があります。\"}}");
  EXPECT_EQ(unworded(solve("deck 40\nhand 5\nfoo\"\\ 1\n")),
            "{\"ok\":false,\"code\":\"unknown_word\",\"line\":3,"
            "\"values\":[\"foo\\\"\\\\\"]}");
  EXPECT_EQ(unworded(vary("deck 4\nhand 1\ngroup a 1\nwant a>=1\n", 1)),
            "{\"ok\":false,\"code\":\"not_a_group\",\"line\":0,"
            "\"values\":[\"1\"]}");
}

TEST(DeckEngineTest, VariesAndFindsTheFewestCopies) {
  const char* text = "deck 2\nhand 1\ngroup a 1\nwant a>=1\n";
  // The rows run from 0 to 2 copies, whatever count the text gives the group. With a hand of one
  // from two cards, each copy adds 50 per cent.
  EXPECT_EQ(std::string(vary(text, 0)),
            "{\"ok\":true,\"rows\":[{\"copies\":0,\"percent\":\"0.000000\"},"
            "{\"copies\":1,\"percent\":\"50.000000\"},"
            "{\"copies\":2,\"percent\":\"100.000000\"}]}");
  // The threshold is inclusive: one copy gives exactly 50 per cent and is enough for 50, but 50.1
  // needs the second copy.
  EXPECT_EQ(std::string(fewest(text, 0, 50, "")), "{\"ok\":true,\"fewest\":1}");
  EXPECT_EQ(std::string(fewest(text, 0, 50, "1")),
            "{\"ok\":true,\"fewest\":2}");
}

TEST(DeckEngineTest, ReadsTheTextToItsLengthNotToANul) {
  // The console reads the NUL as a byte of the line, and refuses the word
  // after it; so does the engine, rather than solving the deck before it.
  using namespace std::string_literals;
  // The s suffix builds the string from the literal's full length; without it, the text would end
  // at the NUL.
  const std::string text = "deck 2\nhand 1\ngroup a 2\0 b\nwant a>=1\n"s;
  EXPECT_EQ(unworded(solve(text)),
            "{\"ok\":false,\"code\":\"extra_word\",\"line\":3,"
            "\"values\":[\"b\"]}");
  // The NUL comes back as the visible characters \x00, its backslash doubled for JSON. A raw NUL
  // would cut the answer short, since the answer itself is NUL-ended.
  EXPECT_EQ(unworded(solve("deck 2\0"s)),
            "{\"ok\":false,\"code\":\"not_a_number\",\"line\":1,"
            "\"values\":[\"deck\",\"2\\\\x00\"]}");
}

TEST(DeckEngineTest, AListBecomesTheDescriptionTheConsoleWrites) {
  const std::string list = "3 Alpha Card\n1 Beta\n";
  const std::string answer =
      deck_engine_list(list.data(), static_cast<int32_t>(list.size()));
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(answer.rfind("{\"ok\":true,\"text\":\"", 0), 0u) << answer;
  EXPECT_NE(answer.find("group Alpha_Card 3 "), std::string::npos) << answer;
  // The group's name has an underscore where the card's has a space, since spaces separate words
  // in a description; the card entry keeps both forms.
  EXPECT_NE(answer.find(",\"cards\":[{\"group\":\"Alpha_Card\",\"name\":"
                        "\"Alpha Card\",\"copies\":3},{\"group\":\"Beta\","
                        "\"name\":\"Beta\",\"copies\":1}]}"),
            std::string::npos)
      << answer;
  const std::string bad = "#main\nnot a number\n";
  const std::string refused =
      deck_engine_list(bad.data(), static_cast<int32_t>(bad.size()));
  EXPECT_EQ(refused.rfind("{\"ok\":false,\"code\":", 0), 0u) << refused;
  EXPECT_NE(refused.find("\"line\":2"), std::string::npos) << refused;
  EXPECT_NE(refused.find("\"ja\":\"2行目: 「not a number」はカードの行では"),
            std::string::npos)
      << refused;
}

TEST(DeckEngineTest, ASampleHandIsDealtAgainFromItsSeed) {
  // Every card of the deck is dealt: the hand, two prizes, a turn's draw.
  const std::string text =
      "deck 6\nhand 3\ngroup a 2\nprize 2\nturn 1 draw\nwant a>=1\n";
  const auto sample = [&](uint32_t seed) {
    return std::string(deck_engine_sample(
        text.data(), static_cast<int32_t>(text.size()), seed));
  };
  const std::string first = sample(7);
  EXPECT_EQ(first, sample(7));
  // Two seeds may happen to deal the same hand, so up to twenty are tried and one difference is
  // enough.
  bool differs = false;
  for (uint32_t seed = 0; seed < 20 && !differs; ++seed) {
    differs = sample(seed) != first;
  }
  EXPECT_TRUE(differs);
  // Four cards held, two prized; a's two copies among the six.
  const size_t held = first.find("\"held\":[");
  const size_t prized = first.find("],\"prized\":[");
  const size_t bottomed = first.find("],\"bottomed\"");
  ASSERT_NE(bottomed, std::string::npos) << first;
  const std::string cards = first.substr(held, bottomed - held);
  const auto count = [](const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos;
         at = s.find(what, at + 1)) {
      ++n;
    }
    return n;
  };
  // Unnamed cards appear as "", so commas count the cards: four held cards have three between
  // them.
  EXPECT_EQ(count(first.substr(held, prized - held), ","), 3u) << first;
  // This slice begins with the bracket and comma before "prized", so two prizes give one comma
  // from there and one between the names.
  EXPECT_EQ(count(first.substr(prized, bottomed - prized), ","), 2u) << first;
  EXPECT_EQ(count(cards, "\"a\""), 2u) << first;
}

// The counts of a "counts":[...] answer.
std::vector<double> counts_of(const std::string& answer) {
  std::vector<double> out;
  size_t at = answer.find("\"counts\":[");
  if (at == std::string::npos) return out;
  // Skips the ten characters of the key, its colon and the opening bracket, to stand on the first
  // number or, for an empty list, on the closing bracket.
  at += 10;
  while (answer[at] != ']') {
    size_t used = 0;
    // stod stops at the comma or bracket and reports how many characters it used, which moves the
    // position on.
    out.push_back(std::stod(answer.substr(at), &used));
    at += used;
    if (answer[at] == ',') ++at;
  }
  return out;
}

TEST(DeckEngineTest, BeyondTheBudgetTheOpeningsAreDealtInPieces) {
  std::string text = "deck 200\nhand 20\nwant";
  // All eight conditions stand on one want line and must hold together, which takes the question
  // past the exact budget. The group lines come after the lines that name them.
  for (int g = 0; g < 8; ++g) text += " g" + std::to_string(g) + ">=2";
  text += "\nturn 2 play\nmulligan london 5\nkeep g0>=1\n";
  for (int g = 0; g < 8; ++g) text += "group g" + std::to_string(g) + " 20\n";
  const auto length = static_cast<int32_t>(text.size());
  const std::string asked = solve(text);
  ASSERT_EQ(asked.find("{\"ok\":true,\"deal\":{\"openings\":1000000,"
                       "\"seed\":1,\"chunk\":65536,\"counts\":"),
            0u)
      << asked;
  EXPECT_NE(asked.find(",\"description\":{\"deck\":200,"), std::string::npos);
  const auto deal = [&](uint32_t first, uint32_t count) {
    return counts_of(deck_engine_deal(text.data(), length, first, count));
  };
  // Three chunks and a few openings, dealt at once and a chunk at a time:
  // the same counts, however the batch is split among the workers.
  const uint32_t chunk = 65536;
  const std::vector<double> whole = deal(0, 3 * chunk + 100);
  using Pieces = std::vector<std::pair<uint32_t, uint32_t>>;
  std::vector<double> split;
  // The second split is out of order and has a piece of two chunks, yet every piece still starts
  // on a multiple of the chunk, as the deal call requires.
  for (const Pieces& pieces :
       {Pieces{
            {0, chunk}, {chunk, chunk}, {2 * chunk, chunk}, {3 * chunk, 100}},
        Pieces{{3 * chunk, 100}, {chunk, 2 * chunk}, {0, chunk}}}) {
    split.assign(whole.size(), 0);
    for (const auto& [first, count] : pieces) {
      const std::vector<double> piece = deal(first, count);
      ASSERT_EQ(piece.size(), whole.size());
      for (size_t i = 0; i < piece.size(); ++i) split[i] += piece[i];
    }
    // Exact equality of doubles is sound here: the counts are whole numbers small enough for a
    // double to hold exactly, so the order of adding cannot change a sum.
    EXPECT_EQ(split, whole);
  }
  EXPECT_EQ(whole[0], 3.0 * chunk + 100);  // the openings come first
  EXPECT_EQ(static_cast<double>(whole.size()),
            std::stod(asked.substr(asked.find("\"counts\":") + 9)));
  // The figures of the sums, marked dealt, with the intervals.
  const std::string figures = deck_engine_dealt(
      text.data(), length, split.data(), static_cast<int32_t>(split.size()));
  EXPECT_EQ(figures.find("{\"ok\":true,\"question\":"), 0u) << figures;
  // The openings reported are those in the sums, 3 * 65536 + 100 = 196708, not the million the
  // plan proposed.
  EXPECT_NE(figures.find(",\"simulated\":{\"openings\":196708,\"seed\":1,"),
            std::string::npos)
      << figures;
  EXPECT_NE(figures.find("],\"keptAfter\":[\""), std::string::npos);
  EXPECT_NE(figures.find(",\"intervals\":{\"question\":\""), std::string::npos);
  // Counts of another shape, or not whole, are no answer.
  std::vector<double> wrong = split;
  // One entry short fails on length; below, the right length with a half added to one entry fails
  // on wholeness.
  wrong.pop_back();
  EXPECT_STREQ(deck_engine_dealt(text.data(), length, wrong.data(),
                                 static_cast<int32_t>(wrong.size())),
               "");
  wrong = split;
  wrong[1] += 0.5;
  EXPECT_STREQ(deck_engine_dealt(text.data(), length, wrong.data(),
                                 static_cast<int32_t>(wrong.size())),
               "");
}

}  // namespace
