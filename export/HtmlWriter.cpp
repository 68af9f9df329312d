#include "export/HtmlWriter.h"

#include "display/Cp437.h"
#include "export/ColourRuns.h"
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
constexpr std::string_view kScriptColoursPart = "];\nconst colours = [";
constexpr std::string_view kScriptLiteralBlockPart = "];\nconst literalBlock = ";
constexpr std::string_view kScriptColourBytesPart = ";\nconst colourBytes = ";
constexpr std::string_view kScriptIntervalPart = ";\nconst interval = ";
constexpr std::string_view kScriptTail =
    ";\n"
    "const screen = document.getElementById(\"screen\");\n"
    "const number = document.getElementById(\"number\");\n"
    "const playButton = document.getElementById(\"play\");\n"
    "const speed = document.getElementById(\"speed\");\n"
    "let shown = 0;\n"
    "let timer = null;\n"
    // A colour frame: its ink plane, then its paper plane (ColourRuns), one
    // colour a cell; then a span for each run of cells of one ink and paper
    // along a line, its text and colours set as data; line feeds as text.
    "function colourAt(data, at) {\n"
    "  return data.charCodeAt(at) << 16 | data.charCodeAt(at + 1) << 8 | data.charCodeAt(at + 2);\n"
    "}\n"
    "function readPlane(data, at, plane) {\n"
    "  for (let cell = 0; cell < plane.length && at < data.length;) {\n"
    "    const code = data.charCodeAt(at++);\n"
    "    const block = code >= literalBlock;\n"
    "    const end = Math.min(plane.length, cell + (block ? code - literalBlock : code) + 1);\n"
    "    for (; cell < end; cell++) {\n"
    "      plane[cell] = colourAt(data, at);\n"
    "      if (block) at += colourBytes;\n"
    "    }\n"
    "    if (!block) at += colourBytes;\n"
    "  }\n"
    "  return at;\n"
    "}\n"
    "function css(colour) {\n"
    "  return \"rgb(\" + (colour >> 16) + \",\" + (colour >> 8 & 255) + \",\" + (colour & 255) + \")\";\n"
    "}\n"
    "function showColoured(text, data) {\n"
    "  const cellCount = text.length - text.split(\"\\n\").length + 1;\n"
    "  const ink = new Int32Array(cellCount);\n"
    "  const paper = new Int32Array(cellCount);\n"
    "  readPlane(data, readPlane(data, 0, ink), paper);\n"
    "  const shownCells = document.createDocumentFragment();\n"
    "  let cell = 0;\n"
    "  for (let at = 0; at < text.length;) {\n"
    "    if (text[at] === \"\\n\") { shownCells.append(\"\\n\"); at++; continue; }\n"
    "    const first = cell;\n"
    "    const start = at;\n"
    "    for (; at < text.length && text[at] !== \"\\n\" && ink[cell] === ink[first] && paper[cell] === paper[first]; at++)\n"
    "      cell++;\n"
    "    const span = document.createElement(\"span\");\n"
    "    span.textContent = text.slice(start, at);\n"
    "    span.style.color = css(ink[first]);\n"
    "    span.style.backgroundColor = css(paper[first]);\n"
    "    shownCells.append(span);\n"
    "  }\n"
    "  screen.replaceChildren(shownCells);\n"
    "}\n"
    "function show(k) {\n"
    "  shown = (k % frames.length + frames.length) % frames.length;\n"
    "  if (colours[shown] === null) screen.textContent = frames[shown];\n"
    "  else showColoured(frames[shown], atob(colours[shown]));\n"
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
constexpr std::string_view kNoColours = "null";

} // namespace

HtmlWriter::HtmlWriter(ByteWriter write, std::string_view title, int intervalMs)
    : write_(std::move(write)), title_(ShownUtf8(title)), intervalMs_(intervalMs)
{
}

void HtmlWriter::AddFrame(std::string_view text, const ColourGrid* colours)
{
    std::string shown;
    const auto lines = FrameArtLines(text);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        if (row > 0)
            shown += kLineFeed;
        shown += Cp437LineToUtf8(lines[row]);
    }
    if (!frames_.empty()) {
        frames_ += ',';
        colours_ += ',';
    }
    AppendJsonString(frames_, shown);
    if (colours != nullptr)
        AppendJsonString(colours_, Base64(ColourRuns(text, *colours)));
    else
        colours_ += kNoColours;
}

void HtmlWriter::Finish()
{
    // In pieces: the frames are by far the largest part and are not copied.
    write_(std::string(kHead) + HtmlEscaped(title_) + std::string(kStyleAndControls));
    write_(frames_);
    write_(kScriptColoursPart);
    write_(colours_);
    write_(std::string(kScriptLiteralBlockPart) + std::to_string(kLiteralBlock) + std::string(kScriptColourBytesPart) +
           std::to_string(kColourBytes) + std::string(kScriptIntervalPart) + std::to_string(intervalMs_) + std::string(kScriptTail));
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
