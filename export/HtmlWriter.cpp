/*
 * Builds one HTML page that plays the exported frames. AddFrame decodes each frame's art lines
 * from code page 437 and appends them, as a JSON string, to frames_; it appends the frame's base64
 * colour runs, or null, to colours_ at the same index. Finish then writes the page through write_
 * in five pieces, splicing the title, both arrays and the numbers the script needs between fixed
 * text. Calls must come as any number of AddFrame, then one Finish; nothing is written before
 * Finish.
 */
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
// Closes the title, holds the style, stage and controls, and opens the frames array. The <pre>
// comes after the absolutely placed canvas and is relatively positioned, so it stacks above it;
// the coloured class makes its text transparent so the canvas shows through. The play button
// starts as Pause because the script calls play() on load.
constexpr std::string_view kStyleAndControls =
    "</title>\n"
    "<style>\n"
    "body { margin: 1em; background: #fff; color: #000; font-family: sans-serif; }\n"
    "#stage { position: relative; }\n"
    "#picture { position: absolute; left: 0; top: 0; }\n"
    "pre { position: relative; margin: 0 0 0.5em; font-family: \"DejaVu Sans Mono\", Menlo, Consolas, monospace;\n"
    "      font-size: 12px; line-height: 1; }\n"
    "pre.coloured { color: transparent; }\n"
    "button, select { font: inherit; }\n"
    "</style>\n</head>\n<body>\n"
    "<div id=\"stage\"><canvas id=\"picture\" hidden aria-hidden=\"true\"></canvas><pre id=\"screen\"></pre></div>\n"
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
// Closes the frames array and opens the colours array; the script reads both by the same index, so
// each needs one element per frame.
constexpr std::string_view kScriptColoursPart = "];\nconst colours = [";
// literalBlock splits run codes in the script's readPlane: a code below it gives code + 1 cells
// sharing the one colour that follows, and a code at or above it gives code − literalBlock + 1
// cells, each followed by its own colour.
constexpr std::string_view kScriptLiteralBlockPart = "];\nconst literalBlock = ";
// colourBytes is the step past each colour in the decoded data; colourAt reads that colour's first
// three bytes as red, green and blue.
constexpr std::string_view kScriptColourBytesPart = ";\nconst colourBytes = ";
// interval is the milliseconds between frames at 1×; schedule divides it by the chosen speed, so
// 100 at 2× waits 50 ms. show takes the index modulo the frame count, so playback loops and
// stepping back from the first frame reaches the last. Cached masks are keyed by glyph code, width
// and height in base 4096, and the cache is cleared when devicePixelRatio changes, because masks
// are drawn at device-pixel sizes.
constexpr std::string_view kScriptIntervalPart = ";\nconst interval = ";
// A colour frame keeps its text in the <pre>, invisible but there to select
// and read aloud, and giving the box; the canvas under it shows the cells.
// Each glyph is drawn once with fillText into an alpha mask at a cell's
// pixel size; a frame is then filled pixel by pixel from the masks, ink over
// paper by the mask's alpha, and put on the canvas at once: an element a
// cell cost 100 ms and more a frame to lay out. Cell edges fall on whole
// device pixels and a mask is drawn stretched to its cell's width and
// height, so a full block fills its cell without seams.
constexpr std::string_view kScriptTail = R"js(;
const screen = document.getElementById("screen");
const picture = document.getElementById("picture");
const number = document.getElementById("number");
const playButton = document.getElementById("play");
const speed = document.getElementById("speed");
const opaque = 255;
const sizeKeys = 4096; // above any cell side in device pixels
const littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
const glyphCanvas = document.createElement("canvas");
const cell = measureCell();
const masks = new Map();
let masksRatio = 0;
let image = null;
let shown = 0;
let timer = null;
// The <pre>'s font: the advance of a glyph, the line's height, and where
// the baseline sits in it (the font's ascent and descent centred in the line).
function measureCell() {
  const style = getComputedStyle(screen);
  const font = style.fontSize + " " + style.fontFamily;
  const measure = glyphCanvas.getContext("2d", {willReadFrequently: true});
  measure.font = font;
  const metrics = measure.measureText("M");
  const height = parseFloat(style.lineHeight);
  const ascent = metrics.fontBoundingBoxAscent;
  const descent = metrics.fontBoundingBoxDescent;
  return {font: font, width: metrics.width, height: height, baseline: (height - ascent - descent) / 2 + ascent};
}
// Where each of count cells of size step starts on whole pixels, and the end.
function edges(count, step) {
  const at = new Int32Array(count + 1);
  for (let k = 0; k <= count; k++) at[k] = Math.round(k * step);
  return at;
}
// A glyph's coverage at a cell's size in device pixels, one byte a pixel;
// null for a glyph that covers nothing.
function drawMask(glyph, width, height) {
  glyphCanvas.width = width;
  glyphCanvas.height = height;
  const context = glyphCanvas.getContext("2d", {willReadFrequently: true});
  context.setTransform(width / cell.width, 0, 0, height / cell.height, 0, 0);
  context.font = cell.font;
  context.fillText(glyph, 0, cell.baseline);
  const rgba = context.getImageData(0, 0, width, height).data;
  const mask = new Uint8Array(width * height);
  let covers = false;
  for (let k = 0; k < mask.length; k++) {
    mask[k] = rgba[4 * k + 3];
    covers = covers || mask[k] !== 0;
  }
  return covers ? mask : null;
}
// Keyed by a number, not by a string built for each cell of each frame.
function maskOf(glyph, width, height) {
  const key = (glyph.charCodeAt(0) * sizeKeys + width) * sizeKeys + height;
  let mask = masks.get(key);
  if (mask === undefined) {
    mask = drawMask(glyph, width, height);
    masks.set(key, mask);
  }
  return mask;
}
// Red, green and blue as the canvas's four bytes of a pixel read as one
// signed number (kept within 32 bits, so the engine never boxes it).
function pixelOf(red, green, blue) {
  return littleEndian ? opaque << 24 | blue << 16 | green << 8 | red : red << 24 | green << 16 | blue << 8 | opaque;
}
function fillPaper(pixels, stride, left, top, width, height, paperPixel) {
  for (let y = 0, row = top * stride + left; y < height; y++, row += stride)
    for (let x = 0; x < width; x++) pixels[row + x] = paperPixel;
}
function fillCell(pixels, stride, left, top, width, height, mask, ink, paper) {
  const inkRed = ink >> 16 & 255, inkGreen = ink >> 8 & 255, inkBlue = ink & 255;
  const paperRed = paper >> 16 & 255, paperGreen = paper >> 8 & 255, paperBlue = paper & 255;
  const paperPixel = pixelOf(paperRed, paperGreen, paperBlue);
  if (mask === null) { fillPaper(pixels, stride, left, top, width, height, paperPixel); return; }
  const inkPixel = pixelOf(inkRed, inkGreen, inkBlue);
  let row = top * stride + left;
  for (let y = 0, m = 0; y < height; y++, row += stride) {
    for (let x = 0; x < width; x++, m++) {
      const alpha = mask[m];
      if (alpha === 0) { pixels[row + x] = paperPixel; continue; }
      if (alpha === opaque) { pixels[row + x] = inkPixel; continue; }
      const rest = opaque - alpha;
      pixels[row + x] = pixelOf((inkRed * alpha + paperRed * rest) / opaque | 0, (inkGreen * alpha + paperGreen * rest) / opaque | 0,
                                (inkBlue * alpha + paperBlue * rest) / opaque | 0);
    }
  }
}
// A colour frame: its ink plane, then its paper plane (ColourRuns), one
// colour a cell.
function colourAt(data, at) {
  return data.charCodeAt(at) << 16 | data.charCodeAt(at + 1) << 8 | data.charCodeAt(at + 2);
}
function readPlane(data, at, plane) {
  for (let cell = 0; cell < plane.length && at < data.length;) {
    const code = data.charCodeAt(at++);
    const block = code >= literalBlock;
    const end = Math.min(plane.length, cell + (block ? code - literalBlock : code) + 1);
    for (; cell < end; cell++) {
      plane[cell] = colourAt(data, at);
      if (block) at += colourBytes;
    }
    if (!block) at += colourBytes;
  }
  return at;
}
// The canvas at the frame's size in device pixels, shown at its size in
// the page's pixels, the <pre>'s for the same text; returns its pixels.
function sizePicture(columns, rows, xs, ys) {
  if (picture.width !== xs[columns] || picture.height !== ys[rows] || image === null) {
    picture.width = xs[columns];
    picture.height = ys[rows];
    image = picture.getContext("2d").createImageData(Math.max(1, xs[columns]), Math.max(1, ys[rows]));
  }
  picture.style.width = columns * cell.width + "px";
  picture.style.height = rows * cell.height + "px";
  const pixels = new Int32Array(image.data.buffer);
  pixels.fill(0);
  return pixels;
}
function showColoured(text, data) {
  const lines = text.split("\n");
  const columns = lines.reduce((widest, line) => Math.max(widest, line.length), 0);
  const cellCount = text.length - lines.length + 1;
  const ink = new Int32Array(cellCount);
  const paper = new Int32Array(cellCount);
  readPlane(data, readPlane(data, 0, ink), paper);
  const ratio = window.devicePixelRatio;
  if (ratio !== masksRatio) { masks.clear(); masksRatio = ratio; }
  const xs = edges(columns, cell.width * ratio);
  const ys = edges(lines.length, cell.height * ratio);
  const pixels = sizePicture(columns, lines.length, xs, ys);
  let at = 0;
  for (let row = 0; row < lines.length; row++) {
    const height = ys[row + 1] - ys[row];
    for (let column = 0; column < lines[row].length; column++, at++) {
      const width = xs[column + 1] - xs[column];
      fillCell(pixels, xs[columns], xs[column], ys[row], width, height, maskOf(lines[row][column], width, height), ink[at], paper[at]);
    }
  }
  picture.getContext("2d").putImageData(image, 0, 0);
  screen.textContent = text;
  screen.classList.add("coloured");
  picture.hidden = false;
}
function show(k) {
  shown = (k % frames.length + frames.length) % frames.length;
  if (colours[shown] === null) {
    screen.textContent = frames[shown];
    screen.classList.remove("coloured");
    picture.hidden = true;
  } else {
    showColoured(frames[shown], atob(colours[shown]));
  }
  number.textContent = "Frame " + (shown + 1) + " of " + frames.length;
}
function schedule() { timer = setTimeout(tick, interval / Number(speed.value)); }
function tick() { show(shown + 1); schedule(); }
function pause() { clearTimeout(timer); timer = null; playButton.textContent = "Play"; }
function play() { playButton.textContent = "Pause"; schedule(); }
playButton.addEventListener("click", () => { if (timer === null) play(); else pause(); });
document.getElementById("back").addEventListener("click", () => { pause(); show(shown - 1); });
document.getElementById("forward").addEventListener("click", () => { pause(); show(shown + 1); });
speed.addEventListener("change", () => { if (timer !== null) { clearTimeout(timer); schedule(); } });
show(0);
play();
</script>
</body>
</html>
)js";
// Joins art lines with no trailing feed. The script splits on it to find the rows and counts cells
// as characters less line feeds, so a colour plane has one entry per character.
constexpr char kLineFeed = '\n';
// A JSON null in a frame's colours slot makes the script show that frame as plain text and hide
// the canvas.
constexpr std::string_view kNoColours = "null";

} // namespace

// The title is made showable UTF-8 here, with bad bytes and control characters replaced by U+FFFD;
// it is HTML-escaped only when Finish writes it.
HtmlWriter::HtmlWriter(ByteWriter write, std::string_view title, int intervalMs)
    : write_(std::move(write)), title_(ShownUtf8(title)), intervalMs_(intervalMs)
{
}

void HtmlWriter::AddFrame(std::string_view text, const ColourGrid* colours)
{
    std::string shown;
    // Only the art lines go into the page, each decoded from code page 437, so the shown text
    // holds no bytes of other encodings.
    const auto lines = FrameArtLines(text);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        if (row > 0)
            shown += kLineFeed;
        shown += Cp437LineToUtf8(lines[row]);
    }
    // After the first frame frames_ is never empty, since even an empty frame adds its quotes.
    // This test therefore adds commas to both arrays together and keeps them aligned.
    if (!frames_.empty()) {
        frames_ += ',';
        colours_ += ',';
    }
    AppendJsonString(frames_, shown);
    // The colours run over the frame's text as read, not over the decoded lines. Base64 keeps the
    // binary runs a plain JSON string, which the script's atob turns back into one character a
    // byte.
    if (colours != nullptr)
        AppendJsonString(colours_, Base64(ColourRuns(text, *colours)));
    else
        colours_ += kNoColours;
}

// Writes the page once, after the last frame. write_ may throw, and a throw leaves the output with
// only the pieces written before it.
void HtmlWriter::Finish()
{
    // In pieces: the frames are by far the largest part and are not copied.
    write_(std::string(kHead) + HtmlEscaped(title_) + std::string(kStyleAndControls));
    write_(frames_);
    write_(kScriptColoursPart);
    write_(colours_);
    // Splices the numbers the script reads between fixed text, with the interval in milliseconds
    // as given to the constructor.
    write_(std::string(kScriptLiteralBlockPart) + std::to_string(kLiteralBlock) + std::string(kScriptColourBytesPart) +
           std::to_string(kColourBytes) + std::string(kScriptIntervalPart) + std::to_string(intervalMs_) + std::string(kScriptTail));
}

// Escapes in one pass, reserving the input's size as a lower bound; a<b"c becomes a&lt;b&quot;c.
// All other bytes pass through unchanged, so UTF-8 stays intact.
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
