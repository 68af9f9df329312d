// The player's five operations driven through a fake window by scripted
// sequences of window events.
#include "FakePlayerWindow.h"

#include "base/Paths.h"
#include "frames/TFileList.h"
#include "player/FrameSequence.h"
#include "player/TFramePlayer.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

namespace {

using glim::TFontSpec;
using glimtest::FakePlayerWindow;

const std::string kFormCaption = "Zarnop : Glimtrace";
constexpr int kStoredTrackWidth = 345;

// Folders every script can open.
void FillWorld(FakePlayerWindow& w)
{
    w.folders["/art/"] = 3;
    for (int i = 1; i <= 3; ++i)
        w.frames["/art/" + std::to_string(i) + ".frm"] = "\r\n" + std::string(1, char('A' + i - 1));
    w.folders["/big/"] = 10;
    for (int i = 1; i <= 10; ++i)
        w.frames["/big/" + std::to_string(i) + ".frm"] = "\r\nB" + std::to_string(i);
    // 1.frm, 2.frm and intro.frm: three names, the third not a number.
    w.folders["/mixed/"] = 3;
    w.frames["/mixed/1.frm"] = "\r\nM1";
    w.frames["/mixed/2.frm"] = "\r\nM2";
    w.folders["/zero/"] = 1;
    w.frames["/zero/1.frm"] = "";
    w.folders["/none/"] = 0;
    // "/gone/" is absent: listing it fails as a deleted folder does.
}

struct Driver {
    FakePlayerWindow window;
    glim::SharedState state;
    glim::TFramePlayer player{window, state};
    std::vector<std::string> errors;

    // Runs each event under a guard, as the window's dispatcher does.
    template <class Op>
    void Guarded(Op op)
    {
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
        std::istringstream in(script);
        for (std::string ev; in >> ev;)
            RunOne(ev);
    }

    void RunOne(const std::string& ev)
    {
        const auto colon = ev.find(':');
        const std::string name = ev.substr(0, colon);
        const std::string arg = colon == std::string::npos ? "" : ev.substr(colon + 1);
        if (name.rfind("tick", 0) == 0) {
            const int times = name == "tick" ? 1 : std::stoi(name.substr(5));
            for (int i = 0; i < times; ++i)
                Guarded([&] { player.tmr1Timer(); });
        } else if (name == "open") {
            window.openAnswers.push_back(arg);
            Guarded([&] { player.Open1Click(); });
        } else if (name == "given") {
            Guarded([&] { player.OpenPath(arg); });
        } else if (name == "cancel") {
            window.openAnswers.push_back(std::nullopt);
            Guarded([&] { player.Open1Click(); });
        } else if (name == "stop") {
            Guarded([&] { player.Stop1Click(); });
        } else if (name == "width") {
            window.outerWidth = std::stoi(arg);
        } else if (name == "resize") {
            window.outerWidth = std::stoi(arg);
            Guarded([&] { player.FitTrackBar(); });
        } else if (name == "add") {
            window.frames[arg] = "\r\nadded";
            ++window.folders[glim::FolderOfFile(arg)];
        } else {
            FAIL() << "unknown event " << ev;
        }
    }

    // The frame numbers the captions showed, in order.
    std::string Shown() const
    {
        std::string out;
        const std::string prefix(glim::kFrameCaptionPrefix);
        for (const auto& c : window.captions) {
            EXPECT_EQ(c.rfind(prefix, 0), 0u) << c;
            out += (out.empty() ? "" : " ") + c.substr(prefix.size());
        }
        return out;
    }
};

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
    int32_t index;      // FrameIndex
    int32_t count;      // FrameCount
    const char* dir;    // FrameDir
    bool timer;         // tmr1 enabled
    int trackWidth;     // TrackBar1's width
    const char* errors; // messages discarded on the way, "|"-separated
};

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
    // The failed listing already moved FrameDir, so the next tick reads there.
    {"FailedListingLeavesRunningTimerOn", "open:/art/1.frm open:/gone/1.frm tick", "", "...", 1, 3, "/gone/", true, kStoredTrackWidth, "File not found|File not found"},
    {"SliderFollowsResizedWindow", "open:/art/1.frm tick width:500 tick", "1 2", "\r\nB", 2, 3, "/art/", true, 470, ""},
    {"StoppedSliderFollowsEachResize", "resize:900 resize:200", "", "...", 0, 0, "", false, 170, ""},
    {"GivenPathOpensAsTheDialogWould", "given:/art/2.frm tick", "1", "\r\nA", 1, 3, "/art/", true, 344, ""},
    {"GivenPathFailingToListLeavesTimerOff", "given:/gone/1.frm tick", "", "...", 0, 0, "/gone/", false, kStoredTrackWidth, "File not found"},
    {"StartStopToggles", "open:/art/1.frm stop stop stop", "", "...", 0, 3, "/art/", false, kStoredTrackWidth, ""},
};

void PrintTo(const PlayCase& c, std::ostream* os)
{
    *os << c.name << " [" << c.events << "]";
}

class PlayScript : public testing::TestWithParam<PlayCase> {};

TEST_P(PlayScript, EndsInExpectedState)
{
    const PlayCase& c = GetParam();
    Driver d;
    FillWorld(d.window);
    d.Run(c.events);

    EXPECT_EQ(d.Shown(), c.shown);
    const std::string lastNumber = d.window.captions.empty() ? "" : d.Shown().substr(d.Shown().rfind(' ') + 1);
    EXPECT_EQ(d.window.caption, d.window.captions.empty() ? kFormCaption : std::string(glim::kFrameCaptionPrefix) + lastNumber);
    EXPECT_EQ(d.window.label, c.label);
    EXPECT_EQ(d.state.FrameIndex, c.index);
    EXPECT_EQ(d.state.FrameCount, c.count);
    EXPECT_EQ(d.state.FrameDir, c.dir);
    EXPECT_EQ(d.window.timerEnabled, c.timer);
    EXPECT_EQ(d.window.trackWidth, c.trackWidth);
    EXPECT_EQ(Join(d.errors), c.errors);
}

INSTANTIATE_TEST_SUITE_P(Player, PlayScript, testing::ValuesIn(kPlayCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(PlayerTick, ReadsEachFrameAfreshByFullPathFromFrameDir)
{
    Driver d;
    FillWorld(d.window);
    d.Run("open:/art/1.frm tick*4");
    EXPECT_EQ(Join(d.window.reads), "/art/1.frm|/art/2.frm|/art/3.frm|/art/1.frm");
    d.window.frames["/art/2.frm"] = "\r\nchanged on disk";
    d.Run("tick");
    EXPECT_EQ(d.window.label, "\r\nchanged on disk");
}

TEST(PlayerTick, NothingIsReadOrListedWithoutFrames)
{
    Driver d;
    FillWorld(d.window);
    d.Run("stop tick cancel tick");
    EXPECT_TRUE(d.window.reads.empty());
    EXPECT_TRUE(d.window.listed.empty());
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
    d.window.trackPosition = GetParam().position;
    d.player.TrackBar1Change();
    EXPECT_EQ(d.window.timerInterval, GetParam().interval);
    EXPECT_EQ(d.window.trackHint, GetParam().hint);
    EXPECT_FALSE(d.window.timerEnabled) << "moving the slider must not start playback";
}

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
    EXPECT_EQ(glim::FolderOfFile(GetParam().chosen), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Player, FolderOfChosenFile,
                         testing::Values(FolderCase{"/art/7.frm", "/art/"}, FolderCase{"/7.frm", "/"},
                                         FolderCase{"7.frm", ""}, FolderCase{"/a b/c.d/x", "/a b/c.d/"},
                                         FolderCase{"/art/", "/art/"}));

TEST(NextFrameIndex, WrapsWithoutOverflow)
{
    EXPECT_EQ(glim::NextFrameIndex(0, 3), 1);
    EXPECT_EQ(glim::NextFrameIndex(2, 3), 3);
    EXPECT_EQ(glim::NextFrameIndex(3, 3), 1);
    EXPECT_EQ(glim::NextFrameIndex(7, 3), 1);
    EXPECT_EQ(glim::NextFrameIndex(INT32_MAX, INT32_MAX), 1);
    EXPECT_EQ(glim::NextFrameIndex(INT32_MAX - 1, INT32_MAX), INT32_MAX);
}

} // namespace
