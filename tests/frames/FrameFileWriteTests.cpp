// Writing frame files: exact bytes, replacement that never leaves a damaged
// frame, and the errors for files and folders that may not be written.
#include "FramesTestSupport.h"
#include "frames/FrameFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using framestest::Outcome;

// Text in the converter's form: a leading CR LF, two rows and no trailing break. It already uses
// only CR LF, so it is written unchanged.
const std::string kTwoRows = "\r\n#*\r\n+.";

// Names in folder, sorted, hidden ones included.
std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    // directory_iterator leaves out "." and "..". Its order is unspecified, hence the sort below.
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WriteFrameFile, WritesTheNumberedFrameInTheFolder)
{
    glimtest::TempDir dir;
    glim::WriteFrameFile(dir.Path().string(), 3, kTwoRows);
    EXPECT_EQ(glimtest::TempDir::Read(dir.Path() / "3.frm"), kTwoRows);
    // A temporary file left behind would show up as a second entry.
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"3.frm"}) << "no temporary file left";
}

TEST(WriteFrameFile, ReplacesOldFrameAndLeavesNeighbours)
{
    glimtest::TempDir dir;
    // The old frame is far longer than the new one, so a write over it that did not shorten the
    // file would leave old bytes at the end.
    dir.Write("3.frm", std::string(5000, 'o'));
    dir.Write("4.frm", "neighbour");
    dir.Write("30.frm", "other");
    // The trailing slash must not change the frame's name. 30.frm starts with "3", so a match on
    // the prefix would damage it. It sorts between 3.frm and 4.frm because '.' comes before '0'.
    glim::WriteFrameFile(dir.Path().string() + "/", 3, kTwoRows);
    EXPECT_EQ(glimtest::TempDir::Read(dir.Path() / "3.frm"), kTwoRows);
    EXPECT_EQ(glimtest::TempDir::Read(dir.Path() / "4.frm"), "neighbour");
    EXPECT_EQ(glimtest::TempDir::Read(dir.Path() / "30.frm"), "other");
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"3.frm", "30.frm", "4.frm"}));
}

TEST(WriteFrameFile, EmptyTextGivesEmptyFile)
{
    glimtest::TempDir dir;
    dir.Write("2.frm", "old");
    glim::WriteFrameFile(dir.Path().string(), 2, "");
    // An empty text still replaces the old contents, leaving a file of zero bytes.
    EXPECT_EQ(fs::file_size(dir.Path() / "2.frm"), 0u);
}

TEST(WriteFrameFile, FolderRelativeToCurrentDirectory)
{
    glimtest::TempDir dir;
    fs::create_directory(dir.Path() / "sub");
    fs::current_path(dir.Path());
    // The writer turns the lone LF into CR LF.
    glim::WriteFrameFile("sub", 1, "A\nB");
    EXPECT_EQ(glimtest::TempDir::Read(dir.Path() / "sub" / "1.frm"), "A\r\nB");
}

// The permission bits plus the set-user-ID, set-group-ID and sticky bits. Masking with it drops
// the file-type bits from st_mode.
constexpr mode_t kAllModeBits = 07777;

mode_t ModeBits(const std::string& file)
{
    struct stat info {};
    // On failure the zeroed info makes the helper return 0, which then fails the caller's
    // comparison.
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mode & kAllModeBits;
}

// The replacement keeps the old frame's read, write and execute bits and
// nothing more: set-user-ID, set-group-ID and sticky bits stay behind.
TEST(WriteFrameFile, ReplacementKeepsOnlyPermissionBits)
{
    struct Case {
        mode_t old;
        mode_t expected;
    };
    // Only the top three bits are dropped. For example, 06755 becomes 0755 (no set-user-ID or
    // set-group-ID), and 01777 becomes 0777 (no sticky bit).
    const Case cases[] = {{0640, 0640}, {0755, 0755}, {06755, 0755}, {04700, 0700}, {02750, 0750}, {01777, 0777}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "old mode " << std::oct << c.old);
        glimtest::TempDir dir;
        const std::string old = dir.Write("1.frm", "old");
        ASSERT_EQ(::chmod(old.c_str(), c.old), 0);
        // Checks that chmod took effect, so that a later mismatch can only come from the writer.
        ASSERT_EQ(ModeBits(old), c.old) << "the system refused the old mode";
        glim::WriteFrameFile(dir.Path().string(), 1, kTwoRows);
        EXPECT_EQ(ModeBits(old), c.expected);
    }
}

// Root replacing a set-user-ID frame of another user: the new file is
// root's, so a copied set-user-ID bit would make it a root program.
TEST(WriteFrameFile, RootReplacingAForeignSetuidFrameGetsAPlainFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the old frame to another user";
    constexpr uid_t kOtherUser = 65534; // nobody
    glimtest::TempDir dir;
    const std::string old = dir.Write("1.frm", "old");
    ASSERT_EQ(::chown(old.c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chmod(old.c_str(), 06755), 0);

    glim::WriteFrameFile(dir.Path().string(), 1, kTwoRows);

    struct stat info {};
    ASSERT_EQ(::stat(old.c_str(), &info), 0);
    // The replacement belongs to root, not to the old owner, and keeps 0755 without the 06000
    // bits.
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_mode & kAllModeBits, 0755u);
    EXPECT_EQ(glimtest::TempDir::Read(old), kTwoRows);
}

// Failures that root meets as well as anyone: a folder in the way of the
// file, a folder that does not exist.
TEST(WriteFrameFile, CreateErrorsNameFullPathAndChangeNothing)
{
    glimtest::TempDir dir;
    fs::create_directory(dir.Path() / "5.frm");
    const int fdsBefore = framestest::OpenFdCount();

    // The message names the full target path, the folder plus "/" plus the frame's name, followed
    // by the system's error text.
    EXPECT_EQ(Outcome([&] { glim::WriteFrameFile(dir.Path().string(), 5, kTwoRows); }),
              "EFCreateError: Cannot create file \"" + dir.File("5.frm") + "\". Is a directory");
    EXPECT_EQ(Outcome([&] { glim::WriteFrameFile(dir.File("missing"), 1, kTwoRows); }),
              "EFCreateError: Cannot create file \"" + dir.File("missing/1.frm") +
                  "\". No such file or directory");
    fs::current_path(dir.Path());
    EXPECT_EQ(Outcome([&] { glim::WriteFrameFile("missing/", 1, kTwoRows); }),
              "EFCreateError: Cannot create file \"" + dir.File("missing/1.frm") +
                  "\". No such file or directory")
        << "a relative folder is named from the current directory";

    // The failures leave no descriptor open, no temporary file, and the folder at 5.frm untouched.
    EXPECT_EQ(framestest::OpenFdCount(), fdsBefore);
    EXPECT_TRUE(fs::is_directory(dir.Path() / "5.frm"));
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"5.frm"});
}

// Permission failures: root writes anything, so these run as an unprivileged
// user in a child process.
struct PermissionCase {
    // ReadOnlyFrame keeps the folder writable (0777) but makes the old frame 0444. The write is
    // still expected to be refused, even though the folder itself would allow new files.
    // ReadOnlyFolder uses 0555 on the folder.
    const char* name;
    mode_t folderMode;
    mode_t oldFrameMode;
};

class WriteWithoutPermission : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(WriteWithoutPermission, RaisesCreateErrorAndKeepsOldFrame)
{
    glimtest::TempDir dir;
    framestest::OpenUpForOthers(dir.Path().string());
    const fs::path folder = dir.Path() / "frames";
    fs::create_directory(folder);
    const std::string old = folder / "1.frm";
    // The temporary ofstream is flushed and closed at the end of this statement, before the chmod
    // calls below.
    std::ofstream(old) << "old frame";
    ::chmod(old.c_str(), GetParam().oldFrameMode);
    ::chmod(folder.c_str(), GetParam().folderMode);

    const std::string result = framestest::RunInChild(
        [&] {
            const int fdsBefore = framestest::OpenFdCount();
            std::string outcome = Outcome([&] { glim::WriteFrameFile(folder.string(), 1, kTwoRows); });
            return outcome + " | fds " + std::to_string(framestest::OpenFdCount() - fdsBefore);
        },
        true);

    // The error names the frame's own path, not that of any temporary file.
    EXPECT_EQ(result, "EFCreateError: Cannot create file \"" + old + "\". Permission denied | fds 0");
    EXPECT_EQ(glimtest::TempDir::Read(old), "old frame");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"1.frm"});
}

INSTANTIATE_TEST_SUITE_P(
    Targets, WriteWithoutPermission,
    ::testing::Values(PermissionCase{"ReadOnlyFrame", 0777, 0444},
                      PermissionCase{"ReadOnlyFolder", 0555, 0666}),
    framestest::CaseName());

// A full disk: writes stop after a few bytes. The old frame stays whole and
// the temporary file goes.
TEST(WriteFrameFile, ShortWriteKeepsOldFrame)
{
    glimtest::TempDir dir;
    const std::string old = dir.Write("1.frm", "old frame");
    // kTwoRows is 8 bytes, so with 4 bytes allowed the write stops partway.
    constexpr long kRoomLeft = 4;
    const std::string result = framestest::RunInChild(
        [&] {
            const int fdsBefore = framestest::OpenFdCount();
            std::string outcome;
            framestest::WithFileSizeLimit(kRoomLeft, [&] {
                outcome = Outcome([&] { glim::WriteFrameFile(dir.Path().string(), 1, kTwoRows); });
            });
            return outcome + " | fds " + std::to_string(framestest::OpenFdCount() - fdsBefore);
        },
        false);

    // With SIGXFSZ ignored, write() fails with EFBIG, which generic_category prints as "File too
    // large".
    EXPECT_EQ(result, "EWriteError: Stream write error (File too large) | fds 0");
    EXPECT_EQ(glimtest::TempDir::Read(old), "old frame");
    // Only the old frame is left. The partly written temporary file is gone.
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"1.frm"});
}

} // namespace
