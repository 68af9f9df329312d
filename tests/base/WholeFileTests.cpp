// The one whole-file read: a file's bytes as it held them, a bound checked
// before anything is allocated, and files without a size (pipes) read in
// steps up to the same bound.
#include "base/Errors.h"
#include "base/WholeFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

using glimtest::TempDir;

struct SizedCase {
    const char* name;
    std::size_t bytes;
    std::size_t most;
    bool tooLarge;
};

TEST(WholeFile, AFileIsReadWholeUpToItsBound)
{
    const SizedCase cases[] = {{"empty", 0, 10, false},
                               {"small", 5, 10, false},
                               {"at the bound", 10, 10, false},
                               {"past the bound", 11, 10, true},
                               {"several read steps", 3 * glim::kReadChunk + 7, 4 * glim::kReadChunk, false}};
    const TempDir dir;
    for (const SizedCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes(c.bytes, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>('a' + i % 26);
        const std::string path = dir.Write("file", bytes);
        if (c.tooLarge) {
            try {
                glim::ReadWholeFile(path, c.most);
                ADD_FAILURE() << "a file past the bound was read";
            } catch (const glim::EFOpenError& error) {
                EXPECT_EQ(error.Reason(), "File too large");
            }
            continue;
        }
        EXPECT_EQ(glim::ReadWholeFile(path, c.most), bytes);
    }
}

TEST(WholeFile, AFolderOrAMissingFileCannotBeOpened)
{
    const TempDir dir;
    EXPECT_THROW(glim::ReadWholeFile(dir.Path().string(), 10), glim::EFOpenError);
    EXPECT_THROW(glim::ReadWholeFile(dir.File("missing"), 10), glim::EFOpenError);
}

// A pipe tells no size: it is read in steps, keeps the lead, and stops
// at the bound rather than reading on.
TEST(WholeFile, AStreamIsReadInStepsAfterTheLeadAndStopsAtTheBound)
{
    constexpr std::size_t kLead = 2;
    const std::size_t most = 4 * glim::kReadChunk;
    for (const std::size_t sentBytes : {glim::kReadChunk + 3, most + glim::kReadChunk}) {
        SCOPED_TRACE(sentBytes);
        int ends[2] = {};
        ASSERT_EQ(::pipe(ends), 0);
        const std::string sent(sentBytes, 'x');
        std::thread writer([&] {
            EXPECT_EQ(glim::WriteFully(ends[1], sent.data(), sent.size()), 0);
            ::close(ends[1]);
        });
        const glim::WholeRead read = glim::ReadToEnd(ends[0], 0, kLead, most);
        char rest[256];
        while (::read(ends[0], rest, sizeof rest) > 0) {
        } // lets the writer finish
        ::close(ends[0]);
        writer.join();
        const bool pastBound = sentBytes > most;
        EXPECT_EQ(read.error, 0);
        EXPECT_EQ(read.tooLarge, pastBound);
        EXPECT_EQ(read.bytes.size(), kLead + (pastBound ? most : sentBytes));
    }
}

} // namespace
