// Keys as a terminal sends them: one byte for most, an escape sequence for
// arrows, Home and the page keys. Terminals differ in the sequences (xterm in
// normal and application mode, rxvt, the Linux console), so each key is
// known by all its common forms.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glim {

enum class Key {
    Space,
    Left,
    Right,
    ShiftLeft,
    ShiftRight,
    ShiftUp,
    ShiftDown,
    Home,
    PageUp,
    PageDown,
    Plus,  // also '=' and the keypad's plus and equals
    Minus, // also the keypad's minus
    I,     // i or I
    QuestionMark,
    Q,     // q or Q
    CtrlC, // when it arrives as a byte
    Other, // any other key, unknown sequences included
};

class KeyDecoder {
public:
    using Clock = std::chrono::steady_clock;
    // How long the start of an escape sequence waits for its rest before it
    // counts as a key of its own.
    static constexpr auto kEscapeWait = std::chrono::milliseconds(100);

    // The keys whose bytes, read at now, are complete. An escape sequence
    // cut by the end of bytes waits for the next call; a start that has
    // waited kEscapeWait for its rest by then is a key of its own (Escape,
    // or Alt with a key: Other).
    std::vector<Key> Feed(std::string_view bytes, Clock::time_point now);
    // When what waits will be flushed; none while nothing waits.
    std::optional<Clock::time_point> Deadline() const;

private:
    // The keys whose bytes are complete, whatever the time.
    std::vector<Key> Decode(std::string_view bytes);
    bool Pending() const noexcept { return !pending_.empty(); }
    // What waited, as a key of its own.
    std::vector<Key> Flush();

    std::string pending_;
    std::optional<Clock::time_point> pendingSince_; // set by the timed Feed
};

} // namespace glim
