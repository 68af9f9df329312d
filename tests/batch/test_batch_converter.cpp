// The batch run driven through a fake window: each case scripts a folder,
// the dialog's answer and the commands handled at the pumps, and checks the
// frame files, captions, status texts and the keep-going flag left behind.
#include "FakeBatchWindow.h"

#include "base/Errors.h"
#include "batch/FolderPictures.h"
#include "batch/TBatchConverter.h"
#include "batch/TQualitySetting.h"
#include "frames/ColourFile.h"
#include "frames/FrameFile.h"
#include "frames/TFileList.h"
#include "support/BmpWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using glimtest::FakeBatchWindow;
using glimtest::TempDir;

constexpr int kBadPicture = 0;      // a .bmp file that holds no picture
constexpr unsigned kShadeStep = 100; // sum of blue + green + red per ramp step
// Shades 0..7 are exact multiples of the step; the brightest needs the full 765.
constexpr std::size_t kShades = glim::TAsciiArt::ShadeRamp.size() - 1;
constexpr int kBlocksPerId = glim::kDefaultQuality;
constexpr std::size_t kPictureRows = 2; // one line of text at every quality

// Picture `id`: one flat shade (id modulo kShades) and a width that gives
// exactly `id` characters at the start quality, so every frame tells which
// picture it came from and at which quality.
std::string Picture(int id)
{
    if (id == kBadPicture)
        return "BM this is no picture";
    const unsigned sum = static_cast<unsigned>(static_cast<std::size_t>(id) % kShades) * kShadeStep;
    const std::size_t width = static_cast<std::size_t>(kBlocksPerId * id + 1);
    return glimtest::MakeBmp24FromSums(std::vector<std::vector<unsigned>>(kPictureRows, std::vector<unsigned>(width, sum)));
}

// The frame text of picture `id` converted at `quality`.
std::string Art(int id, int quality)
{
    const char shade = glim::TAsciiArt::ShadeRamp[static_cast<std::size_t>(id) % kShades];
    return "\r\n" + std::string(static_cast<std::size_t>(kBlocksPerId * id / quality), shade);
}

std::string Caption(int n)
{
    return std::string(glim::kImageCaptionPrefix) + std::to_string(n);
}

const std::string kComplete(glim::kConvertCompleteStatus);

// The window, its quality setting, converter and picture list, and a picture folder.
struct Rig {
    TempDir dir;
    FakeBatchWindow window;
    glim::TAsciiArt art;
    glim::TFileList fllst2{std::string(glim::kPictureMask)};
    glim::TQualitySetting quality{window};
    glim::TBatchConverter run{window, quality, art, fllst2};

    // One spin-control step, as the window forwards it.
    void Step(int16_t proposed)
    {
        bool allow = true;
        quality.ud1ChangingEx(allow, proposed, glim::TUpDownDirection::updDown);
    }

    // Convert Pictures under the window's guard: the message of the error
    // that ended it, or nothing.
    std::optional<std::string> Convert()
    {
        try {
            run.ConvertPictures1Click();
            return std::nullopt;
        } catch (const glim::Exception& error) {
            return error.Message();
        }
    }
};

using Action = std::function<void(Rig&)>;

struct Pic {
    std::string name;
    int id;
};

struct RunCase {
    std::string what;
    std::vector<Pic> pictures;
    std::map<std::string, std::string> files{}; // other files already there
    std::vector<std::string> folders{};        // subfolders already there
    std::optional<std::string> chosen{"a.bmp"}; // inside the folder; nothing: Cancel
    Action before{};                            // a command before Convert Pictures
    std::map<int, Action> atPump{};
    std::optional<std::string> error{}; // the start of the error's message; nothing: none
    std::map<std::string, std::string> expectFiles{};
    std::vector<std::string> expectAbsent{};
    std::vector<int> expectCaptions{};
    std::vector<std::string> expectStatuses{};
    bool expectConverting = true;
};

const std::vector<Pic> kThree{{"a.bmp", 1}, {"b.bmp", 2}, {"c.bmp", 3}};
const std::vector<Pic> kFive{{"a.bmp", 1}, {"b.bmp", 2}, {"c.bmp", 3}, {"d.bmp", 4}, {"e.bmp", 5}};
constexpr int kQ = glim::kDefaultQuality;

std::vector<RunCase> RunCases()
{
    return {
        {.what = "three pictures become 1.frm to 3.frm, whichever was chosen",
         .pictures = kThree,
         .chosen = "b.bmp",
         .expectFiles = {{"1.frm", Art(1, kQ)}, {"2.frm", Art(2, kQ)}, {"3.frm", Art(3, kQ)}},
         .expectAbsent = {"4.frm"},
         .expectCaptions = {1, 2, 3},
         .expectStatuses = {kComplete}},
        {.what = "the chosen file need not be a picture",
         .pictures = kThree,
         .files = {{"notes.txt", "x"}},
         .chosen = "notes.txt",
         .expectFiles = {{"1.frm", Art(1, kQ)}, {"3.frm", Art(3, kQ)}},
         .expectCaptions = {1, 2, 3},
         .expectStatuses = {kComplete}},
        {.what = "older frames replaced, those past the count stay",
         .pictures = kThree,
         .files = {{"1.frm", "old1"}, {"2.frm", "old2"}, {"3.frm", "old3"}, {"4.frm", "old4"}, {"5.frm", "old5"}},
         .expectFiles = {{"1.frm", Art(1, kQ)}, {"3.frm", Art(3, kQ)}, {"4.frm", "old4"}, {"5.frm", "old5"}},
         .expectCaptions = {1, 2, 3},
         .expectStatuses = {kComplete}},
        {.what = "Cancel Convert at the third pump leaves 1.frm and 2.frm",
         .pictures = kFive,
         .atPump = {{3, [](Rig& r) { r.run.CancelConvert1Click(); }}},
         .expectFiles = {{"1.frm", Art(1, kQ)}, {"2.frm", Art(2, kQ)}},
         .expectAbsent = {"3.frm", "4.frm", "5.frm"},
         .expectCaptions = {1, 2, 3},
         .expectConverting = false},
        {.what = "Cancel Convert before the run does not stop it",
         .pictures = kThree,
         .before = [](Rig& r) { r.run.CancelConvert1Click(); },
         .expectFiles = {{"3.frm", Art(3, kQ)}},
         .expectCaptions = {1, 2, 3},
         .expectStatuses = {kComplete}},
        {.what = "quality stepped from 3 to 1 at the second pump applies from picture 2",
         .pictures = kThree,
         .atPump = {{2, [](Rig& r) { r.Step(2); r.Step(1); }}},
         .expectFiles = {{"1.frm", Art(1, kQ)}, {"2.frm", Art(2, 1)}, {"3.frm", Art(3, 1)}},
         .expectCaptions = {1, 2, 3},
         .expectStatuses = {"Quality = 2", "Quality = 1", kComplete}},
        {.what = "a bad second picture ends the run at 2 after 1.frm",
         .pictures = {{"a.bmp", 1}, {"b.bmp", kBadPicture}, {"c.bmp", 3}},
         .error = glim::EInvalidGraphic().Message(),
         .expectFiles = {{"1.frm", Art(1, kQ)}},
         .expectAbsent = {"2.frm", "3.frm"},
         .expectCaptions = {1, 2}},
        {.what = "a frame file that cannot be written ends the run there",
         .pictures = kThree,
         .folders = {"2.frm"},
         .error = std::string("Cannot create file \""),
         .expectFiles = {{"1.frm", Art(1, kQ)}},
         .expectAbsent = {"3.frm"},
         .expectCaptions = {1, 2}},
        {.what = "a cancelled dialog only stops the player",
         .pictures = kThree,
         .chosen = std::nullopt,
         .expectAbsent = {"1.frm"},
         .expectConverting = false},
        {.what = "a folder without pictures: nothing happens",
         .pictures = {},
         .files = {{"readme.txt", "x"}, {"1.frm", "old1"}, {"b.bmp.txt", "x"}},
         .chosen = "readme.txt",
         .expectFiles = {{"1.frm", "old1"}},
         .expectConverting = false},
        {.what = "a folder that cannot be entered ends it before any picture",
         .pictures = kThree,
         .chosen = "gone/a.bmp",
         .error = glim::EInOutError(glim::EInOutError::FileNotFound).Message(),
         .expectAbsent = {"1.frm"},
         .expectConverting = false},
        {.what = "Open Frame at the pump moves the current directory, not the run",
         .pictures = kThree,
         .files = {{"sub/1.frm", "s"}},
         .folders = {"sub"},
         .atPump = {{2, [](Rig& r) { glim::TFileList("*.frm").ListFolder(r.dir.File("sub/")); }}},
         .expectFiles = {{"2.frm", Art(2, kQ)}, {"3.frm", Art(3, kQ)}, {"sub/1.frm", "s"}},
         .expectAbsent = {"sub/2.frm", "sub/3.frm"},
         .expectCaptions = {1, 2, 3},
         .expectStatuses = {kComplete}},
    };
}

void Prepare(Rig& rig, const RunCase& c)
{
    for (const std::string& folder : c.folders)
        std::filesystem::create_directory(rig.dir.Path() / folder);
    for (const Pic& pic : c.pictures)
        rig.dir.Write(pic.name, Picture(pic.id));
    for (const auto& [name, bytes] : c.files)
        rig.dir.Write(name, bytes);
    if (c.chosen)
        rig.window.dialogAnswers.push_back(rig.dir.File(*c.chosen));
    for (const auto& [pump, action] : c.atPump)
        rig.window.atPump[pump] = [&rig, action] { action(rig); };
    if (c.before)
        c.before(rig);
}

void ExpectError(const std::optional<std::string>& got, const RunCase& c)
{
    if (!c.error) {
        EXPECT_EQ(got, std::nullopt);
        return;
    }
    ASSERT_TRUE(got.has_value()) << "ended without an error";
    EXPECT_EQ(got->rfind(*c.error, 0), 0U) << *got;
}

TEST(BatchRun, ScriptedRuns)
{
    for (const RunCase& c : RunCases()) {
        SCOPED_TRACE(c.what);
        Rig rig;
        Prepare(rig, c);

        ExpectError(rig.Convert(), c);

        for (const auto& [name, text] : c.expectFiles) {
            ASSERT_TRUE(std::filesystem::is_regular_file(rig.dir.Path() / name)) << name;
            EXPECT_EQ(TempDir::Read(rig.dir.Path() / name), text) << name;
        }
        for (const std::string& name : c.expectAbsent)
            EXPECT_FALSE(std::filesystem::exists(rig.dir.Path() / name)) << name;
        std::vector<std::string> captions;
        for (int n : c.expectCaptions)
            captions.push_back(Caption(n));
        EXPECT_EQ(rig.window.captions, captions);
        EXPECT_EQ(rig.window.statuses, c.expectStatuses);
        EXPECT_EQ(rig.run.Converting(), c.expectConverting);
        // The player stops before the dialog opens, whatever follows.
        ASSERT_GE(rig.window.log.size(), 2U);
        EXPECT_EQ(rig.window.log[0], "timer:off");
        EXPECT_EQ(rig.window.log[1], "dialog");
        EXPECT_FALSE(rig.window.timerEnabled);
    }
}

TEST(BatchRun, EachPictureIsAnnouncedThenPumped)
{
    Rig rig;
    for (const Pic& pic : kThree)
        rig.dir.Write(pic.name, Picture(pic.id));
    rig.window.dialogAnswers.push_back(rig.dir.File("a.bmp"));

    rig.run.ConvertPictures1Click();

    const std::vector<std::string> log{"timer:off", "dialog",      "caption:" + Caption(1), "pump",
                                       "caption:" + Caption(2), "pump", "caption:" + Caption(3), "pump",
                                       "status:" + kComplete};
    EXPECT_EQ(rig.window.log, log);
}

TEST(BatchRun, NumberedPicturesComeOutInNumericOrder)
{
    constexpr int kPictures = 12;
    Rig rig;
    for (int k = 1; k <= kPictures; ++k)
        rig.dir.Write(std::to_string(k) + ".bmp", Picture(k));
    rig.window.dialogAnswers.push_back(rig.dir.File("7.bmp"));

    rig.run.ConvertPictures1Click();

    for (int n = 1; n <= kPictures; ++n)
        EXPECT_EQ(TempDir::Read(rig.dir.Path() / glim::FrameFileName(n)), Art(n, kQ)) << n;
}

// Any sequence run without the dialog goes as Convert Pictures goes after
// it: the player stopped, each picture announced then pumped, Cancel
// Convert taking effect at a pump, "Complete." only for a complete run; the
// frames go into the folder given, not the pictures' own.
TEST(BatchRun, AnySequenceRunsIntoItsFolderAsConvertPicturesRuns)
{
    struct Case {
        const char* what;
        std::optional<int> cancelAtPump;
        glim::PictureRunEnd end;
        int frames;
        std::vector<std::string> logTail;
    };
    const Case cases[] = {
        {"complete", std::nullopt, glim::PictureRunEnd::Complete, 3, {"pump", "status:" + kComplete}},
        {"cancelled at the second pump", 2, glim::PictureRunEnd::Cancelled, 1, {"caption:" + Caption(2), "pump"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        const TempDir out;
        for (const Pic& pic : kThree)
            rig.dir.Write(pic.name, Picture(pic.id));
        if (c.cancelAtPump)
            rig.window.atPump[*c.cancelAtPump] = [&] { rig.run.CancelConvert1Click(); };
        glim::TFileList listing("*.bmp");
        listing.ListFolder(rig.dir.File(""));
        glim::FolderPictures pictures(listing);

        EXPECT_EQ(rig.run.ConvertSequence(pictures, out.Path().string()), c.end);

        EXPECT_EQ(rig.window.log.front(), "timer:off");
        EXPECT_EQ(rig.window.log[1], "caption:" + Caption(1));
        EXPECT_TRUE(std::equal(c.logTail.rbegin(), c.logTail.rend(), rig.window.log.rbegin()))
            << testing::PrintToString(rig.window.log);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(std::filesystem::exists(out.Path() / glim::FrameFileName(n)), n <= c.frames) << n;
        EXPECT_FALSE(std::filesystem::exists(rig.dir.Path() / "1.frm"));
    }
}

// A second Convert Pictures handled at the outer run's second pump converts
// another folder to its end; the outer run then goes on in its own folder
// with its own names, although the list and the current directory now
// belong to the inner one.
TEST(BatchRun, NestedRunFinishesThenOuterRunGoesOnInItsOwnFolder)
{
    Rig rig;
    const TempDir inner;
    for (const Pic& pic : kThree)
        rig.dir.Write(pic.name, Picture(pic.id));
    inner.Write("x.bmp", Picture(7));
    inner.Write("y.bmp", Picture(8));
    rig.window.dialogAnswers = {rig.dir.File("a.bmp"), inner.File("x.bmp")};
    rig.window.atPump[2] = [&] { rig.run.ConvertPictures1Click(); };

    rig.run.ConvertPictures1Click();

    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(TempDir::Read(rig.dir.Path() / glim::FrameFileName(n)), Art(n, kQ)) << n;
    EXPECT_EQ(TempDir::Read(inner.Path() / "1.frm"), Art(7, kQ));
    EXPECT_EQ(TempDir::Read(inner.Path() / "2.frm"), Art(8, kQ));
    EXPECT_FALSE(std::filesystem::exists(inner.Path() / "3.frm"));
    EXPECT_EQ(rig.window.captions,
              (std::vector<std::string>{Caption(1), Caption(2), Caption(1), Caption(2), Caption(3)}));
    EXPECT_EQ(rig.window.statuses, (std::vector<std::string>{kComplete, kComplete}));
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), inner.Path()));
}

// The window has one keep-going flag: a cancel handled inside a nested run
// stops it, and the outer run, whose pump started it, stops right after.
TEST(BatchRun, CancelInNestedRunStopsBothRuns)
{
    Rig rig;
    const TempDir inner;
    for (const Pic& pic : kThree)
        rig.dir.Write(pic.name, Picture(pic.id));
    for (const Pic& pic : kThree)
        inner.Write(pic.name, Picture(pic.id + 3));
    rig.window.dialogAnswers = {rig.dir.File("a.bmp"), inner.File("a.bmp")};
    rig.window.atPump[1] = [&] { rig.run.ConvertPictures1Click(); };
    rig.window.atPump[3] = [&] { rig.run.CancelConvert1Click(); }; // the inner run's second pump

    rig.run.ConvertPictures1Click();

    EXPECT_EQ(TempDir::Read(inner.Path() / "1.frm"), Art(4, kQ));
    EXPECT_FALSE(std::filesystem::exists(inner.Path() / "2.frm"));
    EXPECT_FALSE(std::filesystem::exists(rig.dir.Path() / "1.frm"));
    EXPECT_TRUE(rig.window.statuses.empty());
}

// A colour file beside its frame is neither a frame nor a picture: the
// listings of frames (Open Frame, play, export) and of pictures (Convert
// Pictures, convert FOLDER) count only what they counted before.
TEST(ColourFileListing, NoListingOfFramesOrPicturesCountsAColourFile)
{
    const TempDir dir;
    for (const std::string& name : {glim::ColourFile::Name(1), glim::ColourFile::Name(2), std::string("1.COLOURS"),
                                    std::string("a.Colours"), std::string("1.frm"), std::string("a.bmp")})
        dir.Write(name, "x");
    const struct {
        std::string_view mask;
        std::vector<std::string> listed;
    } listings[] = {{glim::kFrameMask, {"1.frm"}}, {glim::kPictureMask, {"a.bmp"}}};
    for (const auto& listing : listings) {
        glim::TFileList list{std::string(listing.mask)};
        list.ListFolder(dir.Path().string() + "/");
        EXPECT_EQ(list.Items(), listing.listed) << listing.mask;
    }
}

} // namespace
