// One source of pictures or frames, read through one descriptor from its
// first byte to its last: a file, or a stream that can be read only once
// (standard input, a pipe, a FIFO). Its first bytes can be looked at to
// tell what it holds before it is handed on, and the reader it is handed
// to reads them again; nothing opens it a second time, which would lose a
// pipe's bytes or wait for a FIFO's next writer. A read that waits for a
// stream's next bytes ends when a stop is asked for (StopRequest).
#pragma once

#include "base/UniqueFd.h"
#include "base/WholeFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glim {

class SourceInput {
public:
    // The name that stands for standard input.
    static constexpr std::string_view kStandardInput = "-";
    // How often a wait for a stream's bytes looks whether a stop was asked
    // for: well within the second a stop may take.
    static constexpr int kStopCheckMilliseconds = 100;

    // Opens the named file, or takes standard input for "-". Throws
    // EFOpenError when it cannot be opened or is a folder.
    static SourceInput Open(const std::string& name);
    // A file is read from its start, a stream from where it is.
    explicit SourceInput(UniqueFd file);

    // A regular file: it tells its size and may be read from any offset.
    bool Seekable() const noexcept { return size_.has_value(); }
    // The file's size in bytes; 0 for a stream, which tells none.
    std::uint64_t Size() const noexcept { return size_.value_or(0); }
    // The bytes the file really holds on disk, at most its size: a sparse
    // tail of zeros that claims a large size holds none. 0 for a stream.
    std::uint64_t HeldBytes() const noexcept { return held_; }

    // The first `count` bytes, fewer when the source ends before; the reads
    // give them again. Only before the first read. Throws EReadError, and
    // EStopped when a stop is asked for while it waits.
    std::span<const std::uint8_t> Peek(std::size_t count);
    // Up to `capacity` bytes as soon as any are there: those peeked first.
    // No bytes and atEnd at the end; stopped when a stop was asked for
    // while it waited.
    ReadResult ReadSome(void* buffer, std::size_t capacity);
    // Reads until `capacity` bytes are in, the source ends, a read fails
    // or a stop is asked for.
    ReadResult Read(void* buffer, std::size_t capacity);
    // A file only: moves where the next read starts, as lseek does, and
    // returns the new offset, or -errno.
    std::int64_t Seek(std::int64_t offset, int whence);

private:
    // Waits until the stream has bytes, has ended or failed; false when a
    // stop is asked for first.
    bool WaitForBytes() const;
    // One read of the descriptor, past the bytes peeked.
    ReadResult ReadOnce(void* buffer, std::size_t capacity);
    // Fills the buffer from the descriptor, past the bytes peeked.
    ReadResult ReadFile(void* buffer, std::size_t capacity);
    ReadResult Fill(void* buffer, std::size_t capacity, ReadResult (SourceInput::*step)(void*, std::size_t));

    UniqueFd file_;
    std::optional<std::uint64_t> size_;
    std::uint64_t held_ = 0;
    std::vector<std::uint8_t> peeked_;
    std::size_t replayed_ = 0; // of peeked_, given to reads so far
    bool read_ = false;        // a read has taken bytes
};

} // namespace glim
