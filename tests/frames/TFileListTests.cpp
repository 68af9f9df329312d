// Listing a folder: which files count, their order, the current directory,
// fresh reads, errors that change nothing, and the busy hook.
#include "FramesTestSupport.h"
#include "base/Errors.h"
#include "frames/FolderListing.h"
#include "frames/TFileList.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using framestest::Outcome;
using Names = std::vector<std::string>;

// Compared against TempDir::Path(), so a listing that entered its folder shows up as equality with
// that folder's absolute path.
fs::path Cwd()
{
    return fs::current_path();
}

// Which folder "." is, also when it has been deleted and has no path.
std::pair<dev_t, ino_t> CwdIdentity()
{
    // Device and inode identify the folder even after it has been removed, when no path comparison
    // is possible; a failed stat leaves both fields zero.
    struct stat info {};
    ::stat(".", &info);
    return {info.st_dev, info.st_ino};
}

// One listing scenario: name labels the test through CaseName, mask goes to TFileList or
// FolderListing, fill populates the empty temporary folder, and listed is the exact expected
// sequence, duplicates and order included.
struct ListingCase {
    const char* name;
    std::string mask;
    std::function<void(const glimtest::TempDir&)> fill;
    Names listed;
};

// Every file gets the same one-byte content, because only names matter to the listing.
void Files(const glimtest::TempDir& dir, const Names& names)
{
    for (const auto& name : names)
        dir.Write(name, "x");
}

// Across these cases, several patterns produce one list sorted in natural order, not grouped by
// pattern (1.bmp, 1.frm, 2.frm). A name matching two patterns appears once per pattern. "*.*" also
// takes names without a dot.
const ListingCase kListings[] = {
    {"FramesAndIntro", "*.frm", [](const auto& dir) { Files(dir, {"1.frm", "2.frm", "3.frm", "intro.frm", "a.bmp"}); },
     {"1.frm", "2.frm", "3.frm", "intro.frm"}},
    {"HiddenFolderAndOddEntriesLeftOut", "*.frm",
     [](const auto& dir) {
         // ".frm" matches "*.frm" in the mask tests, so leaving out both dot names shows that the
         // listing drops hidden names separately from the mask.
         Files(dir, {"1.frm", ".4.frm", ".frm"});
         // A folder, a fifo and a dangling link named like frames must all be left out, so only
         // entries that resolve to regular files count.
         fs::create_directory(dir.Path() / "6.frm");
         ::mkfifo(dir.File("8.frm").c_str(), 0600);
         // The link points nowhere, unlike the one to a real file in the next case, which is
         // listed.
         fs::create_symlink(dir.File("nowhere"), dir.File("9.frm"));
     },
     {"1.frm"}},
    {"ReadOnlyAndLinkedFilesListed", "*.frm",
     [](const auto& dir) {
         ::chmod(dir.Write("7.frm", "x").c_str(), 0444);
         // The link target lies in a subfolder, so the listed name 2.frm exists only as a link in
         // the listed folder.
         fs::create_directory(dir.Path() / "elsewhere");
         dir.Write("elsewhere/real", "x");
         fs::create_symlink(dir.File("elsewhere/real"), dir.File("2.frm"));
     },
     {"2.frm", "7.frm"}},
    {"UpperCaseNamesMatch", "*.frm", [](const auto& dir) { Files(dir, {"FRAME.FRM", "b.Frm", "c.frmx"}); },
     {"b.Frm", "FRAME.FRM"}},
    {"EmptyFolder", "*.frm", [](const auto&) {}, {}},
    {"NoMatchingFiles", "*.frm", [](const auto& dir) { Files(dir, {"a.bmp", "frm"}); }, {}},
    {"NumberedPicturesInNumericOrder", "*.bmp",
     [](const auto& dir) { Files(dir, {"2.bmp", "10.bmp", "1.bmp", "B.bmp", "a.bmp", "12.bmp", "11.bmp"}); },
     {"1.bmp", "2.bmp", "10.bmp", "11.bmp", "12.bmp", "a.bmp", "B.bmp"}},
    {"TwoPatterns", "*.bmp;*.frm", [](const auto& dir) { Files(dir, {"2.frm", "1.bmp", "3.txt", "1.frm"}); },
     {"1.bmp", "1.frm", "2.frm"}},
    {"NameMatchingTwoPatternsTwice", "*.bmp;1*", [](const auto& dir) { Files(dir, {"1.bmp", "2.bmp"}); },
     {"1.bmp", "1.bmp", "2.bmp"}},
    {"DefaultMaskListsAll", "*.*", [](const auto& dir) { Files(dir, {"README", "a.b"}); }, {"a.b", "README"}},
};

class ListFolderNames : public ::testing::TestWithParam<ListingCase> {};

TEST_P(ListFolderNames, ListsMatchingFilesInOrder)
{
    // Each test gets a fresh folder, and the cases' fill functions only add entries to it.
    glimtest::TempDir dir;
    GetParam().fill(dir);
    glim::TFileList list(GetParam().mask);
    // The trailing slash is accepted here, yet Folder() below reports the path without it.
    list.ListFolder(dir.Path().string() + "/");
    EXPECT_EQ(list.Items(), GetParam().listed);
    EXPECT_EQ(list.Count(), static_cast<int32_t>(GetParam().listed.size()));
    EXPECT_EQ(list.Folder(), dir.Path().string());
    // TFileList enters the folder it lists, so the process's current directory moves there.
    EXPECT_EQ(Cwd(), dir.Path());
}

// The listing without entering: the same names, the folder resolved the
// same way, and the current directory left where it was.
TEST_P(ListFolderNames, FolderListingGivesTheSameWithoutEnteringTheFolder)
{
    glimtest::TempDir dir;
    GetParam().fill(dir);
    // Moving to "/" first makes any dependence on the current directory, or any move of it, show
    // in the checks below.
    fs::current_path("/");
    const glim::FolderListing listing = glim::FolderListing::Read(dir.Path().string() + "/", GetParam().mask);
    EXPECT_EQ(listing.names, GetParam().listed);
    EXPECT_EQ(listing.folder, dir.Path().string());
    EXPECT_EQ(Cwd(), fs::path("/"));
}

INSTANTIATE_TEST_SUITE_P(Folders, ListFolderNames, ::testing::ValuesIn(kListings),
                         framestest::CaseName());

// A default-constructed list has the "*.*" mask, an empty folder and no names. Asking for item 0
// then throws EStringListError with the index in the message.
TEST(TFileList, StartsEmptyWithAllFilesMask)
{
    const glim::TFileList list;
    EXPECT_EQ(list.Mask(), "*.*");
    EXPECT_EQ(list.Folder(), "");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Outcome([&] { list.Item(0); }), "EStringListError: List index out of bounds (0)");
}

TEST(TFileList, ItemsByPositionAndOutOfBounds)
{
    glimtest::TempDir dir;
    Files(dir, {"1.frm", "2.frm"});
    glim::TFileList list("*.frm");
    list.ListFolder(dir.Path().string());
    EXPECT_EQ(list.Item(0), "1.frm");
    EXPECT_EQ(list.Item(1), "2.frm");
    EXPECT_EQ(Outcome([&] { list.Item(2); }), "EStringListError: List index out of bounds (2)");
    // A negative index is reported as given, not wrapped or clamped.
    EXPECT_EQ(Outcome([&] { list.Item(-1); }), "EStringListError: List index out of bounds (-1)");
}

TEST(TFileList, ReadsAfreshOnEveryCall)
{
    glimtest::TempDir dir;
    Files(dir, {"1.frm", "2.frm", "3.frm"});
    glim::TFileList list("*.frm");
    list.ListFolder(dir.Path().string() + "/");
    EXPECT_EQ(list.Count(), 3);
    dir.Write("4.frm", "x");
    EXPECT_EQ(list.Count(), 3) << "names stay until the next listing";
    // The second listing must work by absolute path from elsewhere, not by the directory the first
    // one entered.
    fs::current_path("/");
    list.ListFolder(dir.Path().string() + "/");
    EXPECT_EQ(list.Count(), 4);
    fs::remove(dir.Path() / "1.frm");
    // Matching ignores case, so each remaining lower-case name matches both patterns and is listed
    // twice: three names give six entries.
    list.SetMask("*.frm;*.FRM");
    list.ListFolder(dir.Path().string());
    EXPECT_EQ(list.Items(), (Names{"2.frm", "2.frm", "3.frm", "3.frm", "4.frm", "4.frm"}));
    // A path without a trailing slash is entered too.
    EXPECT_EQ(Cwd(), dir.Path());
}

// The two lists of the window share the process's current directory.
TEST(TFileList, TwoListsMoveTheCurrentDirectory)
{
    // The two lists share the process's single current directory, so whichever list read last
    // decides where it is. Each list still keeps its own names and folder.
    glimtest::TempDir pics;
    glimtest::TempDir frames;
    Files(pics, {"1.bmp", "2.bmp"});
    Files(frames, {"1.frm"});
    glim::TFileList pictureList("*.bmp");
    glim::TFileList frameList("*.frm");

    pictureList.ListFolder(pics.Path().string() + "/");
    EXPECT_EQ(Cwd(), pics.Path());
    EXPECT_TRUE(std::ifstream("2.bmp").good()) << "a bare name means the listed folder's file";
    frameList.ListFolder(frames.Path().string() + "/");
    EXPECT_EQ(Cwd(), frames.Path());
    // The frame list's later read changed neither the picture list's names nor its folder.
    EXPECT_EQ(pictureList.Items(), (Names{"1.bmp", "2.bmp"}));
    EXPECT_EQ(pictureList.Folder(), pics.Path().string());
    pics.Write("3.bmp", "x");
    pictureList.ListFolder(pics.Path().string() + "/");
    EXPECT_EQ(Cwd(), pics.Path());
    EXPECT_EQ(pictureList.Count(), 3);
}

TEST(TFileList, FolderIsWhatTheSystemReports)
{
    // The folder is reached through a symlink, and Folder() gives the resolved real path, as the
    // system reports it after entering.
    glimtest::TempDir dir;
    fs::create_directory(dir.Path() / "real");
    fs::create_directory_symlink(dir.Path() / "real", dir.Path() / "link");
    glim::TFileList list;
    fs::current_path(dir.Path());
    list.ListFolder("link/");
    EXPECT_EQ(list.Folder(), (dir.Path() / "real").string());
    list.ListFolder("/");
    // The root keeps its single slash, while other folders lose the trailing one.
    EXPECT_EQ(list.Folder(), "/");
    EXPECT_EQ(Cwd(), fs::path("/"));
}

// An empty path is ignored: the directory stays at "/" and the earlier names stay listed.
TEST(TFileList, EmptyPathDoesNothing)
{
    glimtest::TempDir dir;
    Files(dir, {"1.frm"});
    glim::TFileList list("*.frm");
    list.ListFolder(dir.Path().string());
    fs::current_path("/");
    list.ListFolder("");
    EXPECT_EQ(Cwd(), fs::path("/"));
    EXPECT_EQ(list.Count(), 1);
}

// The outcome is the exact text Outcome produces for the failure, error number included.
struct EnterErrorCase {
    const char* name;
    std::function<std::string(const glimtest::TempDir&)> makePath;
    std::string outcome;
};

// A missing or removed folder gives error 2. A path naming a file, or holding an embedded NUL,
// gives error 3.
const EnterErrorCase kEnterErrors[] = {
    {"Missing", [](const auto& dir) { return dir.File("gone/"); }, "EInOutError 2: File not found"},
    {"DeletedSinceListed",
     [](const auto& dir) {
         // makePath runs after the first listing entered "listed", so removing it leaves the
         // current directory pointing at a deleted folder.
         fs::remove_all(dir.Path() / "listed");
         return dir.File("listed/");
     },
     "EInOutError 2: File not found"},
    {"FileNotFolder", [](const auto& dir) { return dir.Write("plain", "x") + "/"; }, "EInOutError 3: Invalid filename"},
    {"NulInPath", [](const auto& dir) { return dir.File("listed") + std::string(1, '\0'); },
     "EInOutError 3: Invalid filename"},
};

class ListFolderError : public ::testing::TestWithParam<EnterErrorCase> {};

// Every failure must leave the previous listing intact: the same names, the same folder, the same
// current directory and no extra open descriptors.
TEST_P(ListFolderError, ChangesNothing)
{
    glimtest::TempDir dir;
    fs::create_directory(dir.Path() / "listed");
    dir.Write("listed/1.frm", "x");
    glim::TFileList list("*.frm");
    list.ListFolder(dir.File("listed/"));
    const auto listed = CwdIdentity();
    const std::string path = GetParam().makePath(dir);
    // Counting descriptors before and after shows that a failed attempt closes whatever it opened.
    const int fdsBefore = framestest::OpenFdCount();

    EXPECT_EQ(Outcome([&] { list.ListFolder(path); }), GetParam().outcome);
    EXPECT_EQ(framestest::OpenFdCount(), fdsBefore);
    EXPECT_EQ(list.Items(), Names{"1.frm"});
    EXPECT_EQ(list.Folder(), dir.File("listed"));
    EXPECT_EQ(CwdIdentity(), listed) << "current directory kept";
}

// A folder that could not be entered is not listed either, with the same
// error, and nothing moves.
TEST_P(ListFolderError, FolderListingFailsAlike)
{
    // FolderListing gets the same bad paths without a prior listing. It must fail with the same
    // text and still neither move the current directory nor keep descriptors.
    glimtest::TempDir dir;
    fs::create_directory(dir.Path() / "listed");
    const std::string path = GetParam().makePath(dir);
    fs::current_path("/");
    const int fdsBefore = framestest::OpenFdCount();
    EXPECT_EQ(Outcome([&] { glim::FolderListing::Read(path, "*.frm"); }), GetParam().outcome);
    EXPECT_EQ(framestest::OpenFdCount(), fdsBefore);
    EXPECT_EQ(Cwd(), fs::path("/"));
}

INSTANTIATE_TEST_SUITE_P(Paths, ListFolderError, ::testing::ValuesIn(kEnterErrors),
                         framestest::CaseName());

// Root enters any folder, so permissions are tried as an unprivileged user.
TEST(TFileList, FolderWithoutPermission)
{
    glimtest::TempDir dir;
    // The child runs as another user, so the temporary folder must be reachable for it before the
    // two test folders are made inside.
    framestest::OpenUpForOthers(dir.Path().string());
    fs::create_directory(dir.Path() / "closed");
    fs::create_directory(dir.Path() / "unsearchable");
    dir.Write("unsearchable/1.frm", "x");
    ::chmod(dir.File("closed").c_str(), 0);
    ::chmod(dir.File("unsearchable").c_str(), 0111);

    // Only text crosses back from the child, so every observation is joined into one string and
    // compared at once.
    const std::string result = framestest::RunInChild(
        [&] {
            glim::TFileList list("*.frm");
            // Mode 0 forbids entering, so this fails with error 5 and the current directory stays
            // the one inherited from the parent.
            const std::string closed = Outcome([&] { list.ListFolder(dir.File("closed/")); });
            const std::string cwdAfterClosed = Cwd().string();
            // Mode 0111 allows entering but not reading. The listing then succeeds with no names,
            // and the current directory does move there.
            const std::string unsearchable = Outcome([&] { list.ListFolder(dir.File("unsearchable/")); });
            // Starting at 99 shows that the later read really assigned the zero.
            std::size_t listed = 99;
            const std::string closedListing = Outcome([&] { glim::FolderListing::Read(dir.File("closed/"), "*.frm"); });
            const std::string unsearchableListing =
                Outcome([&] { listed = glim::FolderListing::Read(dir.File("unsearchable/"), "*.frm").names.size(); });
            return closed + " | " + cwdAfterClosed + " | " + unsearchable + " " + std::to_string(list.Count()) +
                   " | " + Cwd().string() + " | " + closedListing + " | " + unsearchableListing + " " +
                   std::to_string(listed);
        },
        true);
    EXPECT_EQ(result, "EInOutError 5: File access denied | " + Cwd().string() + " | no error 0 | " +
                          dir.File("unsearchable") + " | EInOutError 5: File access denied | no error 0");
}

// calls is the exact sequence of busy-hook arguments one read must produce.
struct BusyCase {
    const char* name;
    std::string mask;
    int files;
    std::vector<bool> calls;
};

// The hook fires as true then false once the matched entries reach 100. In the last case, 50 files
// each match both patterns, so the count is over matches, not files.
const BusyCase kBusyCases[] = {
    {"ShortListing", "*.frm", 99, {}},
    {"HundredthName", "*.frm", 100, {true, false}},
    {"LongListing", "*.frm", 150, {true, false}},
    {"CountedOverPatterns", "*.frm;*.FRM", 50, {true, false}},
};

class ListFolderBusy : public ::testing::TestWithParam<BusyCase> {};

TEST_P(ListFolderBusy, HookMarksLongReads)
{
    glimtest::TempDir dir;
    // Files are numbered from 1, so the mask takes every one of them.
    for (int i = 1; i <= GetParam().files; ++i)
        dir.Write(std::to_string(i) + ".frm", "");
    glim::TFileList list(GetParam().mask);
    std::vector<bool> calls;
    // Setting the hook before the first read lets both reads be checked with the same hook.
    list.SetBusyHook([&](bool busy) { calls.push_back(busy); });
    list.ListFolder(dir.Path().string());
    EXPECT_EQ(calls, GetParam().calls);
    calls.clear();
    list.ListFolder(dir.Path().string());
    EXPECT_EQ(calls, GetParam().calls) << "every read tells again";
}

INSTANTIATE_TEST_SUITE_P(Reads, ListFolderBusy, ::testing::ValuesIn(kBusyCases),
                         framestest::CaseName());

} // namespace
