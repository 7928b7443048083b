#include "dealer/deck_dealer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "deck/deck_description.h"
#include "deck/deck_solver.h"

namespace handodds {
namespace {

DeckDescription read(const std::string& text) {
  const DeckReading reading = read_deck_description(text);
  EXPECT_TRUE(reading.ok) << text;
  return reading.description;
}

// A fraction of long decimals near enough for a statistical test: the
// leading digits of each, scaled by the difference in their lengths.
double value(const ExactFraction& f) {
  const auto leading = [](const std::string& digits) {
    return std::stod(digits.substr(0, 17));
  };
  const int shift =
      static_cast<int>(f.numerator.size()) -
      static_cast<int>(std::min<size_t>(f.numerator.size(), 17)) -
      (static_cast<int>(f.denominator.size()) -
       static_cast<int>(std::min<size_t>(f.denominator.size(), 17)));
  return leading(f.numerator) / leading(f.denominator) * std::pow(10.0, shift);
}

// The share of `hits` within 4.5 standard errors of the exact odds; a
// figure the exact odds make certain or impossible must be dealt so every
// time.
void expect_near(uint64_t hits, uint64_t openings, const ExactFraction& exact,
                 const std::string& what) {
  const double p = value(exact);
  const double share = static_cast<double>(hits) / openings;
  if (exact.numerator == "0") {
    EXPECT_EQ(hits, 0u) << what;
  } else if (exact.numerator == exact.denominator) {
    EXPECT_EQ(hits, openings) << what;
  } else {
    const double error = std::sqrt(p * (1 - p) / openings);
    EXPECT_LT(std::fabs(share - p), 4.5 * error)
        << what << ": dealt " << share << ", exact " << p;
  }
}

// Every figure of the solver against the dealt shares.
void expect_dealt_as_counted(const DeckDescription& d, uint64_t openings,
                             const std::string& name) {
  const DeckSolving solving = solve_deck(d);
  ASSERT_TRUE(solving.ok) << name;
  const DeckDealt dealt = deal_deck(d, 20270103, 0, openings, 4);
  ASSERT_EQ(dealt.openings, openings);
  expect_near(dealt.question, openings, solving.odds.question,
              name + " question");
  for (size_t w = 0; w < d.wants.size(); ++w) {
    expect_near(dealt.wants[w], openings, solving.odds.wants[w],
                name + " want " + std::to_string(w));
  }
  // A distribution: every count dealt against its odds, those the exact
  // odds leave out being impossible.
  const auto expect_counts = [&](const std::vector<uint64_t>& counts,
                                 const std::vector<ExactFraction>& exact,
                                 const std::string& what) {
    ASSERT_GE(counts.size(), exact.size()) << what;
    for (size_t c = 0; c < counts.size(); ++c) {
      expect_near(counts[c], openings,
                  c < exact.size() ? exact[c] : ExactFraction(),
                  what + "=" + std::to_string(c));
    }
  };
  for (size_t g = 0; g < d.groups.size(); ++g) {
    expect_counts(dealt.held[g], solving.odds.held[g],
                  name + " " + d.groups[g].name);
  }
  for (size_t r = 0; r < d.roles.size(); ++r) {
    expect_counts(dealt.role_held[r], solving.odds.role_held[r],
                  name + " role " + d.roles[r].name);
  }
  ASSERT_EQ(dealt.prized.size(), solving.odds.prized.size()) << name;
  for (size_t g = 0; g < dealt.prized.size(); ++g) {
    expect_counts(dealt.prized[g], solving.odds.prized[g],
                  name + " prized " + d.groups[g].name);
  }
  ASSERT_EQ(solving.odds.turns.size(),
            d.turn > 0 ? dealt.question_at_turn.size() : 0u);
  for (size_t t = 0; t < solving.odds.turns.size(); ++t) {
    expect_near(dealt.question_at_turn[t], openings, solving.odds.turns[t],
                name + " turn " + std::to_string(t + 1));
  }
  if (d.mulligan == DeckMulligan::kRedraw) {
    expect_near(dealt.first_hand_back, openings, solving.odds.shuffled_back,
                name + " shuffled back");
  }
  if (d.mulligan == DeckMulligan::kLondon) {
    expect_counts(dealt.mulligans, solving.odds.kept_after,
                  name + " kept after");
    expect_near(dealt.keep_met, openings, solving.odds.keep_met,
                name + " keep met");
  }
}

struct Described {
  const char* name;
  const char* text;
};

// Descriptions that take each rule apart: draw cards once a hand and for
// every copy, `always` and the question's trigger, draws that run the deck
// out, a card drawn by another, conditions of every form.
const Described kDescriptions[] = {
    {"typical",
     "deck 40\nhand 5\ngroup starter 9\ngroup extender 6\n"
     "group defence 5\ndraw refill 2 2 each\ndraw dig 1 3\n"
     "want starter>=1 extender>=1\nwant starter>=2\n"
     "want defence>=1 starter=1\n"},
    {"console",
     "deck 40\nhand 6\ngroup target 3\ndraw extra 1 3\n"
     "want target>=1\n"},
    {"sixty",
     "deck 60\nhand 7\ngroup land 24\ngroup key 4\ngroup two 8\n"
     "draw cantrip 4 1 each\ndraw burst 2 3 always\n"
     "want land>=3 key>=1\nwant key>=2\nwant two>=2 land<=4\n"},
    {"runs out",
     "deck 12\nhand 5\ngroup a 3\ngroup b 2\n"
     "draw big 3 5 each always\nwant a>=3\nwant b=0\n"},
    {"chained",
     "deck 20\nhand 3\ngroup a 4\ndraw first 3 2\n"
     "draw second 3 1 each\nwant a>=2\n"},
    {"whole deck", "deck 6\nhand 6\ngroup a 2\nwant a=2\n"},
    {"roles and a search",
     "deck 60\nhand 7\nturn 4 draw\ngroup land 24\ngroup fetch 4\n"
     "group two 8\ngroup key 1\nrole mana land fetch\n"
     "role threat two key\nsearch tutor 2 key\ndraw cantrip 4 1\n"
     "want mana>=3 two>=1\nwant key>=1 mana>=2\nwant threat>=3\n"},
    {"search always, each",
     "deck 30\nhand 5\nturn 2 play\ngroup a 6\n"
     "group b 3\nsearch gather 4 a 2 always each\n"
     "draw dig 2 2\nwant a>=4 b>=1\n"},
    {"search into the prizes' deck",
     "deck 40\nhand 6\nprize 4\ngroup key 2\ngroup land 12\n"
     "search tutor 3 key\nrole any key tutor\n"
     "want key>=1 key@prize=0\nwant land>=2 any>=2\n"},
    {"prizes alone",
     "deck 20\nhand 5\nprize 3\ngroup a 5\n"
     "want a>=2\nwant a@prize>=1\n"},
    {"london",
     "deck 40\nhand 6\nturn 2 play\nmulligan london 4\n"
     "group a 8\ngroup b 6\ndraw d 2 1\nkeep a>=1 a<=3\n"
     "want a>=2 b>=1\nwant b>=2\n"},
    {"london free, bottom",
     "deck 30\nhand 5\nprize 2\n"
     "mulligan london 3 free\ngroup a 6\ngroup b 4\n"
     "group c 5\nbottom c other\nkeep a>=1 b>=1\n"
     "want a>=2 b>=1\nwant c@prize>=1\n"},
    {"every card dealt",
     "deck 12\nhand 5\nprize 4\nturn 6 draw\ngroup a 4\ngroup b 2\n"
     "search s 2 a 3 each\ndraw d 2 3\nwant a>=3 b>=1\n"
     "want a@prize>=1 b=0\n"},
    {"redraw",
     "deck 40\nhand 5\nmulligan redraw\ngroup a 8\ngroup b 6\n"
     "draw d 2 1\nkeep a>=1\nwant a>=2 b>=1\n"},
    // The counters' layouts: more words than a dealer keeps in registers
    // (40 groups; 20 and their prizes), lanes of 16 bits (a role that can
    // count past 126), and lines over more counters than one word holds.
    {"forty groups",
     "deck 50\nhand 6\nturn 2 play\n"
     "group g1 1\ngroup g2 1\ngroup g3 1\ngroup g4 1\n"
     "group g5 1\ngroup g6 1\ngroup g7 1\ngroup g8 1\n"
     "group g9 1\ngroup g10 1\ngroup g11 1\ngroup g12 1\n"
     "group g13 1\ngroup g14 1\ngroup g15 1\ngroup g16 1\n"
     "group g17 1\ngroup g18 1\ngroup g19 1\ngroup g20 1\n"
     "group g21 1\ngroup g22 1\ngroup g23 1\ngroup g24 1\n"
     "group g25 1\ngroup g26 1\ngroup g27 1\ngroup g28 1\n"
     "group g29 1\ngroup g30 1\ngroup g31 1\ngroup g32 1\n"
     "group g33 1\ngroup g34 1\ngroup g35 1\ngroup g36 1\n"
     "group g37 1\ngroup g38 1\ngroup g39 1\ngroup g40 1\n"
     "draw dig 3 1\nwant g1>=1\nwant g40=0 g2<=0\n"
     "want g3<=0 g4<=0 g5<=0 g6<=0 g8<=0 g9<=0 g10<=0 g11<=0 g12>=1\n"},
    {"twenty groups and their prizes",
     "deck 40\nhand 5\nprize 2\n"
     "group g1 1\ngroup g2 1\ngroup g3 1\ngroup g4 1\n"
     "group g5 1\ngroup g6 1\ngroup g7 1\ngroup g8 1\n"
     "group g9 1\ngroup g10 1\ngroup g11 1\ngroup g12 1\n"
     "group g13 1\ngroup g14 1\ngroup g15 1\ngroup g16 1\n"
     "group g17 1\ngroup g18 1\ngroup g19 1\ngroup g20 1\n"
     "want g1>=1\nwant g20=0 g2<=0 g7@prize=1\n"},
    {"counts past a byte's half",
     "deck 200\nhand 8\nturn 3 draw\ngroup big 150\ngroup small 10\n"
     "role both big small\nsearch find 3 small\n"
     "want big>=6 small>=1\nwant both<=8 small=2\n"},
    {"lines over nine counters",
     "deck 40\nhand 7\nmulligan london 5\ngroup a 4\ngroup b 4\n"
     "group c 4\ngroup d 4\ngroup e 4\ngroup f 4\ngroup g 4\n"
     "group h 4\ngroup i 4\nkeep a>=1 i<=2\n"
     "want a>=1 b>=1 c>=1 d<=2 e<=1 f<=1 g<=2 h<=2 i>=1\nwant i>=2\n"},
};

// The sanitizers and a page's engine deal several times slower: a million
// openings still catch a rule dealt wrongly by a few per cent.
TEST(DeckDealerStatistics, SharesAgreeWithTheExactOdds) {
#if defined(HANDODDS_SANITIZE) || defined(__EMSCRIPTEN__)
  constexpr uint64_t kOpenings = 1000000;
#else
  constexpr uint64_t kOpenings = 10000000;
#endif
  for (const Described& c : kDescriptions) {
    expect_dealt_as_counted(read(c.text), kOpenings, c.name);
  }
}

bool same(const DeckDealt& a, const DeckDealt& b) {
  return a.openings == b.openings && a.question == b.question &&
         a.wants == b.wants && a.held == b.held && a.role_held == b.role_held &&
         a.prized == b.prized && a.keep_met == b.keep_met &&
         a.question_at_turn == b.question_at_turn &&
         a.mulligans == b.mulligans && a.first_hand_back == b.first_hand_back &&
         a.redraws == b.redraws;
}

TEST(DeckDealer, EveryThreadCountDealsTheSameOpenings) {
  const DeckDescription d = read(kDescriptions[0].text);
  // Chunks left whole and a last one cut short.
  const uint64_t openings = 5 * kDealChunk + 1234;
  const DeckDealt one = deal_deck(d, 99, 0, openings, 1);
  for (const int threads : {2, 3, 4}) {
    EXPECT_TRUE(same(one, deal_deck(d, 99, 0, openings, threads))) << threads;
  }
}

TEST(DeckDealer, ABatchIsTheSumOfItsPasses) {
  // A page deals a long batch a pass at a time, from a chunk's start.
  const DeckDescription d = read(kDescriptions[2].text);
  DeckDealt passes = deal_deck(d, 5, 0, 2 * kDealChunk, 2);
  passes.add(deal_deck(d, 5, 2 * kDealChunk, kDealChunk + 17, 2));
  EXPECT_TRUE(same(passes, deal_deck(d, 5, 0, 3 * kDealChunk + 17, 2)));
}

TEST(DeckDealer, SignatureOfAFixedSeed) {
  // These counts are what players see for this seed; a change to a single
  // card dealt changes them. Change them only with a reason to deal
  // differently.
  const DeckDealt dealt =
      deal_deck(read(kDescriptions[0].text), 1, 0, 3 * kDealChunk + 5, 3);
  EXPECT_EQ(dealt.question, 150783u);
  EXPECT_EQ(dealt.wants, (std::vector<uint64_t>{89981, 66657, 52987}));
  EXPECT_EQ(dealt.held[0], (std::vector<uint64_t>{38305, 91651, 53190, 12191,
                                                  1236, 40, 0, 0, 0, 0}));
}

TEST(DeckDealer, TheSampleOpeningIsTheBatchsFirst) {
  const DeckDescription d = read(kDescriptions[2].text);
  for (uint64_t seed = 0; seed < 20; ++seed) {
    const DealtOpening o = deal_opening(d, seed);
    const DeckDealt first = deal_deck(d, seed, 0, 1, 1);
    EXPECT_EQ(first.question, o.question ? 1u : 0u);
    // The hand kept and every card drawn, by group as the batch counts them.
    std::vector<uint64_t> land(d.groups[0].copies + 1u, 0);
    int32_t lands = 0;
    for (const DealtCard& c : o.held) lands += c.group == 0;
    land[lands] = 1;
    EXPECT_EQ(first.held[0], land);
    EXPECT_GE(o.held.size(), 7u);
    EXPECT_TRUE(o.prized.empty());
    EXPECT_TRUE(o.bottomed.empty());
  }
}

}  // namespace
}  // namespace handodds
