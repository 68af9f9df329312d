// Reading UTF-8 one character at a time, strictly: a broken, overlong or
// surrogate sequence is no character, so text from outside cannot pass
// one on as something else.
#pragma once

#include <cstddef>
#include <string_view>

namespace glim {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One character from the start of UTF-8 bytes.
struct Utf8Char {
    char32_t code = kReplacementCharacter; // U+FFFD when not valid
    std::size_t length = 1;                // bytes taken; a broken sequence's first byte alone
    bool valid = false;
};

// The character at the start of bytes, which must not be empty.
Utf8Char DecodeUtf8(std::string_view bytes) noexcept;

} // namespace glim
