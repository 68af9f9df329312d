// The errno mapping and the messages the codes carry.
#include "base/Errors.h"
#include "base/IoErrorCodes.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// One row per errno: the code ErrnoToIoCode must return and the exact text the thrown EInOutError
// must carry; several errno values may share a code and message.
struct ErrnoCase {
    int errnoValue;
    int code;
    const char* message;
};

// The ELOOP and EISDIR rows expect the errno value itself back as the code, with "I/O error " and
// that code as the message.
const ErrnoCase kErrnoCases[] = {
    {ENOENT, 2, "File not found"},
    {ENOTDIR, 3, "Invalid filename"},
    {ENAMETOOLONG, 3, "Invalid filename"},
    {EMFILE, 4, "Too many open files"},
    {ENFILE, 4, "Too many open files"},
    {EACCES, 5, "File access denied"},
    {EPERM, 5, "File access denied"},
    {EROFS, 5, "File access denied"},
    {ELOOP, ELOOP, "I/O error 40"},
    {EISDIR, EISDIR, "I/O error 21"},
    // These equal reserved codes on Linux and must not borrow their messages.
    {EIO, 100, "I/O error 100"},
    {EINTR, 100, "I/O error 100"},
    {ESRCH, 100, "I/O error 100"},
};

class ErrnoMapping : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoMapping, GivesCodeAndMessage)
{
    // The mapping is checked directly and again through the thrown error, so both paths must agree
    // with the row.
    const int code = glim::ErrnoToIoCode(GetParam().errnoValue);
    EXPECT_EQ(code, GetParam().code);
    try {
        glim::ThrowInOutError(GetParam().errnoValue);
        // Reached only if ThrowInOutError returns normally; another exception type escapes the
        // catch and fails the test.
        FAIL() << "no error raised";
    } catch (const glim::EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), GetParam().code);
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

// Each row runs as its own test instance, under a Linux prefix because errno values differ between
// platforms.
INSTANTIATE_TEST_SUITE_P(Linux, ErrnoMapping, ::testing::ValuesIn(kErrnoCases));

} // namespace
