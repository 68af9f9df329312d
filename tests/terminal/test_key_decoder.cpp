// Keys as terminals send them: every common encoding of each key the
// player knows, sequences cut between two reads, and bytes that are no key.
#include "terminal/KeyDecoder.h"

#include <gtest/gtest.h>

namespace {

using glim::Key;
using glim::KeyDecoder;

// Reads at one moment: nothing waits long enough to be flushed.
const KeyDecoder::Clock::time_point kNow{};

struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<Key> keys;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeyEncodings : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyEncodings, DecodeToTheirKeys)
{
    KeyDecoder decoder;
    EXPECT_EQ(decoder.Feed(GetParam().bytes, kNow), GetParam().keys);
    EXPECT_EQ(decoder.Deadline(), std::nullopt) << "nothing left waiting";
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, KeyEncodings,
    testing::Values(
        KeyCase{"Space", " ", {Key::Space}},
        KeyCase{"RightNormalMode", "\x1b[C", {Key::Right}},
        KeyCase{"RightApplicationMode", "\x1bOC", {Key::Right}},
        KeyCase{"LeftNormalMode", "\x1b[D", {Key::Left}},
        KeyCase{"LeftApplicationMode", "\x1bOD", {Key::Left}},
        KeyCase{"HomeConsole", "\x1b[1~", {Key::Home}},
        KeyCase{"HomeXterm", "\x1b[H", {Key::Home}},
        KeyCase{"HomeXtermApplication", "\x1bOH", {Key::Home}},
        KeyCase{"HomeRxvt", "\x1b[7~", {Key::Home}},
        KeyCase{"ShiftRightXterm", "\x1b[1;2C", {Key::ShiftRight}},
        KeyCase{"ShiftLeftXterm", "\x1b[1;2D", {Key::ShiftLeft}},
        KeyCase{"ShiftUpXterm", "\x1b[1;2A", {Key::ShiftUp}},
        KeyCase{"ShiftDownXterm", "\x1b[1;2B", {Key::ShiftDown}},
        KeyCase{"ShiftCtrlRightIsShifted", "\x1b[1;6C", {Key::ShiftRight}},
        KeyCase{"CtrlRightIsAPlainStep", "\x1b[1;5C", {Key::Right}},
        KeyCase{"ShiftRightOldXtermApplication", "\x1bO2C", {Key::ShiftRight}},
        KeyCase{"ShiftArrowsRxvt", "\x1b[a\x1b[b\x1b[c\x1b[d",
                {Key::ShiftUp, Key::ShiftDown, Key::ShiftRight, Key::ShiftLeft}},
        KeyCase{"PageUpDown", "\x1b[5~\x1b[6~", {Key::PageUp, Key::PageDown}},
        KeyCase{"PlusEqualsMinus", "+=-", {Key::Plus, Key::Plus, Key::Minus}},
        KeyCase{"KeypadApplicationPlusMinusEquals", "\x1bOk\x1bOm\x1bOX", {Key::Plus, Key::Minus, Key::Plus}},
        KeyCase{"InfoHelp", "iI?", {Key::Info, Key::Info, Key::Help}},
        KeyCase{"QuitKeys", "qQ\x03", {Key::Quit, Key::Quit, Key::Quit}},
        KeyCase{"PlainUpDownAreNoKeysOfOurs", "\x1b[A\x1b[B\x1bOA", {Key::Other, Key::Other, Key::Other}},
        KeyCase{"UnknownSequenceIsOneKey", "\x1b[15~x", {Key::Other, Key::Other}},
        KeyCase{"AltWithAKeyIsNotThatKey", "\x1bq", {Key::Other}},
        KeyCase{"EscapeBeforeASequence", "\x1b\x1b[C", {Key::Other, Key::Right}},
        KeyCase{"ByteThatCannotEndASequenceEndsIt", "\x1b[1\x03", {Key::Other, Key::Quit}},
        KeyCase{"Utf8CharacterIsNoKey", "\xc3\xa9q", {Key::Other, Key::Other, Key::Quit}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(KeyDecoder, SequenceCutBetweenReadsWaitsForItsRest)
{
    KeyDecoder decoder;
    EXPECT_EQ(decoder.Feed("q\x1b[", kNow), std::vector<Key>{Key::Quit});
    EXPECT_NE(decoder.Deadline(), std::nullopt);
    EXPECT_EQ(decoder.Feed("1;", kNow), std::vector<Key>{});
    EXPECT_EQ(decoder.Feed("2C ", kNow), (std::vector<Key>{Key::ShiftRight, Key::Space}));
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
}

TEST(KeyDecoder, LoneEscapeBecomesAKeyWhenNothingFollows)
{
    KeyDecoder decoder;
    EXPECT_EQ(decoder.Feed("\x1b", kNow), std::vector<Key>{});
    EXPECT_EQ(decoder.Feed("", kNow + KeyDecoder::kEscapeWait), std::vector<Key>{Key::Other});
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
    EXPECT_EQ(decoder.Feed("q", kNow + KeyDecoder::kEscapeWait), std::vector<Key>{Key::Quit})
        << "q after the flushed Escape is q again";
}

// Read by time, a lone Escape becomes a key once it has waited its time,
// not before, whoever reads the keys.
TEST(KeyDecoder, TimedFeedFlushesALoneEscapeAfterItsWait)
{
    KeyDecoder decoder;
    const KeyDecoder::Clock::time_point start{};
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
    EXPECT_EQ(decoder.Feed("\x1b", start), std::vector<Key>{});
    EXPECT_EQ(decoder.Deadline(), start + KeyDecoder::kEscapeWait);
    EXPECT_EQ(decoder.Feed("", start + KeyDecoder::kEscapeWait / 2), std::vector<Key>{});
    EXPECT_EQ(decoder.Feed("", start + KeyDecoder::kEscapeWait), std::vector<Key>{Key::Other});
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
    EXPECT_EQ(decoder.Feed("q", start + 2 * KeyDecoder::kEscapeWait), std::vector<Key>{Key::Quit});
    // A sequence whose rest comes in time is its key.
    EXPECT_EQ(decoder.Feed("\x1b[", start), std::vector<Key>{});
    EXPECT_EQ(decoder.Feed("C", start + KeyDecoder::kEscapeWait / 2), std::vector<Key>{Key::Right});
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
}

TEST(KeyDecoder, EndlessParametersAreDroppedNotKept)
{
    KeyDecoder decoder;
    decoder.Feed("\x1b[" + std::string(1000, '1'), kNow);
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
    EXPECT_EQ(decoder.Feed("~q", kNow).back(), Key::Quit);
}

} // namespace
