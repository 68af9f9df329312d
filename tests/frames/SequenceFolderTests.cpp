// The output folder of a run from one source file: named beside the
// source, made when missing, refused when it holds a sequence, and cleared
// of an old sequence's tail only after a complete run that replaces it.
#include "base/Errors.h"
#include "frames/SequenceFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

using glim::SequenceFolder;
using glimtest::TempDir;

std::set<std::string> Names(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(SequenceFolder, TheDefaultSitsBesideTheSourceWithoutItsExtension)
{
    struct Case {
        std::string source;
        std::string folder;
    };
    const Case cases[] = {
        {"clip.mp4", "clip"},
        {"/videos/holiday.clip.mkv", "/videos/holiday.clip"},
        {"../a/rose.png", "../a/rose"},
        // Without an extension the name is the file's own.
        {"/videos/clip", "/videos/clip.frames"},
        {".hidden", ".hidden.frames"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SequenceFolder::BesideSource(c.source), c.folder) << c.source;
}

TEST(SequenceFolder, IsMadeWhenMissing)
{
    const TempDir dir;
    const SequenceFolder folder(dir.File("a/b"), false);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "a" / "b"));
    EXPECT_EQ(folder.Path(), dir.File("a/b"));
}

// A failed or empty attempt leaves no folder behind; one that holds
// anything, or that was there before, stays.
TEST(SequenceFolder, AFolderItMadeAndNothingFilledIsRemovedAgain)
{
    const TempDir dir;
    { const SequenceFolder unused(dir.File("empty"), false); }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "empty"));
    {
        const SequenceFolder filled(dir.File("filled"), false);
        dir.Write("filled/1.frm", "frame");
    }
    EXPECT_EQ(Names(dir.Path() / "filled"), std::set<std::string>{"1.frm"});
    std::filesystem::create_directory(dir.Path() / "before");
    { const SequenceFolder existing(dir.File("before"), false); }
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "before"));
}

TEST(SequenceFolder, AFileInTheWayCannotBeMade)
{
    const TempDir dir;
    dir.Write("clip", "a file");
    EXPECT_THROW(SequenceFolder(dir.File("clip"), false), glim::EFCreateError);
}

// Without --replace any frame file refuses the folder; with it, only frame
// files named otherwise than by a number, which would play with the new
// frames and are no old frames of a run to remove.
TEST(SequenceFolder, HoldingFrameFilesIsRefusedUnlessReplacing)
{
    struct Case {
        const char* file;
        bool refused;
        bool refusedWhenReplacing;
    };
    const Case cases[] = {{"1.frm", true, false},      {"7.FRM", true, false},     {"007.frm", true, false},
                          {" +12 .frm", true, false},  {"notes.frm", true, true},  {"1.2.frm", true, true},
                          {".frm", true, true},        {"1.bmp", false, false},    {"frm", false, false},
                          // A colour file alone is no sequence.
                          {"1.colours", false, false}, {"1.COLOURS", false, false}, {"notes.colours", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const TempDir dir;
        std::filesystem::create_directory(dir.Path() / "out");
        dir.Write(std::string("out/") + c.file, "x");
        if (c.refused) {
            EXPECT_THROW(SequenceFolder(dir.File("out"), false), glim::EFramesPresent);
        } else {
            EXPECT_NO_THROW(SequenceFolder(dir.File("out"), false));
        }
        if (c.refusedWhenReplacing) {
            try {
                SequenceFolder(dir.File("out"), true);
                ADD_FAILURE() << "not refused";
            } catch (const glim::EOtherFramesPresent& error) {
                EXPECT_NE(std::string(error.what()).find(c.file), std::string::npos) << error.what();
            }
        } else {
            EXPECT_NO_THROW(SequenceFolder(dir.File("out"), true));
        }
    }
}

// After a complete replacing run the folder holds exactly the run's frames
// and their colour files among everything the player counts: the frames
// past the run go, and every other spelling of a frame number, in any
// letter case; files that are no frame or colour file stay.
TEST(SequenceFolder, ACompleteReplacingRunLeavesExactlyItsOwnFrames)
{
    const TempDir dir;
    std::filesystem::create_directory(dir.Path() / "out");
    for (const char* name : {"1.frm", "2.frm", "3.frm", "4.FRM", "10.frm", "03.frm", "007.frm", "01.frm", "+11.frm",
                             " 10.frm", "-2.frm", "0.frm", "99999999999999999999.frm", "1.FRM", "2.Frm", "4.bmp",
                             "1.colours", "2.colours", "3.colours", "4.Colours", "11.colours", "03.colours",
                             "1.COLOURS", "notes.colours", "5.colours.bak", "5.frm.bak"})
        dir.Write(std::string("out/") + name, "old");
    const std::filesystem::path out = dir.Path() / "out";

    SequenceFolder(out.string(), true).Complete(2);

    EXPECT_EQ(Names(out), (std::set<std::string>{"1.frm", "2.frm", "4.bmp", "1.colours", "2.colours",
                                                 "notes.colours", "5.colours.bak", "5.frm.bak"}));
}

TEST(SequenceFolder, WithoutReplaceCompleteRemovesNothing)
{
    const TempDir dir;
    const SequenceFolder folder(dir.File("out"), false);
    dir.Write("out/5.frm", "written meanwhile by another");
    folder.Complete(1);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out" / "5.frm"));
}

} // namespace
