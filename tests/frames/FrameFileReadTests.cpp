// Reading frame files that are missing, unreadable or not files at all, the
// case-insensitive lookup, and that no error path leaves a file open.
#include "FramesTestSupport.h"
#include "frames/FrameFile.h"
#include "frames/FrameText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using framestest::Outcome;
using namespace std::string_literals;

// makePath builds a path inside a fresh temporary folder. outcome is the string Outcome makes from
// the error code and message.
struct ReadErrorCase {
    const char* name;
    std::function<std::string(const glimtest::TempDir&)> makePath;
    std::string outcome;
};

// The expected codes group by cause: 2 for a name that leads to no file, 3 for a path that cannot
// name a file, 5 for something that is not a regular file, and 27 for a file over the size bound.
const ReadErrorCase kReadErrors[] = {
    {"Missing", [](const auto& dir) { return dir.File("9.frm"); },
     "EInOutError 2: File not found"},
    {"MissingFolder", [](const auto& dir) { return dir.File("gone/1.frm"); },
     "EInOutError 2: File not found"},
    {"EmptyPath", [](const auto&) { return std::string(); }, "EInOutError 2: File not found"},
    {"FileAsFolder", [](const auto& dir) { return dir.Write("plain", "x") + "/1.frm"; },
     "EInOutError 3: Invalid filename"},
    {"NameTooLong", [](const auto& dir) { return dir.File(std::string(NAME_MAX + 1, 'n')); },
     "EInOutError 3: Invalid filename"},
    {"PathTooLong",
     [](const auto& dir) {
         std::string path = dir.Path().string();
         // Appends "/sub" until the string is longer than PATH_MAX. None of these folders is ever
         // created, so only the length of the path decides the outcome.
         while (path.size() <= PATH_MAX)
             path += "/sub";
         return path + "/1.frm";
     },
     "EInOutError 3: Invalid filename"},
    {"NulInPath", [](const auto& dir) { return dir.Write("1.frm", "x") + "\0.txt"s; },
     "EInOutError 3: Invalid filename"},
    {"Folder",
     [](const auto& dir) {
         fs::create_directory(dir.Path() / "1.frm");
         return dir.File("1.frm");
     },
     "EInOutError 5: File access denied"},
    {"Fifo",
     [](const auto& dir) {
         ::mkfifo(dir.File("1.frm").c_str(), 0600);
         // A FIFO is not a regular file, so it is expected to be refused with the same code as a
         // folder.
         return dir.File("1.frm");
     },
     "EInOutError 5: File access denied"},
    // Sparse: it takes no room on disk, but reading it would take gigabytes.
    {"LargerThanAnyFrame",
     [](const auto& dir) {
         const std::string path = dir.Write("1.frm", "x");
         // One byte over kMostFrameFileBytes, so the size alone must trigger the error, before any
         // reading.
         fs::resize_file(path, glim::kMostFrameFileBytes + 1);
         return path;
     },
     "EInOutError 27: I/O error 27"},
    {"DanglingLink",
     [](const auto& dir) {
         // The link itself exists but its target does not, so this counts as a missing file (2),
         // not as an invalid name.
         fs::create_symlink(dir.File("nowhere"), dir.File("1.frm"));
         return dir.File("1.frm");
     },
     "EInOutError 2: File not found"},
};

class ReadFrameError : public ::testing::TestWithParam<ReadErrorCase> {};

TEST_P(ReadFrameError, RaisesInOutErrorAndLeavesNothingOpen)
{
    glimtest::TempDir dir;
    const std::string path = GetParam().makePath(dir);
    // Counted after the temporary folder and path are made, so only descriptors the read itself
    // leaves open change the count.
    const int fdsBefore = framestest::OpenFdCount();
    EXPECT_EQ(Outcome([&] { glim::ReadFrameFile(path); }), GetParam().outcome);
    EXPECT_EQ(framestest::OpenFdCount(), fdsBefore);
}

INSTANTIATE_TEST_SUITE_P(Paths, ReadFrameError, ::testing::ValuesIn(kReadErrors),
                         framestest::CaseName());

// chmod 000 does not stop root, so the read runs as an unprivileged user.
TEST(ReadFrameFile, UnreadableFileIsAccessDenied)
{
    glimtest::TempDir dir;
    // The child runs as nobody and must be able to enter the folder to reach the file. chmod 0 on
    // the file then denies the read.
    framestest::OpenUpForOthers(dir.Path().string());
    const std::string path = dir.Write("1.frm", "AB");
    ::chmod(path.c_str(), 0);
    // A child can report only through the returned string, so the outcome and the change in
    // descriptors are packed into it. true makes the child drop to nobody.
    const std::string result = framestest::RunInChild(
        [&] {
            const int fdsBefore = framestest::OpenFdCount();
            std::string outcome = Outcome([&] { glim::ReadFrameFile(path); });
            return outcome + " | fds " + std::to_string(framestest::OpenFdCount() - fdsBefore);
        },
        true);
    EXPECT_EQ(result, "EInOutError 5: File access denied | fds 0");
}

// The bound is no lower than it says: a frame file of exactly that size is
// read whole.
TEST(ReadFrameFile, AFileOfTheLargestSizeIsRead)
{
    glimtest::TempDir dir;
    const std::string path = dir.Write("1.frm", "x");
    // The file is one 'x' followed by zero bytes. NUL is neither a line break nor Ctrl-Z, so
    // nothing is cut, and the read gives the size plus the two leading bytes.
    fs::resize_file(path, glim::kMostFrameFileBytes);
    const std::string text = glim::ReadFrameFile(path);
    EXPECT_EQ(text.size(), glim::kMostFrameFileBytes + 2) << "with the CR LF the reader puts first";
}

// Files under /proc report no size; they are read to their end all the same.
TEST(ReadFrameFile, FileWithoutReportedSizeReadToEnd)
{
    const std::string path = "/proc/self/mountinfo";
    if (fs::file_size(path) != 0)
        GTEST_SKIP() << path << " reports a size on this system";
    const std::string bytes = glimtest::TempDir::Read(path);
    ASSERT_GT(bytes.size(), 0u);
    // Compared with FrameTextFromBytes on the same bytes, because the contents of this file differ
    // between systems.
    EXPECT_EQ(glim::ReadFrameFile(path), glim::FrameTextFromBytes(bytes));
}

TEST(ReadFrameFile, NoDescriptorLeftIsTooManyOpenFiles)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers test memory through a pipe of their own while a
    // polymorphic object is made; without a free descriptor that fails.
    GTEST_SKIP() << "needs a free descriptor under the sanitizers";
#endif
    glimtest::TempDir dir;
    const std::string path = dir.Write("1.frm", "AB");
    // false keeps the child as the current user. The lowered descriptor limit is set only inside
    // the child.
    const std::string result = framestest::RunInChild(
        [&] {
            std::string outcome;
            framestest::WithNoFreeDescriptor([&] { outcome = Outcome([&] { glim::ReadFrameFile(path); }); });
            return outcome;
        },
        false);
    EXPECT_EQ(result, "EInOutError 4: Too many open files");
}

TEST(ReadFrameFile, FailedReadLeavesFileFreeForWriting)
{
    glimtest::TempDir dir;
    fs::create_directory(dir.Path() / "1.frm");
    // A folder at the frame's name fails the read. The check after removing it shows the failed
    // read held nothing that blocks the write.
    EXPECT_EQ(Outcome([&] { glim::ReadFrameFile(dir.File("1.frm")); }), "EInOutError 5: File access denied");
    fs::remove(dir.Path() / "1.frm");
    glim::WriteFrameFile(dir.Path().string(), 1, "\r\nAB");
    // "\r\nAB" is stored as is, and the reader puts one more CR LF in front.
    EXPECT_EQ(glim::ReadFrameFile(dir.File("1.frm")), "\r\n\r\nAB");
}

TEST(ReadFrameFile, ReadsThroughLinkAndRelativePath)
{
    glimtest::TempDir dir;
    dir.Write("target", "AB");
    fs::create_symlink(dir.File("target"), dir.File("1.frm"));
    EXPECT_EQ(glim::ReadFrameFile(dir.File("1.frm")), "\r\nAB");
    // After this, a relative name resolves against the temporary folder.
    fs::current_path(dir.Path());
    EXPECT_EQ(glim::ReadFrameFile("1.frm"), "\r\nAB");
}

// The listing counts names regardless of letter case, so the reader finds
// them the same way.
struct CaseLookup {
    const char* name;
    // Files are created in list order, so the order in which the folder holds them does not depend
    // on the order they are written in.
    std::vector<std::pair<std::string, std::string>> files; // name, contents
    std::string asked;
    std::string outcome; // frame text, or the error
};

// The cases require that an exact name wins, and that otherwise the lowest name in byte order is
// taken. "1.FRM" comes before "1.Frm" because 'R' sorts before 'r'. "1.frm.Z", "1.frmx" and
// "11.frm" differ by more than letter case, so they never match.
const CaseLookup kCaseLookups[] = {
    {"UpperCaseFile", {{"1.FRM", "upper"}}, "1.frm", "\r\nupper"},
    {"AskedInUpperCase", {{"1.frm", "lower"}}, "1.FRM", "\r\nlower"},
    {"ExactNameWins", {{"1.FRM", "upper"}, {"1.frm", "exact"}}, "1.frm", "\r\nexact"},
    {"FirstInByteOrder", {{"1.frm.Z", "x"}, {"1.Frm", "mixed"}, {"1.FRM", "upper"}}, "1.frm", "\r\nupper"},
    {"OtherNameNotTaken", {{"1.frmx", "x"}, {"11.frm", "y"}}, "1.frm", "EInOutError 2: File not found"},
};

class ReadFrameCase : public ::testing::TestWithParam<CaseLookup> {};

TEST_P(ReadFrameCase, FindsNameIgnoringLetterCase)
{
    glimtest::TempDir dir;
    for (const auto& [name, contents] : GetParam().files)
        dir.Write(name, contents);
    std::string text;
    const std::string outcome = Outcome([&] { text = glim::ReadFrameFile(dir.File(GetParam().asked)); });
    // The text is compared only when no error was raised. Otherwise the error string is compared.
    EXPECT_EQ(outcome == "no error" ? text : outcome, GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(Names, ReadFrameCase, ::testing::ValuesIn(kCaseLookups),
                         framestest::CaseName());

TEST(ReadFrameFile, CaseVariantThatIsNoFileIsNotTaken)
{
    glimtest::TempDir dir;
    // A folder that differs only in case is skipped, so the result is "not found" (2). A folder
    // with the exact name gives access denied (5), as in the Folder case.
    fs::create_directory(dir.Path() / "1.FRM");
    const int fdsBefore = framestest::OpenFdCount();
    EXPECT_EQ(Outcome([&] { glim::ReadFrameFile(dir.File("1.frm")); }), "EInOutError 2: File not found");
    EXPECT_EQ(framestest::OpenFdCount(), fdsBefore);
}

} // namespace
