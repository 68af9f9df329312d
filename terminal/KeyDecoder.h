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
    Info,
    Help,
    Quit,  // q, Q, and Ctrl-C when it arrives as a byte
    Other, // any other key, unknown sequences included
};

class KeyDecoder {
public:
    using Clock = std::chrono::steady_clock;
    // How long the start of an escape sequence waits for its rest before it
    // counts as a key of its own.
    static constexpr auto kEscapeWait = std::chrono::milliseconds(100);

    // The keys whose bytes are complete. An escape sequence cut by the end
    // of bytes waits for the next call.
    std::vector<Key> Feed(std::string_view bytes);
    // The same for bytes read at now; a start that has waited kEscapeWait
    // for its rest by then is flushed as a key of its own.
    std::vector<Key> Feed(std::string_view bytes, Clock::time_point now);
    // When what waits will be flushed; none while nothing waits.
    std::optional<Clock::time_point> Deadline() const;

    // True while the start of a sequence waits for the rest.
    bool Pending() const noexcept { return !pending_.empty(); }

    // The rest did not come: what waited was a key of its own (Escape, or
    // Alt with a key), so it becomes Other.
    std::vector<Key> Flush();

private:
    std::string pending_;
    std::optional<Clock::time_point> pendingSince_; // set by the timed Feed
};

} // namespace glim
