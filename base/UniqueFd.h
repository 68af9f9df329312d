// Owns one file descriptor and closes it when it goes away, so that no error
// path can leave a file open.
#pragma once

namespace glim {

class UniqueFd {
public:
    UniqueFd() noexcept = default;
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept;
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    bool IsOpen() const noexcept { return fd_ >= 0; }
    int Get() const noexcept { return fd_; }
    // Closes now and returns close()'s errno, or 0 when it succeeded.
    int Close() noexcept;

private:
    int fd_ = -1;
};

} // namespace glim
