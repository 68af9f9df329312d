// The byte rules of frame text: how a frame file's bytes become the frame
// text (every line preceded by CR LF) and how a text is normalised to CR LF
// line breaks before it is written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace glim {

inline constexpr char kCR = '\r';
inline constexpr char kLF = '\n';
// Ctrl-Z, the end-of-file mark of text files: the reading stops at the first one.
inline constexpr char kEndOfText = '\x1a';
inline constexpr std::string_view kLineBreak = "\r\n";

// True when every CR is directly followed by LF and every LF directly
// follows a CR.
bool HasOnlyCrLfBreaks(std::string_view bytes) noexcept;

// A CR LF pair stays, and a lone CR or a lone LF becomes CR LF.
std::string NormaliseLineBreaks(std::string_view text);

// Frame text of a frame file's bytes: an LF or a CR LF ends a line, a lone CR
// is dropped, the first Ctrl-Z ends the reading, and every line is preceded
// by CR LF. A line break at the very end yields no extra empty line.
std::string FrameTextFromBytes(std::string_view fileBytes);

// The frame text ReadFrameFile gives for the file WriteFrameFile writes
// from text (its line breaks normalised).
std::string FrameTextOnceWritten(std::string_view text);

// The same for a buffer that holds kFrameTextLead spare bytes followed by the
// file's bytes; a file with CR LF breaks only becomes its frame text in place,
// without a copy.
inline constexpr std::size_t kFrameTextLead = kLineBreak.size();
std::string FrameTextFromLeadBuffer(std::string buffer);

} // namespace glim
