#include "console/console_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace handodds {
namespace {

struct Read {
  int result;
  int32_t value;
};

// Reads integers until the input ends, starting each from `initial`.
std::vector<Read> read_all(std::string_view bytes, int32_t initial = -99) {
  ConsoleInput in(bytes);
  std::vector<Read> reads;
  for (int i = 0; i < 20; ++i) {
    int32_t value = initial;
    const int result = read_integer(in, value);
    reads.push_back({result, value});
    if (result < 0) break;
    if (result == 0) in.get();  // step past the byte that stopped it
  }
  return reads;
}

std::string describe(const std::vector<Read>& reads) {
  std::string s;
  for (const Read& r : reads) {
    s += std::to_string(r.result) + ":" + std::to_string(r.value) + " ";
  }
  return s;
}

TEST(ReadIntegerTest, Table) {
  struct Case {
    const char* input;
    const char* reads;  // result:value for each read until the end
  };
  const Case cases[] = {
      {"40 3 100000 1", "1:40 1:3 1:100000 1:1 -1:-99 "},
      {"  \t\n\n 40\n", "1:40 -1:-99 "},
      {"+12 -0 007", "1:12 1:0 1:7 -1:-99 "},
      {"0x1F", "1:0 0:-99 1:1 0:-99 -1:-99 "},  // "x", then "F" stop a read
      {"12abc", "1:12 0:-99 0:-99 0:-99 -1:-99 "},
      {"- 5", "0:-99 1:5 -1:-99 "},
      {"-", "-1:-99 "},
      {"+-3", "0:-99 1:3 -1:-99 "},  // "-" stops the read and is stepped past
      {"\x82\x50", "0:-99 0:-99 -1:-99 "},  // full-width 1 is no digit
      {"\xE3\x80\x80"
       "7",
       "0:-99 0:-99 0:-99 1:7 -1:-99 "},
      {"4\r\n0\r\n", "1:4 1:0 -1:-99 "},
      {"4\r0", "1:40 -1:-99 "},  // a carriage return is dropped outright
      {"12\x1A"
       "34",
       "1:12 -1:-99 "},  // Ctrl+Z ends the input for good
      {"2147483647 -2147483648", "1:2147483647 1:-2147483648 -1:-99 "},
      {"2147483648 -2147483649", "1:2147483647 1:-2147483648 -1:-99 "},
      {"99999999999999999999999999 1", "1:2147483647 1:1 -1:-99 "},
      {"-99999999999999999999999999", "1:-2147483648 -1:-99 "},
      {"", "-1:-99 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(read_all(c.input)), c.reads) << c.input;
  }
}

TEST(ReadIntegerTest, TheByteThatEndsANumberIsNextInTheInput) {
  ConsoleInput in("12abc");
  int32_t value = 0;
  ASSERT_EQ(read_integer(in, value), 1);
  EXPECT_EQ(in.get(), 'a');
}

TEST(ConsoleInputTest, CtrlZDiscardsEverythingBehindIt) {
  ConsoleInput in(
      std::string_view("a\x1A"
                       "b\n",
                       4));
  EXPECT_EQ(in.get(), 'a');
  EXPECT_EQ(in.get(), ConsoleInput::kEnd);
  EXPECT_EQ(in.get(), ConsoleInput::kEnd);
}

TEST(ConsoleInputTest, ReadsPastBlockBoundaries) {
  std::string bytes(511, ' ');
  bytes += "1234567\r\n89";
  ConsoleInput in(bytes);
  int32_t a = 0, b = 0;
  EXPECT_EQ(read_integer(in, a), 1);
  EXPECT_EQ(read_integer(in, b), 1);
  EXPECT_EQ(a, 1234567);
  EXPECT_EQ(b, 89);
}

}  // namespace
}  // namespace handodds
