#include "terminal/KeyDecoder.h"

#include <charconv>

namespace glim {
namespace {

constexpr char kEscape = '\x1b';
constexpr char kCtrlC = '\x03';
constexpr char kCsi = '[';
constexpr char kSs3 = 'O';
constexpr std::size_t kIntroducerLength = 2; // ESC and '[' or 'O'
// No key sends more; a longer run of parameter bytes is dropped as Other.
constexpr std::size_t kLongestSequence = 32;
// xterm's modifier parameter is 1 plus a bit mask whose lowest bit is Shift.
constexpr int kNoModifier = 1;
constexpr int kShiftBit = 1;
// The number before '~' of the keys sent that way.
constexpr int kHomeConsole = 1;
constexpr int kHomeRxvt = 7;
constexpr int kPageUpNumber = 5;
constexpr int kPageDownNumber = 6;

bool IsParameterOrIntermediate(char c)
{
    return c >= 0x20 && c <= 0x3F;
}

bool IsFinal(char c)
{
    return c >= 0x40 && c <= 0x7E;
}

Key ByteKey(char byte)
{
    switch (byte) {
    case ' ': return Key::Space;
    case '+':
    case '=': return Key::Plus;
    case '-': return Key::Minus;
    case 'i':
    case 'I': return Key::I;
    case '?': return Key::QuestionMark;
    case 'q':
    case 'Q': return Key::Q;
    case kCtrlC: return Key::CtrlC;
    default: return Key::Other;
    }
}

int Number(std::string_view text, int otherwise)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : otherwise;
}

// "1;2" (CSI) or "2" (SS3, as some terminals send Shift + arrow): the
// modifier is the number after the semicolon, or SS3's only number.
bool Shifted(char kind, std::string_view params)
{
    const std::size_t semicolon = params.find(';');
    std::string_view modifier;
    if (semicolon != std::string_view::npos)
        modifier = params.substr(semicolon + 1);
    else if (kind == kSs3)
        modifier = params;
    const int value = Number(modifier, kNoModifier);
    return value > kNoModifier && ((value - kNoModifier) & kShiftBit) != 0;
}

Key TildeKey(std::string_view params)
{
    switch (Number(params.substr(0, params.find(';')), 0)) {
    case kHomeConsole:
    case kHomeRxvt: return Key::Home;
    case kPageUpNumber: return Key::PageUp;
    case kPageDownNumber: return Key::PageDown;
    default: return Key::Other;
    }
}

Key SequenceKey(char kind, std::string_view params, char final)
{
    const bool shift = Shifted(kind, params);
    switch (final) {
    case 'A': return shift ? Key::ShiftUp : Key::Other;
    case 'B': return shift ? Key::ShiftDown : Key::Other;
    case 'C': return shift ? Key::ShiftRight : Key::Right;
    case 'D': return shift ? Key::ShiftLeft : Key::Left;
    case 'H': return Key::Home;
    default: break;
    }
    if (kind == kCsi) {
        switch (final) {
        case '~': return TildeKey(params);
        // rxvt's Shift + arrows
        case 'a': return params.empty() ? Key::ShiftUp : Key::Other;
        case 'b': return params.empty() ? Key::ShiftDown : Key::Other;
        case 'c': return params.empty() ? Key::ShiftRight : Key::Other;
        case 'd': return params.empty() ? Key::ShiftLeft : Key::Other;
        default: return Key::Other;
        }
    }
    // The keypad in application mode: plus, equals, minus.
    switch (final) {
    case 'k':
    case 'X': return Key::Plus;
    case 'm': return Key::Minus;
    default: return Key::Other;
    }
}

// The length of the sequence that starts text (with ESC), or 0 while its end
// has not arrived.
std::size_t SequenceLength(std::string_view text)
{
    if (text.size() < kIntroducerLength)
        return 0;
    if (text[1] == kEscape)
        return 1; // a lone Escape, then a new sequence
    if (text[1] != kCsi && text[1] != kSs3)
        return kIntroducerLength; // Alt with a key
    std::size_t i = kIntroducerLength;
    while (i < text.size() && i < kLongestSequence && IsParameterOrIntermediate(text[i]))
        ++i;
    if (i == kLongestSequence)
        return i;
    if (i == text.size())
        return 0;
    // A byte that cannot end a sequence ends it before itself.
    return IsFinal(text[i]) ? i + 1 : i;
}

Key SequenceKeyOf(std::string_view sequence)
{
    if (sequence.size() <= kIntroducerLength || !IsFinal(sequence.back()))
        return Key::Other;
    const std::string_view params = sequence.substr(kIntroducerLength, sequence.size() - kIntroducerLength - 1);
    return SequenceKey(sequence[1], params, sequence.back());
}

} // namespace

std::vector<Key> KeyDecoder::Decode(std::string_view bytes)
{
    pending_.append(bytes);
    std::vector<Key> keys;
    std::string_view rest = pending_;
    while (!rest.empty()) {
        if (rest.front() != kEscape) {
            keys.push_back(ByteKey(rest.front()));
            rest.remove_prefix(1);
            continue;
        }
        const std::size_t length = SequenceLength(rest);
        if (length == 0)
            break;
        keys.push_back(SequenceKeyOf(rest.substr(0, length)));
        rest.remove_prefix(length);
    }
    pending_.erase(0, pending_.size() - rest.size());
    return keys;
}

std::vector<Key> KeyDecoder::Feed(std::string_view bytes, Clock::time_point now)
{
    std::vector<Key> keys = Decode(bytes);
    if (!Pending()) {
        pendingSince_.reset();
    } else if (!pendingSince_) {
        pendingSince_ = now;
    } else if (now - *pendingSince_ >= kEscapeWait) {
        for (const Key key : Flush())
            keys.push_back(key);
    }
    return keys;
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::Deadline() const
{
    if (!pendingSince_)
        return std::nullopt;
    return *pendingSince_ + kEscapeWait;
}

std::vector<Key> KeyDecoder::Flush()
{
    pendingSince_.reset();
    if (pending_.empty())
        return {};
    pending_.clear();
    return {Key::Other};
}

} // namespace glim
