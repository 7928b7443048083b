#include "web/deck_engine.h"

#include <string>

#include "gtest/gtest.h"

namespace {

TEST(DeckEngineTest, AnswersWithTheConsolesDigits) {
  // Two cards, both in the group, a hand of one: always held.
  const std::string answer =
      deck_engine_solve("deck 2\nhand 1\ngroup a 2\nwant a>=1\n");
  EXPECT_EQ(answer,
            "{\"ok\":true,\"question\":\"100.000000\",\"wants\":[{\"text\":"
            "\"a>=1\",\"percent\":\"100.000000\"}],\"held\":[{\"name\":\"a\","
            "\"most\":2,\"percents\":[\"0.000000\",\"100.000000\"]}],"
            "\"states\":" +
                answer.substr(answer.rfind(':') + 1));
}

TEST(DeckEngineTest, TheOpeningsFiguresFollowTheGroups) {
  // Three cards, one of them a; a hand of one, a turn on the draw.
  std::string answer = deck_engine_solve(
      "deck 3\nhand 1\ngroup a 1\nrole r a\nturn 1 draw\nprize 1\n"
      "want r>=1\n");
  const size_t held = answer.find("],\"turns\":");
  ASSERT_NE(held, std::string::npos) << answer;
  EXPECT_EQ(answer.substr(held, answer.rfind(",\"states\"") - held),
            "],\"turns\":[\"66.666667\"],\"roles\":[{\"name\":\"r\","
            "\"percents\":[\"33.333333\",\"66.666667\"]}],\"prized\":[{"
            "\"name\":\"a\",\"percents\":[\"66.666667\",\"33.333333\"]}]");
  answer = deck_engine_solve(
      "deck 3\nhand 1\ngroup a 1\nmulligan redraw\nwant a>=1\n");
  EXPECT_NE(answer.find(",\"shuffledBack\":\"66.666667\","
                        "\"meanRedraws\":\"2.000000\""),
            std::string::npos)
      << answer;
  answer = deck_engine_solve(
      "deck 3\nhand 1\ngroup a 1\nmulligan london 1 free\nwant a>=1\n");
  EXPECT_NE(answer.find(",\"keptAfter\":[\"33.333333\",\"66.666667\"],"
                        "\"keepMet\":\"55.555556\""),
            std::string::npos)
      << answer;
}

TEST(DeckEngineTest, RefusalsCarryCodeLineAndEscapedValues) {
  EXPECT_EQ(std::string(deck_engine_solve("deck 40\nhand 5\nfoo\"\\ 1\n")),
            "{\"ok\":false,\"code\":\"unknown_word\",\"line\":3,"
            "\"values\":[\"foo\\\"\\\\\"]}");
  EXPECT_EQ(std::string(
                deck_engine_vary("deck 4\nhand 1\ngroup a 1\nwant a>=1\n", 1)),
            "{\"ok\":false,\"code\":\"not_a_group\",\"line\":0,\"values\":[]}");
}

TEST(DeckEngineTest, VariesAndFindsTheFewestCopies) {
  const char* text = "deck 2\nhand 1\ngroup a 1\nwant a>=1\n";
  EXPECT_EQ(std::string(deck_engine_vary(text, 0)),
            "{\"ok\":true,\"rows\":[{\"copies\":0,\"percent\":\"0.000000\"},"
            "{\"copies\":1,\"percent\":\"50.000000\"},"
            "{\"copies\":2,\"percent\":\"100.000000\"}]}");
  EXPECT_EQ(std::string(deck_engine_fewest(text, 0, 50, "")),
            "{\"ok\":true,\"fewest\":1}");
  EXPECT_EQ(std::string(deck_engine_fewest(text, 0, 50, "1")),
            "{\"ok\":true,\"fewest\":2}");
}

}  // namespace
