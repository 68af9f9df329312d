// A source read through one descriptor: the bytes peeked at are read again
// from a file and from a pipe alike, and a wait for a stream's bytes ends
// when a stop is asked for.
#include "base/Errors.h"
#include "base/SourceInput.h"
#include "base/StopRequest.h"
#include "support/PipeFeed.h"
#include "support/StopLater.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using glimtest::PipeFeed;
using glimtest::StopLater;
using Clock = std::chrono::steady_clock;

constexpr auto kStopAfter = std::chrono::milliseconds(100);

// More than a pipe holds, so the reads meet the writer half-way.
std::string Pattern()
{
    std::string bytes = "BM";
    for (int i = 0; bytes.size() < 200 * 1024; ++i)
        bytes += static_cast<char>(i * 7 % 251);
    return bytes;
}

std::string ReadAll(glim::SourceInput& source)
{
    std::string all;
    char block[4096];
    for (;;) {
        const glim::ReadResult read = source.ReadSome(block, sizeof block);
        EXPECT_EQ(read.error, 0);
        EXPECT_FALSE(read.stopped);
        if (read.atEnd || read.error != 0 || read.stopped)
            return all;
        all.append(block, read.bytes);
    }
}

TEST(SourceInput, PeekedBytesAreReadAgainFromAFileAndAPipe)
{
    const glimtest::TempDir dir;
    const std::string bytes = Pattern();
    const std::string file = dir.Write("source", bytes);
    for (const bool fromPipe : {false, true}) {
        SCOPED_TRACE(fromPipe ? "pipe" : "file");
        PipeFeed feed(bytes, PipeFeed::After::Close);
        glim::SourceInput source = fromPipe ? glim::SourceInput(feed.TakeReadEnd()) : glim::SourceInput::Open(file);
        EXPECT_EQ(source.Seekable(), !fromPipe);
        EXPECT_EQ(source.Size(), fromPipe ? 0U : bytes.size());
        const auto head = source.Peek(2);
        EXPECT_EQ(std::string(head.begin(), head.end()), "BM");
        EXPECT_EQ(ReadAll(source), bytes);
    }
}

TEST(SourceInput, AWaitForAStreamEndsWhenAStopIsAskedFor)
{
    for (const bool peek : {false, true}) {
        SCOPED_TRACE(peek ? "peek" : "read");
        PipeFeed feed("", PipeFeed::After::KeepOpen);
        glim::SourceInput source(feed.TakeReadEnd());
        const Clock::time_point start = Clock::now();
        {
            const StopLater stop(feed, kStopAfter);
            char byte = 0;
            if (peek)
                EXPECT_THROW(source.Peek(1), glim::EStopped);
            else
                EXPECT_TRUE(source.ReadSome(&byte, 1).stopped);
        }
        EXPECT_LT(Clock::now() - start, kStopAfter + glimtest::kStopWithin);
    }
}

} // namespace
