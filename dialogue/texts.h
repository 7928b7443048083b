#ifndef HANDODDS_DIALOGUE_TEXTS_H_
#define HANDODDS_DIALOGUE_TEXTS_H_

// Every text of the dialogue as the Shift-JIS bytes that are written, each
// byte escaped so that no editor, compiler or locale can re-encode it. The
// readable text stands in the comment above each one.

namespace handodds {
namespace texts {

// デッキ枚数(<=200):  (cards in the deck, 200 at most)
inline constexpr char kDeckSizePrompt[] =
    "\x83\x66\x83\x62\x83\x4C\x96\x87\x90\x94\x28\x3C\x3D\x32\x30\x30\x29\x3A";

// ルモテの枚数:  (number of target cards)
inline constexpr char kTargetCountPrompt[] =
    "\x83\x8B\x83\x82\x83\x65\x82\xCC\x96\x87\x90\x94\x3A";

// 精度(<=1億くらい):  (precision, about 100 million at most)
inline constexpr char kTrialCountPrompt[] =
    "\x90\xB8\x93\x78\x28\x3C\x3D\x31\x89\xAD\x82\xAD\x82\xE7\x82\xA2\x29\x3A";

// please wait\n
inline constexpr char kWaitNotice[] =
    "\x70\x6C\x65\x61\x73\x65\x20\x77\x61\x69\x74\x0A";

// もう一回→0、やらない→1:  (once more: 0, stop: 1)
inline constexpr char kRepeatQuestion[] =
    "\x82\xE0\x82\xA4\x88\xEA\x89\xF1\x81\xA8\x30\x81\x41\x82\xE2\x82\xE7\x82"
    "\xC8\x82\xA2\x81\xA8\x31\x3A";

// Notices for a refused answer; the question is asked again after each.

// 数字で答えてください。\n  (please answer with a number)
inline constexpr char kNotANumberNotice[] =
    "\x90\x94\x8E\x9A\x82\xC5\x93\x9A\x82\xA6\x82\xC4\x82\xAD\x82\xBE\x82\xB3"
    "\x82\xA2\x81\x42\x0A";

// デッキ枚数は6から200までです。\n  (the deck holds 6 to 200 cards)
inline constexpr char kDeckSizeNotice[] =
    "\x83\x66\x83\x62\x83\x4C\x96\x87\x90\x94\x82\xCD\x36\x82\xA9\x82\xE7\x32"
    "\x30\x30\x82\xDC\x82\xC5\x82\xC5\x82\xB7\x81\x42\x0A";

// ルモテの枚数は<N>から199までです。\n  (target cards: N to 199), where N
// is the smallest count the deck allows; written in two pieces around N.
inline constexpr char kTargetCountNoticeBefore[] =
    "\x83\x8B\x83\x82\x83\x65\x82\xCC\x96\x87\x90\x94\x82\xCD";
inline constexpr char kTargetCountNoticeAfter[] =
    "\x82\xA9\x82\xE7\x31\x39\x39\x82\xDC\x82\xC5\x82\xC5\x82\xB7\x81\x42\x0A";

// 精度に0は使えません。1以上の数を入れてください。\n
// (0 cannot be the precision; enter 1 or more)
inline constexpr char kTrialCountNotice[] =
    "\x90\xB8\x93\x78\x82\xC9\x30\x82\xCD\x8E\x67\x82\xA6\x82\xDC\x82\xB9\x82"
    "\xF1\x81\x42\x31\x88\xC8\x8F\xE3\x82\xCC\x90\x94\x82\xF0\x93\xFC\x82\xEA"
    "\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42\x0A";

}  // namespace texts
}  // namespace handodds

#endif  // HANDODDS_DIALOGUE_TEXTS_H_
