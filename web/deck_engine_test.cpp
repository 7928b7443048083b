#include "web/deck_engine.h"

#include <string>
#include <string_view>

#include "gtest/gtest.h"

namespace {

// The engine's calls take the text with its length, as the worker passes it.
const char* solve(std::string_view text) {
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

TEST(DeckEngineTest, AnswersWithTheConsolesDigits) {
  // Two cards, both in the group, a hand of one: always held.
  const std::string answer = solve("deck 2\nhand 1\ngroup a 2\nwant a>=1\n");
  EXPECT_EQ(answer,
            "{\"ok\":true,\"question\":\"100.000000\",\"wants\":[{\"text\":"
            "\"a>=1\",\"percent\":\"100.000000\"}],\"held\":[{\"name\":\"a\","
            "\"most\":2,\"percents\":[\"0.000000\",\"100.000000\"]}],"
            "\"states\":" +
                answer.substr(answer.rfind(':') + 1));
}

TEST(DeckEngineTest, RefusalsCarryCodeLineAndEscapedValues) {
  EXPECT_EQ(std::string(solve("deck 40\nhand 5\nfoo\"\\ 1\n")),
            "{\"ok\":false,\"code\":\"unknown_word\",\"line\":3,"
            "\"values\":[\"foo\\\"\\\\\"]}");
  EXPECT_EQ(std::string(vary("deck 4\nhand 1\ngroup a 1\nwant a>=1\n", 1)),
            "{\"ok\":false,\"code\":\"not_a_group\",\"line\":0,\"values\":[]}");
}

TEST(DeckEngineTest, VariesAndFindsTheFewestCopies) {
  const char* text = "deck 2\nhand 1\ngroup a 1\nwant a>=1\n";
  EXPECT_EQ(std::string(vary(text, 0)),
            "{\"ok\":true,\"rows\":[{\"copies\":0,\"percent\":\"0.000000\"},"
            "{\"copies\":1,\"percent\":\"50.000000\"},"
            "{\"copies\":2,\"percent\":\"100.000000\"}]}");
  EXPECT_EQ(std::string(fewest(text, 0, 50, "")), "{\"ok\":true,\"fewest\":1}");
  EXPECT_EQ(std::string(fewest(text, 0, 50, "1")),
            "{\"ok\":true,\"fewest\":2}");
}

TEST(DeckEngineTest, ReadsTheTextToItsLengthNotToANul) {
  // The console reads the NUL as a byte of the line, and refuses the word
  // after it; so does the engine, rather than solving the deck before it.
  using namespace std::string_literals;
  const std::string text = "deck 2\nhand 1\ngroup a 2\0 b\nwant a>=1\n"s;
  EXPECT_EQ(std::string(solve(text)),
            "{\"ok\":false,\"code\":\"extra_word\",\"line\":3,"
            "\"values\":[\"b\"]}");
  EXPECT_EQ(std::string(solve("deck 2\0"s)),
            "{\"ok\":false,\"code\":\"not_a_number\",\"line\":1,"
            "\"values\":[\"deck\",\"2\\\\x00\"]}");
}

}  // namespace
