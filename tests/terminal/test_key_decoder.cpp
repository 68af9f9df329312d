// Keys as terminals send them: every common encoding of each key the
// player knows, sequences cut between two reads, and bytes that are no key.
#include "terminal/KeyDecoder.h"
#include "terminal/PlayerCommand.h"

#include <gtest/gtest.h>

namespace {

using glim::Key;
using glim::KeyDecoder;

// Reads at one moment: nothing waits long enough to be flushed.
const KeyDecoder::Clock::time_point kNow{};

// One row of the encoding table: a name that becomes the test's suffix, the bytes one read
// delivers, and the keys the decoder must give back for them, in order.
struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<Key> keys;
};

// Lets gtest print a case by its name alone rather than its bytes, which often hold escape
// characters.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeyEncodings : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyEncodings, DecodeToTheirKeys)
{
    KeyDecoder decoder;
    // Each case goes in as one Feed at kNow, so it must decode with no time passing; a byte
    // sequence left pending would fail the Deadline check below.
    EXPECT_EQ(decoder.Feed(GetParam().bytes, kNow), GetParam().keys);
    EXPECT_EQ(decoder.Deadline(), std::nullopt) << "nothing left waiting";
}

// The lambda names each instantiation from KeyCase::name, so the names must stay unique and made
// of letters and digits only.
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
        KeyCase{"InfoHelp", "iI?", {Key::I, Key::I, Key::QuestionMark}},
        KeyCase{"QuitKeys", "qQ\x03", {Key::Q, Key::Q, Key::CtrlC}},
        KeyCase{"PlainUpDownAreNoKeysOfOurs", "\x1b[A\x1b[B\x1bOA", {Key::Other, Key::Other, Key::Other}},
        KeyCase{"UnknownSequenceIsOneKey", "\x1b[15~x", {Key::Other, Key::Other}},
        KeyCase{"AltWithAKeyIsNotThatKey", "\x1bq", {Key::Other}},
        KeyCase{"EscapeBeforeASequence", "\x1b\x1b[C", {Key::Other, Key::Right}},
        KeyCase{"ByteThatCannotEndASequenceEndsIt", "\x1b[1\x03", {Key::Other, Key::CtrlC}},
        KeyCase{"Utf8CharacterIsNoKey", "\xc3\xa9q", {Key::Other, Key::Other, Key::Q}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(KeyDecoder, SequenceCutBetweenReadsWaitsForItsRest)
{
    KeyDecoder decoder;
    // The q decodes at once; the cut "\x1b[" is held back with a deadline set, instead of becoming
    // Other.
    EXPECT_EQ(decoder.Feed("q\x1b[", kNow), std::vector<Key>{Key::Q});
    EXPECT_NE(decoder.Deadline(), std::nullopt);
    // Parameter bytes end no sequence, so no key comes out and the pending bytes grow.
    EXPECT_EQ(decoder.Feed("1;", kNow), std::vector<Key>{});
    // "C" completes "\x1b[1;2C" as ShiftRight, and the space after it decodes in the same call.
    EXPECT_EQ(decoder.Feed("2C ", kNow), (std::vector<Key>{Key::ShiftRight, Key::Space}));
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
}

TEST(KeyDecoder, LoneEscapeBecomesAKeyWhenNothingFollows)
{
    KeyDecoder decoder;
    EXPECT_EQ(decoder.Feed("\x1b", kNow), std::vector<Key>{});
    // Feeding nothing at exactly kNow + kEscapeWait flushes the Escape: reaching the deadline is
    // enough, it need not be passed.
    EXPECT_EQ(decoder.Feed("", kNow + KeyDecoder::kEscapeWait), std::vector<Key>{Key::Other});
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
    // The flush empties what was pending, so the q is not joined to the Escape, as "\x1bq" in one
    // read would be.
    EXPECT_EQ(decoder.Feed("q", kNow + KeyDecoder::kEscapeWait), std::vector<Key>{Key::Q})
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
    // Halfway to the deadline nothing flushes and the Escape stays pending.
    EXPECT_EQ(decoder.Feed("", start + KeyDecoder::kEscapeWait / 2), std::vector<Key>{});
    EXPECT_EQ(decoder.Feed("", start + KeyDecoder::kEscapeWait), std::vector<Key>{Key::Other});
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
    // Time is handed in rather than read from a clock, so the test steps it by hand; two waits
    // past start is beyond any deadline set so far.
    EXPECT_EQ(decoder.Feed("q", start + 2 * KeyDecoder::kEscapeWait), std::vector<Key>{Key::Q});
    // A sequence whose rest comes in time is its key.
    EXPECT_EQ(decoder.Feed("\x1b[", start), std::vector<Key>{});
    // The rest arrives before the deadline, so the two reads join into one sequence and no Escape
    // is flushed on its own.
    EXPECT_EQ(decoder.Feed("C", start + KeyDecoder::kEscapeWait / 2), std::vector<Key>{Key::Right});
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
}

TEST(KeyDecoder, EndlessParametersAreDroppedNotKept)
{
    KeyDecoder decoder;
    // A thousand parameter digits is more than the decoder holds; Deadline being nullopt shows the
    // bytes were dropped, not kept waiting.
    decoder.Feed("\x1b[" + std::string(1000, '1'), kNow);
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
    // Only the last key is checked: what the "~" decodes to after the drop is left open, but the q
    // after it must still come through.
    EXPECT_EQ(decoder.Feed("~q", kNow).back(), Key::Q);
}

// The key map, keys as the decoder gives them: each key the help lists
// gives its command, and a key of no command none.
TEST(KeyMap, TurnsDecodedKeysIntoCommands)
{
    using glim::Command;
    struct Case {
        std::string bytes;
        Command command;
    };
    // Every case decodes to exactly one key; "x" and plain Up give keys of no command, which
    // CommandOf maps to None.
    const Case cases[] = {
        {" ", Command::PlayPause},       {"\x1b[C", Command::StepForward}, {"\x1b[D", Command::StepBack},
        {"\x1b[H", Command::Restart},    {"=", Command::Faster},           {"-", Command::Slower},
        {"I", Command::ToggleStatus},    {"?", Command::ShowHelp},         {"Q", Command::Quit},
        {"\x03", Command::Quit},         {"\x1b[1;2D", Command::PanLeft},  {"\x1b[1;2C", Command::PanRight},
        {"\x1b[1;2A", Command::PanUp},   {"\x1b[1;2B", Command::PanDown},  {"\x1b[5~", Command::PageUp},
        {"\x1b[6~", Command::PageDown},  {"x", Command::None},             {"\x1b[A", Command::None},
    };
    for (const Case& c : cases) {
        // A fresh decoder for each case keeps bytes pending from one case out of the next.
        KeyDecoder decoder;
        const std::vector<Key> keys = decoder.Feed(c.bytes, kNow);
        ASSERT_EQ(keys.size(), 1u) << c.bytes;
        EXPECT_EQ(glim::CommandOf(keys.front()), c.command) << c.bytes;
    }
}

} // namespace
