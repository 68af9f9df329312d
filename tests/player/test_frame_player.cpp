// The player's five operations driven through a fake window by scripted
// sequences of window events, on frame folders on disc.
#include "FakePlayerWindow.h"

#include "base/Errors.h"
#include "base/Paths.h"
#include "frames/TFileList.h"
#include "player/TFramePlayer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using glim::TFontSpec;
using glimtest::FakePlayerWindow;

// The caption the fake window starts with; the script test expects it at the end whenever the
// player never set a frame caption.
const std::string kFormCaption = "Zarnop : Glimtrace";
// The fake window's starting slider width. Cases that expect it show the player never fitted the
// slider. The other expectations follow outer width minus 30: 374 gives 344, 500 gives 470 and 200
// gives 170.
constexpr int kStoredTrackWidth = 345;

// Folders every script can open, in root. A frame reads as a line break,
// then its file's text.
void FillWorld(const glimtest::TempDir& root)
{
    // "none" stays empty so a folder without frames can be opened; "gone" is never made.
    for (const char* folder : {"art", "big", "mixed", "zero", "none"})
        std::filesystem::create_directory(root.Path() / folder);
    // art holds 1.frm "A", 2.frm "B" and 3.frm "C", from char('A' + i - 1).
    for (int i = 1; i <= 3; ++i)
        root.Write("art/" + std::to_string(i) + ".frm", std::string(1, char('A' + i - 1)));
    // Ten frames, B1 to B10, so reopening can move to a sequence longer or shorter than art's
    // three.
    for (int i = 1; i <= 10; ++i) {
        const std::string n = std::to_string(i);
        root.Write("big/" + n + ".frm", "B" + n);
    }
    // 1.frm, 2.frm and intro.frm: three names, the third not a number.
    root.Write("mixed/1.frm", "M1");
    root.Write("mixed/2.frm", "M2");
    root.Write("mixed/intro.frm", "intro");
    // An empty frame file; EmptyFrameFileEmptiesLabel expects the label to be "" after showing it.
    root.Write("zero/1.frm", "");
    // "gone" is absent: listing it fails as a deleted folder does.
}

// Members are built in declaration order, and the player takes window and fllst1 by reference, so
// those two must stay declared above player.
struct Driver {
    glimtest::TempDir root;
    FakePlayerWindow window;
    glim::TFileList fllst1{"*.frm"};
    glim::TFramePlayer player{window, fllst1};
    // Messages of each glim::Exception caught by Guarded, in order; other exceptions still escape
    // and fail the test.
    std::vector<std::string> errors;

    // The folders exist before any script runs, so open and given events find real files.
    Driver() { FillWorld(root); }

    // A script's "/folder/name" inside root.
    std::string OnDisc(const std::string& path) const { return root.Path().string() + path; }

    // Runs each event under a guard, as the window's dispatcher does.
    template <class Op>
    void Guarded(Op op)
    {
        // Only glim::Exception is swallowed and recorded, so a script can go on after a failed
        // event just as the window would.
        try {
            op();
        } catch (const glim::Exception& e) {
            errors.push_back(e.Message());
        }
    }

    // Events, separated by blanks: tick, tick*N, open:PATH, cancel (Open
    // Frame cancelled), stop (Start / Stop), width:N (the window's width
    // changes unnoticed), resize:N (the window reports a resize to N),
    // given:PATH (a path opened without the dialog: a drop, the command
    // line), add:PATH (a frame file appears in its folder).
    void Run(const std::string& script)
    {
        // Events are split on whitespace, so a path in a script cannot contain a space.
        std::istringstream in(script);
        for (std::string ev; in >> ev;)
            RunOne(ev);
    }

    void RunOne(const std::string& ev)
    {
        // "open:/art/1.frm" gives name "open" and arg "/art/1.frm". Without a colon, npos keeps
        // the whole event as the name and arg is "".
        const auto colon = ev.find(':');
        const std::string name = ev.substr(0, colon);
        const std::string arg = colon == std::string::npos ? "" : ev.substr(colon + 1);
        // rfind(..., 0) tests the prefix, and substr(5) skips "tick*": "tick*7" runs seven ticks.
        if (name.rfind("tick", 0) == 0) {
            const int times = name == "tick" ? 1 : std::stoi(name.substr(5));
            for (int i = 0; i < times; ++i)
                Guarded([&] { player.tmr1Timer(); });
        } else if (name == "open") {
            // The answer is queued before the click because the fake's open dialog pops answers in
            // order.
            window.openAnswers.push_back(OnDisc(arg));
            Guarded([&] { player.Open1Click(); });
        } else if (name == "given") {
            // Calls OpenPath directly, so no dialog answer is queued or used.
            Guarded([&] { player.OpenPath(OnDisc(arg)); });
        } else if (name == "cancel") {
            // A queued nullopt makes the fake dialog report a cancel.
            window.openAnswers.push_back(std::nullopt);
            Guarded([&] { player.Open1Click(); });
        } else if (name == "stop") {
            Guarded([&] { player.Stop1Click(); });
        } else if (name == "width") {
            // Only the field changes; the player sees the new width the next time it reads
            // OuterWidth.
            window.outerWidth = std::stoi(arg);
        } else if (name == "resize") {
            // Unlike width, this also calls FitTrackBar at once, as a reported resize would.
            window.outerWidth = std::stoi(arg);
            Guarded([&] { player.FitTrackBar(); });
        } else if (name == "add") {
            // substr(1) drops the leading "/" so the file lands under root; its text is "added".
            root.Write(arg.substr(1), "added");
        } else {
            // FAIL() returns only from RunOne, so Run still goes on with the following events.
            FAIL() << "unknown event " << ev;
        }
    }

    // The frame numbers the captions showed, in order.
    std::string Shown() const
    {
        // Strips kFrameCaptionPrefix from each recorded caption and joins the rest with spaces:
        // prefix + "1", prefix + "2" give "1 2".
        std::string out;
        const std::string prefix(glim::kFrameCaptionPrefix);
        for (const auto& c : window.captions) {
            EXPECT_EQ(c.rfind(prefix, 0), 0u) << c;
            if (!out.empty())
                out += ' ';
            out.append(c, prefix.size());
        }
        return out;
    }
};

// Joins with "|" and no leading separator: {"a", "b"} gives "a|b", and an empty list gives "".
std::string Join(const std::vector<std::string>& v)
{
    std::string out;
    for (const auto& s : v)
        out += (out.empty() ? "" : "|") + s;
    return out;
}

struct PlayCase {
    const char* name;
    const char* events;
    const char* shown;  // frame numbers the caption showed, in order
    const char* label;  // Label1's text at the end
    int32_t index;      // the frame shown last
    int32_t count;      // the frames listed
    const char* dir;    // the sequence's folder, in root
    bool timer;         // tmr1 enabled
    int trackWidth;     // TrackBar1's width
    const char* errors; // messages discarded on the way, "|"-separated
};

// Traces: WrapsAfterLastFrame opens art/2.frm, yet the ticks show 1 2 3 1 2 3 1, because the
// chosen file only names the folder and the seventh tick wraps to frame 1 ("\r\nA"). In
// UnnumberedNameFailsSilently, the third tick reaches intro.frm and fails with "File not found";
// the index is still 3 and the label stays M2. Its width stays 344 although the width changed to
// 600.
const PlayCase kPlayCases[] = {
    {"WrapsAfterLastFrame", "open:/art/2.frm tick*7", "1 2 3 1 2 3 1", "\r\nA", 1, 3, "/art/", true, 344, ""},
    {"StartStopWithNothingOpenStopsAtFirstTick", "stop tick", "", "...", 0, 0, "", false, kStoredTrackWidth, ""},
    {"CancelledOpenBeforeAnySequence", "cancel tick", "", "...", 0, 0, "", false, kStoredTrackWidth, ""},
    {"CancelledOpenResumesWhereItStopped", "open:/art/1.frm tick*2 stop cancel tick", "1 2 3", "\r\nC", 3, 3, "/art/", true, 344, ""},
    {"FewerFramesAfterReopenWrapsToOne", "open:/big/1.frm tick*7 open:/art/3.frm tick", "1 2 3 4 5 6 7 1", "\r\nA", 1, 3, "/art/", true, 344, ""},
    {"MoreFramesAfterReopenGoesOn", "open:/art/1.frm tick*3 open:/big/1.frm tick", "1 2 3 4", "\r\nB4", 4, 10, "/big/", true, 344, ""},
    {"ChosenFileOnlyNamesTheFolder", "open:/big/7.frm tick", "1", "\r\nB1", 1, 10, "/big/", true, 344, ""},
    {"ReopenSeesAddedFiles", "open:/art/1.frm tick*3 add:/art/4.frm open:/art/1.frm tick", "1 2 3 4", "\r\nadded", 4, 4, "/art/", true, 344, ""},
    {"UnnumberedNameFailsSilentlyAndKeepsDisplay", "open:/mixed/1.frm tick*2 width:600 tick", "1 2", "\r\nM2", 3, 3, "/mixed/", true, 344, "File not found"},
    {"FailedTickStillAdvances", "open:/mixed/1.frm tick*4", "1 2 1", "\r\nM1", 1, 3, "/mixed/", true, 344, "File not found"},
    {"EmptyFrameFileEmptiesLabel", "open:/zero/1.frm tick", "1", "", 1, 1, "/zero/", true, 344, ""},
    {"FolderWithoutFramesStopsTimer", "open:/none/1.frm tick", "", "...", 0, 0, "/none/", false, kStoredTrackWidth, ""},
    {"FailedListingLeavesStoppedTimerOff", "open:/art/1.frm tick stop open:/gone/1.frm", "1", "\r\nA", 1, 3, "/gone/", false, 344, "File not found"},
    // The failed listing already moved the folder, so the next tick reads there.
    {"FailedListingLeavesRunningTimerOn", "open:/art/1.frm open:/gone/1.frm tick", "", "...", 1, 3, "/gone/", true, kStoredTrackWidth, "File not found|File not found"},
    {"SliderFollowsResizedWindow", "open:/art/1.frm tick width:500 tick", "1 2", "\r\nB", 2, 3, "/art/", true, 470, ""},
    {"StoppedSliderFollowsEachResize", "resize:900 resize:200", "", "...", 0, 0, "", false, 170, ""},
    {"GivenPathOpensAsTheDialogWould", "given:/art/2.frm tick", "1", "\r\nA", 1, 3, "/art/", true, 344, ""},
    {"GivenPathFailingToListLeavesTimerOff", "given:/gone/1.frm tick", "", "...", 0, 0, "/gone/", false, kStoredTrackWidth, "File not found"},
    {"StartStopToggles", "open:/art/1.frm stop stop stop", "", "...", 0, 3, "/art/", false, kStoredTrackWidth, ""},
};

// gtest prints a parameter with this in failure messages, so a failing case shows its name and
// script.
void PrintTo(const PlayCase& c, std::ostream* os)
{
    *os << c.name << " [" << c.events << "]";
}

class PlayScript : public testing::TestWithParam<PlayCase> {};

TEST_P(PlayScript, EndsInExpectedState)
{
    const PlayCase& c = GetParam();
    Driver d;
    d.Run(c.events);

    EXPECT_EQ(d.Shown(), c.shown);
    // The text after the last space of Shown(): "1 2 3" gives "3". With a single number rfind
    // returns npos, npos + 1 wraps to 0, and the whole string is kept.
    const std::string lastNumber = d.window.captions.empty() ? "" : d.Shown().substr(d.Shown().rfind(' ') + 1);
    // The final caption must belong to the last frame shown, or stay the starting caption if none
    // was shown.
    EXPECT_EQ(d.window.caption, d.window.captions.empty() ? kFormCaption : std::string(glim::kFrameCaptionPrefix) + lastNumber);
    EXPECT_EQ(d.window.label, c.label);
    const glim::SequencePlayback& sequence = d.player.Sequence();
    EXPECT_EQ(sequence.Frame(), c.index);
    EXPECT_EQ(sequence.Count(), c.count);
    // An empty dir in a case means the player never took a folder; otherwise the folder is root's
    // path plus dir.
    EXPECT_EQ(sequence.Folder(), *c.dir == '\0' ? "" : d.OnDisc(c.dir));
    EXPECT_EQ(d.window.timerEnabled, c.timer);
    EXPECT_EQ(d.window.trackWidth, c.trackWidth);
    EXPECT_EQ(Join(d.errors), c.errors);
}

// Each case's name becomes the test name, so names must stay unique and fit gtest's name rules.
INSTANTIATE_TEST_SUITE_P(Player, PlayScript, testing::ValuesIn(kPlayCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(PlayerTick, ReadsEachFrameAfreshFromTheSequenceFolder)
{
    Driver d;
    // Four ticks show 1, 2, 3 and then wrap to 1, so the next tick shows frame 2.
    d.Run("open:/art/1.frm tick*4");
    EXPECT_EQ(Join(d.window.labels), "\r\nA|\r\nB|\r\nC|\r\nA");
    // Rewriting 2.frm between ticks checks that a tick reads the file anew rather than reusing
    // earlier text.
    d.root.Write("art/2.frm", "changed on disk");
    d.Run("tick");
    EXPECT_EQ(d.window.label, "\r\nchanged on disk");
}

TEST(PlayerTick, NothingIsShownOrListedWithoutFrames)
{
    Driver d;
    d.Run("stop tick cancel tick");
    EXPECT_TRUE(d.window.labels.empty());
    // An empty folder shows that neither a stop nor a cancelled open pointed the file list
    // anywhere.
    EXPECT_EQ(d.fllst1.Folder(), "");
}

struct SliderCase {
    int position;
    int interval;
    const char* hint;
};

void PrintTo(const SliderCase& c, std::ostream* os)
{
    *os << "position " << c.position;
}

class SliderChange : public testing::TestWithParam<SliderCase> {};

TEST_P(SliderChange, SetsIntervalAndHint)
{
    Driver d;
    // Set before the call because the player reads the position from the window.
    d.window.trackPosition = GetParam().position;
    d.player.TrackBar1Change();
    EXPECT_EQ(d.window.timerInterval, GetParam().interval);
    EXPECT_EQ(d.window.trackHint, GetParam().hint);
    // The Driver starts with the timer off, so any true value here came from TrackBar1Change.
    EXPECT_FALSE(d.window.timerEnabled) << "moving the slider must not start playback";
}

// In each of the three cases the interval equals the position and the hint carries that number.
INSTANTIATE_TEST_SUITE_P(Player, SliderChange,
                         testing::Values(SliderCase{1, 1, "Timer Interval : 1"},
                                         SliderCase{50, 50, "Timer Interval : 50"},
                                         SliderCase{1000, 1000, "Timer Interval : 1000"}));

TEST(PlayerFonts, DialogOpensOnLabelFontAndOnlyConfirmationChangesIt)
{
    const TFontSpec start{"DejaVu Sans Mono", 8};
    const TFontSpec chosen{"Nimbus Mono PS", 12, true, false, true, false, 0xFF0000};
    Driver d;
    d.window.font = start;

    // Each answer is queued just before its click, because the fake pops one answer per dialog.
    d.window.fontAnswers.push_back(std::nullopt);
    d.player.Fonts1Click();
    EXPECT_EQ(d.window.font, start) << "cancel keeps the font";

    d.window.fontAnswers.push_back(chosen);
    d.player.Fonts1Click();
    EXPECT_EQ(d.window.font, chosen);

    d.window.fontAnswers.push_back(std::nullopt);
    d.player.Fonts1Click();
    ASSERT_EQ(d.window.fontDialogGiven.size(), 3u);
    EXPECT_EQ(d.window.fontDialogGiven[0], start);
    EXPECT_EQ(d.window.fontDialogGiven[1], start);
    // The third dialog receives the font the label now has, which came from the second dialog's
    // confirmation.
    EXPECT_EQ(d.window.fontDialogGiven[2], chosen) << "the dialog follows the label, not its own last value";
    EXPECT_EQ(d.window.font, chosen);
}

struct FolderCase {
    const char* chosen;
    const char* folder;
};

void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.chosen;
}

class FolderOfChosenFile : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderOfChosenFile, KeepsTrailingSlash)
{
    // The expectations keep everything up to and including the last '/': "/a b/c.d/x" gives "/a
    // b/c.d/", a name with no slash gives "", and a trailing slash keeps the whole path.
    EXPECT_EQ(glim::FolderOfFile(GetParam().chosen), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Player, FolderOfChosenFile,
                         testing::Values(FolderCase{"/art/7.frm", "/art/"}, FolderCase{"/7.frm", "/"},
                                         FolderCase{"7.frm", ""}, FolderCase{"/a b/c.d/x", "/a b/c.d/"},
                                         FolderCase{"/art/", "/art/"}));

} // namespace
