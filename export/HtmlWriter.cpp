#include "export/HtmlWriter.h"

#include "display/Cp437.h"
#include "export/JsonText.h"
#include "frames/FrameLines.h"

namespace glim {

namespace {

// The page around the frames. Frames reach the <pre> only through
// textContent, never innerHTML.
constexpr std::string_view kHead =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width\">\n"
    "<title>";
constexpr std::string_view kStyleAndControls =
    "</title>\n"
    "<style>\n"
    "body { margin: 1em; background: #fff; color: #000; font-family: sans-serif; }\n"
    "pre { margin: 0 0 0.5em; font-family: \"DejaVu Sans Mono\", Menlo, Consolas, monospace;\n"
    "      font-size: 12px; line-height: 1; }\n"
    "button, select { font: inherit; }\n"
    "</style>\n</head>\n<body>\n"
    "<pre id=\"screen\"></pre>\n"
    "<div>\n"
    "<button type=\"button\" id=\"play\">Pause</button>\n"
    "<button type=\"button\" id=\"back\" title=\"One frame back\">&#9664;|</button>\n"
    "<button type=\"button\" id=\"forward\" title=\"One frame on\">|&#9654;</button>\n"
    "<label>Speed <select id=\"speed\">"
    "<option value=\"0.25\">0.25&#215;</option><option value=\"0.5\">0.5&#215;</option>"
    "<option value=\"1\" selected>1&#215;</option><option value=\"2\">2&#215;</option>"
    "<option value=\"4\">4&#215;</option></select></label>\n"
    "<span id=\"number\"></span>\n"
    "</div>\n"
    "<script>\n\"use strict\";\nconst frames = [";
constexpr std::string_view kScriptIntervalPart = "];\nconst interval = ";
constexpr std::string_view kScriptTail =
    ";\n"
    "const screen = document.getElementById(\"screen\");\n"
    "const number = document.getElementById(\"number\");\n"
    "const playButton = document.getElementById(\"play\");\n"
    "const speed = document.getElementById(\"speed\");\n"
    "let shown = 0;\n"
    "let timer = null;\n"
    "function show(k) {\n"
    "  shown = (k % frames.length + frames.length) % frames.length;\n"
    "  screen.textContent = frames[shown];\n"
    "  number.textContent = \"Frame \" + (shown + 1) + \" of \" + frames.length;\n"
    "}\n"
    "function schedule() { timer = setTimeout(tick, interval / Number(speed.value)); }\n"
    "function tick() { show(shown + 1); schedule(); }\n"
    "function pause() { clearTimeout(timer); timer = null; playButton.textContent = \"Play\"; }\n"
    "function play() { playButton.textContent = \"Pause\"; schedule(); }\n"
    "playButton.addEventListener(\"click\", () => { if (timer === null) play(); else pause(); });\n"
    "document.getElementById(\"back\").addEventListener(\"click\", () => { pause(); show(shown - 1); });\n"
    "document.getElementById(\"forward\").addEventListener(\"click\", () => { pause(); show(shown + 1); });\n"
    "speed.addEventListener(\"change\", () => { if (timer !== null) { clearTimeout(timer); schedule(); } });\n"
    "show(0);\n"
    "play();\n"
    "</script>\n</body>\n</html>\n";
constexpr char kLineFeed = '\n';

} // namespace

HtmlWriter::HtmlWriter(ByteWriter write, std::string_view title, int intervalMs)
    : write_(std::move(write)), title_(ShownUtf8(title)), intervalMs_(intervalMs)
{
}

void HtmlWriter::AddFrame(std::string_view text, const ColourGrid* /*colours*/)
{
    std::string shown;
    const auto lines = FrameArtLines(text);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        if (row > 0)
            shown += kLineFeed;
        shown += Cp437LineToUtf8(lines[row]);
    }
    if (!frames_.empty())
        frames_ += ',';
    AppendJsonString(frames_, shown);
}

void HtmlWriter::Finish()
{
    // In pieces: the frames are by far the largest part and are not copied.
    write_(std::string(kHead) + HtmlEscaped(title_) + std::string(kStyleAndControls));
    write_(frames_);
    write_(std::string(kScriptIntervalPart) + std::to_string(intervalMs_) + std::string(kScriptTail));
}

std::string HtmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace glim
