/*
 * Reads one descriptor so that its first bytes can be looked at and then given out again. Peek
 * reads ahead through ReadFile into peeked_. ReadSome hands out peeked_ from replayed_ onward,
 * then falls through to ReadOnce, and Read and ReadFile both loop through Fill. A stream is polled
 * before each read so that a stop ends the wait, while a regular file is read directly. Peek is
 * allowed only until the first read or seek.
 */
#include "base/SourceInput.h"

#include "base/Errors.h"
#include "base/StopRequest.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glim {

namespace {

// How error lines name standard input when it cannot be taken.
const char* const kStandardInputText = "standard input";

// A descriptor of our own for standard input, so closing the source
// leaves the process's standard input open.
UniqueFd TakeStandardInput()
{
    // F_DUPFD_CLOEXEC takes the lowest free descriptor and marks it close-on-exec, so a child
    // process does not inherit it.
    const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        throw EFOpenError(kStandardInputText, std::strerror(errno));
    return UniqueFd(fd);
}

} // namespace

SourceInput SourceInput::Open(const std::string& name)
{
    if (name == kStandardInput)
        return SourceInput(TakeStandardInput());
    return SourceInput(OpenFileForReading(name));
}

SourceInput::SourceInput(UniqueFd file) : file_(std::move(file))
{
    struct stat info {};
    // Only a regular file whose offset goes back to 0 counts as seekable. A pipe, or a file lseek
    // refuses, leaves size_ empty and is read as a stream.
    if (::fstat(file_.Get(), &info) == 0 && S_ISREG(info.st_mode) && ::lseek(file_.Get(), 0, SEEK_SET) == 0) {
        size_ = static_cast<std::uint64_t>(info.st_size);
        constexpr std::uint64_t kBlockBytes = 512; // st_blocks' unit
        // A file claiming 10485760 bytes with 8 blocks allocated gives held_ = min(10485760, 4096)
        // = 4096.
        held_ = std::min(*size_, static_cast<std::uint64_t>(info.st_blocks) * kBlockBytes);
    }
}

std::span<const std::uint8_t> SourceInput::Peek(std::size_t count)
{
    if (read_)
        throw EInvalidOperation("a source is peeked at before it is read");
    const std::size_t had = peeked_.size();
    // Only the missing bytes are read. Peek(4) followed by Peek(16) reads 12 more and appends
    // them.
    if (had < count) {
        peeked_.resize(count);
        const ReadResult got = ReadFile(peeked_.data() + had, count - had);
        // Shrinking to what was really read keeps any bytes taken before a stop or error, and
        // leaves the true length when the source is short.
        peeked_.resize(had + got.bytes);
        if (got.stopped)
            throw EStopped();
        if (got.error != 0)
            throw EReadError();
    }
    return {peeked_.data(), std::min(count, peeked_.size())};
}

ReadResult SourceInput::ReadSome(void* buffer, std::size_t capacity)
{
    read_ = true;
    // A read that replays gives only peeked bytes. With 16 peeked and capacity 100 it returns 16,
    // and the next call goes to the descriptor.
    if (replayed_ < peeked_.size()) {
        const std::size_t bytes = std::min(capacity, peeked_.size() - replayed_);
        std::memcpy(buffer, peeked_.data() + replayed_, bytes);
        replayed_ += bytes;
        return ReadResult{.bytes = bytes};
    }
    return ReadOnce(buffer, capacity);
}

ReadResult SourceInput::ReadOnce(void* buffer, std::size_t capacity)
{
    ReadResult result;
    if (capacity == 0)
        return result;
    // A regular file never waits, and a stream waits in poll so that a stop request can end it.
    if (!Seekable() && !WaitForBytes()) {
        result.stopped = true;
        return result;
    }
    for (;;) {
        const ssize_t got = ::read(file_.Get(), buffer, capacity);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            result.error = errno;
        else if (got == 0)
            result.atEnd = true;
        else
            result.bytes = static_cast<std::size_t>(got);
        return result;
    }
}

ReadResult SourceInput::Read(void* buffer, std::size_t capacity)
{
    return Fill(buffer, capacity, &SourceInput::ReadSome);
}

ReadResult SourceInput::ReadFile(void* buffer, std::size_t capacity)
{
    return Fill(buffer, capacity, &SourceInput::ReadOnce);
}

// The step decides whether peeked bytes are replayed (ReadSome) or passed over (ReadOnce, which
// Peek needs in order to append). Bytes add up across steps, but the flags are those of the last
// step.
ReadResult SourceInput::Fill(void* buffer, std::size_t capacity, ReadResult (SourceInput::*step)(void*, std::size_t))
{
    auto* const bytes = static_cast<std::uint8_t*>(buffer);
    ReadResult result;
    while (result.bytes < capacity) {
        const ReadResult some = (this->*step)(bytes + result.bytes, capacity - result.bytes);
        result.bytes += some.bytes;
        result.atEnd = some.atEnd;
        result.error = some.error;
        result.stopped = some.stopped;
        if (some.atEnd || some.error != 0 || some.stopped)
            break;
    }
    return result;
}

// A peek reads ahead of where the reader stands: a move from where it
// stands counts the bytes still to be replayed, and every move drops them.
std::int64_t SourceInput::Seek(std::int64_t offset, int whence)
{
    if (!Seekable())
        return -ESPIPE;
    // With 16 bytes peeked and 4 replayed, the descriptor stands at 16 while the reader stands at
    // 4. SEEK_CUR +10 becomes -2, which lands at 14 = 4 + 10.
    if (whence == SEEK_CUR)
        offset -= static_cast<std::int64_t>(peeked_.size() - replayed_);
    const off_t at = ::lseek(file_.Get(), static_cast<off_t>(offset), whence);
    if (at < 0)
        return -errno;
    read_ = true;
    // After any move the leftover peeked bytes are dropped, and setting read_ makes a later Peek
    // throw.
    replayed_ = peeked_.size();
    return static_cast<std::int64_t>(at);
}

bool SourceInput::WaitForBytes() const
{
    pollfd watch{file_.Get(), POLLIN, 0};
    for (;;) {
        if (StopRequestSignal() != 0)
            return false;
        // A signal that notes a stop interrupts poll with EINTR, and the loop then checks the stop
        // at once rather than after the timeout.
        const int ready = ::poll(&watch, 1, kStopCheckMilliseconds);
        // Bytes, the writer's end or an error: the read tells which.
        if (ready > 0 || (ready < 0 && errno != EINTR))
            return true;
    }
}

} // namespace glim
