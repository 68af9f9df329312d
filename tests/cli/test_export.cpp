// glimtrace-cli export, run as a separate program, its files checked by the
// tools that play them: asciinema for the recording, headless Chromium for
// the web page, ffprobe and ffmpeg for the GIF and the videos.
#include "display/Cp437Face.h"
#include "display/FrameRaster.h"
#include "frames/ColourFile.h"
#include "frames/FrameFile.h"
#include "frames/FrameLines.h"
#include "support/FfmpegFiles.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

using glimtest::ErrorOutput;
using glimtest::ProcessOptions;
using glimtest::ProcessResult;
using glimtest::TempDir;
using Frames = std::map<std::string, std::string>;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;
constexpr int kBytesPerRgbPixel = 3;

ProcessResult Export(const std::vector<std::string>& args, const ProcessOptions& options = {})
{
    std::vector<std::string> argv{GLIM_CLI_PATH, "export"};
    argv.insert(argv.end(), args.begin(), args.end());
    return glimtest::RunProcess(argv, options);
}

// The frames in the folder "seq" of dir; returns its path.
std::string Sequence(const TempDir& dir, const Frames& frames)
{
    std::filesystem::create_directory(dir.Path() / "seq");
    for (const auto& [name, bytes] : frames)
        dir.Write("seq/" + name, bytes);
    return dir.File("seq");
}

// Every name in the folder, hidden ones included, sorted.
std::vector<std::string> Entries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// --- asciicast --------------------------------------------------------------

// A frame that would clear the screen and retitle the terminal if its bytes
// reached it as they are.
const std::string kHostileTerminalFrame = "\x1b[2J\x1b]0;pwned\x07 hi";

TEST(ExportCast, AsciinemaPlaysItAndNoFrameByteReachesTheTerminalAsControl)
{
    const TempDir dir;
    const std::string seq = Sequence(dir, {{"1.frm", kHostileTerminalFrame}, {"2.frm", "\xB0\xB1\xB2"}});
    const ProcessResult r = Export({"--interval", "100", seq, dir.File("out.cast")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    const std::string cast = TempDir::Read(dir.File("out.cast"));
    EXPECT_EQ(cast.substr(0, cast.find('\n')),
              R"({"version": 2, "width": 17, "height": 1, "title": "seq", "theme": {"fg": "#000000", "bg": "#ffffff", )"
              R"("palette": "#000000:#aa0000:#00aa00:#aa5500:#0000aa:#aa00aa:#00aaaa:#aaaaaa:#555555:#ff5555:#55ff55:)"
              R"(#ffff55:#5555ff:#ff55ff:#55ffff:#ffffff"}})");
    EXPECT_NE(cast.find("\n[0.100, \"o\", "), std::string::npos) << cast;

    // asciinema cat opens the terminal, so it runs under script.
    const ProcessResult cat =
        glimtest::RunProcess({GLIM_SCRIPT_PATH, "-q", "-e", "-c", std::string("'") + GLIM_ASCIINEMA_PATH + "' cat '" + dir.File("out.cast") + "'",
                              "/dev/null"});
    ASSERT_EQ(cat.status, 0) << cat.err << cat.out;
    // U+2190 (ESC's picture), U+2022 (BEL's), and the shades of 176-178.
    EXPECT_NE(cat.out.find("\xE2\x86\x90[2J\xE2\x86\x90]0;pwned\xE2\x80\xA2 hi"), std::string::npos) << cat.out;
    EXPECT_NE(cat.out.find("\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93"), std::string::npos) << cat.out;
    EXPECT_EQ(cat.out.find("\x1b]"), std::string::npos) << "an OSC sequence reached the terminal";
    EXPECT_EQ(cat.out.find("\x1b[2J"), std::string::npos) << "the frame's clear reached the terminal";
    EXPECT_EQ(cat.out.find('\x07'), std::string::npos);
    // Black ink on white paper before the art, the terminal's own colours
    // back at the end.
    EXPECT_LT(cat.out.find("\x1b[0;38;5;16;48;5;231m"), cat.out.find(" hi")) << cat.out;
    EXPECT_NE(cat.out.rfind("\x1b[0m"), std::string::npos);
    EXPECT_GT(cat.out.rfind("\x1b[0m"), cat.out.find("\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93")) << cat.out;
}

// --- web page ---------------------------------------------------------------

// Scripts that would retitle the page or add an element if they ran.
const std::string kScriptFrame =
    "</script><script>document.title='pwned';document.body.appendChild(document.createElement('b')).id='ran'"
    "</script>";
const std::string kImageFrame = "<img src=x onerror=\"document.title='pwned'\">";

// The page's DOM after budget milliseconds of virtual time in Chromium.
std::string PageAfter(const TempDir& dir, const std::string& page, int budget)
{
    const std::string profile = dir.File("chromium-" + std::to_string(budget));
    ProcessOptions options;
    options.environment = {"HOME=" + dir.Path().string()};
    const ProcessResult r = glimtest::RunProcess(
        {GLIM_CHROMIUM_PATH, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
         "--user-data-dir=" + profile, "--virtual-time-budget=" + std::to_string(budget), "--dump-dom",
         "file://" + page},
        options);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

std::string Between(const std::string& text, const std::string& from, const std::string& to)
{
    const std::size_t start = text.find(from);
    if (start == std::string::npos)
        return "(no " + from + ")";
    const std::size_t end = text.find(to, start + from.size());
    return text.substr(start + from.size(), end - start - from.size());
}

TEST(ExportHtml, ChromiumShowsFrameKAfterItsTimeAndHostileFramesAsText)
{
    const TempDir dir;
    const std::string seq = Sequence(dir, {{"1.frm", "first"},
                                           {"2.frm", kScriptFrame},
                                           {"3.frm", kImageFrame},
                                           {"4.frm", "\xB0 & last"}});
    const ProcessResult r = Export({"--interval", "1000", seq, dir.File("page.html")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string page = TempDir::Read(dir.File("page.html"));
    EXPECT_EQ(page.find("http"), std::string::npos) << "no outside resources";

    // Frame k shows from (k - 1) s on; looked at 0.1 s in. On a busy machine
    // Chromium was seen to show the frame after the one a short budget
    // gives (200 ms frames were one ahead); a long interval leaves room.
    // Each from its first line of art, without the reader's empty line.
    const std::vector<std::string> shown = {"first", "&lt;/script&gt;&lt;script&gt;document.title='pwned';",
                                            "&lt;img src=x onerror=\"document.title='pwned'\"&gt;",
                                            "\xE2\x96\x91 &amp; last"};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        const std::string dom = PageAfter(dir, dir.File("page.html"), (k - 1) * 1000 + 100);
        EXPECT_EQ(Between(dom, "<span id=\"number\">", "</span>"), "Frame " + std::to_string(k) + " of 4");
        EXPECT_EQ(Between(dom, "<pre id=\"screen\">", "</pre>").find(shown[k - 1]), 0U) << dom;
        EXPECT_EQ(Between(dom, "<title>", "</title>"), "seq") << "a frame's script ran";
        EXPECT_EQ(dom.find("id=\"ran\""), std::string::npos) << "a frame's script ran";
        EXPECT_EQ(dom.find("<img"), std::string::npos) << "a frame became markup";
    }
}

// The DOM of dir's page.html with a driver script added at the end of its
// body, after budget milliseconds of virtual time.
std::string DrivenPageAfter(const TempDir& dir, const char* driver, int budget)
{
    std::string page = TempDir::Read(dir.File("page.html"));
    const std::size_t end = page.rfind("</body>");
    EXPECT_NE(end, std::string::npos);
    page.insert(std::min(end, page.size()), driver);
    dir.Write("driven.html", page);
    return PageAfter(dir, dir.File("driven.html"), budget);
}

// The page's controls, driven by a script added to a copy of the page. It
// waits for the page's own changes, not for fixed times, so a slow machine
// cannot move a tick to the other side of a press: once frame 2 shows, pause,
// one frame on, three back (round to the last), then after a second still
// paused; at four times the speed, two frames on sooner than the normal speed
// can show them (400 ms; a timer never fires early).
const char* const kControlDriver = R"(<script>
{
const log = [];
const number = document.getElementById("number");
const shownNumber = () => number.textContent;
const press = (id) => document.getElementById(id).click();
const afterChanges = (count, then) => {
  let seen = 0;
  const watch = new MutationObserver((records) => {
    seen += records.length;
    if (seen >= count) { watch.disconnect(); then(); }
  });
  watch.observe(number, {childList: true, characterData: true, subtree: true});
};
afterChanges(1, () => {
  press("play");
  log.push(shownNumber() + " " + document.getElementById("play").textContent);
  press("forward");
  log.push(shownNumber());
  press("back"); press("back"); press("back");
  log.push(shownNumber());
  setTimeout(() => {
    log.push(shownNumber());
    const speed = document.getElementById("speed");
    speed.value = "4";
    speed.dispatchEvent(new Event("change"));
    const started = performance.now();
    press("play");
    afterChanges(2, () => {
      const took = performance.now() - started;
      log.push(shownNumber() + (took < 400 ? " faster" : " took " + took + " ms"));
      document.body.dataset.log = log.join("; ");
    });
  }, 1000);
});
}
</script>
)";

TEST(ExportHtml, PausesStepsAndPlaysFasterFromItsControls)
{
    const TempDir dir;
    const std::string seq = Sequence(dir, {{"1.frm", "1"}, {"2.frm", "2"}, {"3.frm", "3"}, {"4.frm", "4"}});
    const ProcessResult r = Export({"--interval", "200", seq, dir.File("page.html")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string dom = DrivenPageAfter(dir, kControlDriver, 2000);
    EXPECT_EQ(Between(dom, "data-log=\"", "\""),
              "Frame 2 of 4 Play; Frame 3 of 4; Frame 4 of 4; Frame 4 of 4; Frame 2 of 4 faster");
}

// What Chromium shows of the first frame as the page opens, then of the
// next one: for a frame on the canvas the pixel at the centre of each cell
// (red, green, blue, alpha), the <pre>'s text colour, and whether the canvas
// takes the box of the frame's text; for a frame without colours its text
// and colour; last, whether the controls below stayed where they were.
const char* const kColourDriver = R"(<script>
{
const screen = document.getElementById("screen");
const picture = document.getElementById("picture");
const number = document.getElementById("number");
const near = (a, b) => Math.abs(a - b) < 0.5;
const box = (rect) => rect.width + " x " + rect.height + " at " + rect.left + ", " + rect.top;
const pixelAt = (row, column, rows, columns) => {
  const x = Math.floor((column + 0.5) * picture.width / columns);
  const y = Math.floor((row + 0.5) * picture.height / rows);
  return Array.from(picture.getContext("2d").getImageData(x, y, 1, 1).data).join(" ");
};
const looks = () => {
  if (picture.hidden) return "text " + JSON.stringify(screen.textContent) + " " + getComputedStyle(screen).color;
  const range = document.createRange();
  range.selectNodeContents(screen);
  const shown = picture.getBoundingClientRect();
  const pre = screen.getBoundingClientRect();
  const text = range.getBoundingClientRect();
  const fits = near(shown.left, pre.left) && near(shown.top, pre.top) && near(shown.height, pre.height) && near(shown.width, text.width);
  const cells = [pixelAt(0, 0, 2, 2), pixelAt(0, 1, 2, 2), pixelAt(1, 0, 2, 2), pixelAt(1, 1, 2, 2)];
  return "cells " + cells.join(", ") + "; text " + getComputedStyle(screen).color + "; " +
         (fits ? "the text's box" : "canvas " + box(shown) + ", pre " + box(pre) + ", text " + box(text));
};
const log = [looks()];
const controls = number.getBoundingClientRect().top;
document.getElementById("forward").click();
log.push(looks());
log.push(number.getBoundingClientRect().top === controls ? "controls stay" : "controls moved");
document.body.dataset.log = log.join("; ");
}
</script>
)";

// A full block's centre shows its ink, a blank's its paper; the frame takes
// the same box as its text would, and the frame after it without colours is
// text as ever.
TEST(ExportHtml, ChromiumDrawsAColourFramesCellsInTheirColoursAndOthersAsText)
{
    const TempDir dir;
    const std::string art = "\xDB \r\n \xDB";
    const std::string seq = Sequence(dir, {{"1.frm", art}, {"2.frm", "ef\r\ngh"}});
    const glim::ColourGrid colours{2, 2, {{0x102030, 0xF0E0D0}, {0xFF0000, 0x00FF00}, {0x0000FF, 0x3C2F73}, {0xFF8800, 0x000000}}};
    glim::ColourFile::Write(seq, 1, art, colours);
    const ProcessResult r = Export({"--interval", "1000", seq, dir.File("page.html")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string dom = DrivenPageAfter(dir, kColourDriver, 500);
    EXPECT_EQ(Between(dom, "data-log=\"", "\""),
              "cells 16 32 48 255, 0 255 0 255, 60 47 115 255, 255 136 0 255; text rgba(0, 0, 0, 0); the text's box; "
              "text &quot;ef\\ngh&quot; rgb(0, 0, 0); controls stay")
        << dom;
}

// --- pictures ---------------------------------------------------------------

struct Probe {
    std::string codec;
    std::string pixels;
    int width = 0;
    int height = 0;
    int frames = 0;
    double seconds = 0;
};

Probe ProbeVideo(const std::string& file)
{
    const ProcessResult r = glimtest::RunProcess(
        {GLIM_FFPROBE_PATH, "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
         "stream=codec_name,pix_fmt,width,height,nb_read_frames:format=duration", "-of",
         "default=noprint_wrappers=1", file});
    EXPECT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::string> values;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (const std::size_t eq = line.find('='); eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    Probe probe{values["codec_name"], values["pix_fmt"]};
    probe.width = std::stoi(values["width"]);
    probe.height = std::stoi(values["height"]);
    probe.frames = std::stoi(values["nb_read_frames"]);
    probe.seconds = std::stod(values["duration"]);
    return probe;
}

struct VideoCase {
    const char* name;
    const char* file;
    const char* codec;
    const char* pixels;
    const char* interval;
    double seconds; // of the five frames
    std::vector<std::string> drawing; // --zoom, --face
    int width;
    int height;
};

void PrintTo(const VideoCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExportVideo : public testing::TestWithParam<VideoCase> {};

TEST_P(ExportVideo, FfprobeCountsEveryFrameAtTheInterval)
{
    const TempDir dir;
    // Five frame files are counted, but there is no 2.frm: its slot still counts.
    const std::string seq = Sequence(dir, {{"1.frm", "ab"}, {"3.frm", "\xDB\xDB\xDB"}, {"4.frm", "x\r\ny"},
                                           {"5.frm", "z"}, {"intro.frm", "not a frame"}});
    std::vector<std::string> args = GetParam().drawing;
    args.insert(args.end(), {"--interval", GetParam().interval, seq, dir.File(GetParam().file)});
    const ProcessResult r = Export(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const Probe probe = ProbeVideo(dir.File(GetParam().file));
    EXPECT_EQ(probe.codec, GetParam().codec);
    EXPECT_EQ(probe.pixels, GetParam().pixels);
    EXPECT_EQ(probe.width, GetParam().width);
    EXPECT_EQ(probe.height, GetParam().height);
    EXPECT_EQ(probe.frames, 5);
    EXPECT_NEAR(probe.seconds, GetParam().seconds, 0.0011);
}

INSTANTIATE_TEST_SUITE_P(
    Export, ExportVideo,
    // 3 columns and 2 lines of art (no row for the empty line the reader
    // puts first): of 5 x 8 pixels by default, 8 x 8 with the VGA face.
    // H.264 and VP9 take even sides only, so an odd width gets a column of
    // paper.
    testing::Values(VideoCase{"GifRoundsToHundredths", "out.gif", "gif", "bgra", "44", 0.20, {"--zoom", "2"}, 30, 32},
                    VideoCase{"GifRoundsHalfUp", "out.GIF", "gif", "bgra", "15", 0.10, {"--zoom", "2"}, 30, 32},
                    VideoCase{"GifOddWidth", "out.gif", "gif", "bgra", "40", 0.20, {}, 15, 16},
                    VideoCase{"Mp4H264", "out.mp4", "h264", "yuv420p", "40", 0.20, {"--zoom", "2"}, 30, 32},
                    VideoCase{"Mp4OddWidthGrowsByOne", "out.mp4", "h264", "yuv420p", "40", 0.20, {}, 16, 16},
                    VideoCase{"WebMVp9", "out.webm", "vp9", "yuv420p", "40", 0.20, {"--zoom", "2"}, 30, 32},
                    VideoCase{"WebMOddWidthGrowsByOne", "out.webm", "vp9", "yuv420p", "40", 0.20, {"--zoom", "3"}, 46, 48},
                    VideoCase{"WebMVgaFace", "out.webm", "vp9", "yuv420p", "40", 0.20, {"--face", "vga", "--zoom", "2"}, 48,
                              32}),
    [](const auto& tc) { return std::string(tc.param.name); });

// What the window's default display draws of a frame text (in its cells'
// colours, when given), as RGB bytes on a canvas of the given size.
std::string Drawn(const glim::Cp437Face& face, const std::string& text, int zoom, int width, int height,
                  const glim::ColourGrid* colours = nullptr)
{
    const auto lines = glim::FrameArtLines(text);
    glim::FrameRaster raster;
    raster.Draw(face, lines, glim::RasterStyle{}, zoom, 0, 0, width, height, {colours, 0});
    std::string rgb;
    for (int i = 0; i < width * height; ++i) {
        const std::uint32_t pixel = raster.Pixels()[i];
        rgb += static_cast<char>(pixel >> 16);
        rgb += static_cast<char>(pixel >> 8);
        rgb += static_cast<char>(pixel);
    }
    return rgb;
}

struct FaceCase {
    const char* name;
    std::vector<std::string> args;
    const char* path;
};

void PrintTo(const FaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExportGifFaces : public testing::TestWithParam<FaceCase> {};

TEST_P(ExportGifFaces, DecodesToTheDisplaysPixelsFrameForFrame)
{
    const TempDir dir;
    const Frames frames = {{"1.frm", "\r\n\xC9\xCD\xBB\r\n\xBA\x01\xBA\r\n\xC8\xCD\xBC"},
                           {"2.frm", "a\tb \xB0\xB1\xB2"},
                           {"3.frm", "\x1b[2J"},
                           {"4.frm", "!"}};
    const std::string seq = Sequence(dir, frames);
    const int zoom = 3;
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--zoom", std::to_string(zoom), seq, dir.File("out.gif")});
    const ProcessResult r = Export(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const glim::Cp437Face face = glim::Cp437Face::Load(GetParam().path);

    glimtest::RunFfmpeg({"-i", dir.File("out.gif"), "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt",
                         "rgb24", dir.File("out.rgb")});
    const std::string decoded = TempDir::Read(dir.File("out.rgb"));
    // 13 columns (the tab reaches 8, then "b", a blank and three shades), 3
    // lines: the box's, without the empty lines of the file and the reader.
    const int width = 13 * face.CellWidth() * zoom;
    const int height = 3 * face.CellHeight() * zoom;
    const std::size_t frameBytes = static_cast<std::size_t>(width) * height * kBytesPerRgbPixel;
    ASSERT_EQ(decoded.size(), frames.size() * frameBytes);
    for (int n = 1; n <= 4; ++n) {
        const std::string text = glim::ReadFrameFile(dir.File("seq/" + std::to_string(n) + ".frm"));
        EXPECT_TRUE(decoded.compare((n - 1) * frameBytes, frameBytes, Drawn(face, text, zoom, width, height)) == 0)
            << "frame " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Export, ExportGifFaces,
                         testing::Values(FaceCase{"DefaultFixedFace", {}, glim::kFixedFacePath},
                                         FaceCase{"FixedFace", {"--face", "fixed"}, glim::kFixedFacePath},
                                         FaceCase{"VgaFace", {"--face=vga"}, glim::kConsoleFacePath}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// --- colour frames ---------------------------------------------------------------

// Two frames of one text in different colours, then a frame without a
// colour file: blocks and blanks, so that every cell is all ink or all
// paper, of colours whose red and blue differ (a swap would show).
const std::string kColourText = "\xDB \xDB\r\n \xDB ";
const glim::ColourGrid kWarm{2, 3, {{0xE03010, 0x402008}, {0xF0A020, 0x801000}, {0xC04080, 0x20C060},
                                    {0x10E0E0, 0xA02040}, {0xFF8000, 0x0040FF}, {0x60FF20, 0xFFE0C0}}};
const glim::ColourGrid kCool{2, 3, {{0x1030E0, 0x082040}, {0x20A0F0, 0x001080}, {0x8040C0, 0x60C020},
                                    {0xE0E010, 0x4020A0}, {0x0080FF, 0xFF4000}, {0x20FF60, 0xC0E0FF}}};
const std::string kPlainText = "\xDB  \r\n \xDB ";

struct ColourCase {
    const char* name;
    const char* file;
    int tolerance; // levels a channel may be off at a cell's middle
    bool whole;    // every pixel exactly as drawn
};

void PrintTo(const ColourCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExportColour : public testing::TestWithParam<ColourCase> {};

TEST_P(ExportColour, EachCellDecodesInItsOwnColours)
{
    const TempDir dir;
    std::filesystem::create_directory(dir.Path() / "seq");
    const std::string seq = dir.File("seq");
    glim::WriteFrameFile(seq, 1, kColourText, kWarm);
    glim::WriteFrameFile(seq, 2, kColourText, kCool);
    glim::WriteFrameFile(seq, 3, kPlainText);
    const int zoom = 4;
    const ProcessResult r = Export({"--zoom", std::to_string(zoom), seq, dir.File(GetParam().file)});
    ASSERT_EQ(r.status, 0) << r.err;
    glimtest::RunFfmpeg({"-i", dir.File(GetParam().file), "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt",
                         "rgb24", dir.File("out.rgb")});
    const std::string decoded = TempDir::Read(dir.File("out.rgb"));
    const glim::Cp437Face face = glim::Cp437Face::Load(glim::kFixedFacePath);
    const int cw = face.CellWidth() * zoom, ch = face.CellHeight() * zoom;
    const int width = 3 * cw, height = 2 * ch; // even at zoom 4: no column of paper added
    const std::size_t frameBytes = static_cast<std::size_t>(width) * height * kBytesPerRgbPixel;
    ASSERT_EQ(decoded.size(), 3 * frameBytes);
    const struct {
        const std::string& text;
        const glim::ColourGrid* colours;
    } frames[] = {{kColourText, &kWarm}, {kColourText, &kCool}, {kPlainText, nullptr}};
    for (std::size_t n = 0; n < std::size(frames); ++n) {
        const std::string want = Drawn(face, glim::ReadFrameFile(seq + "/" + std::to_string(n + 1) + ".frm"), zoom,
                                       width, height, frames[n].colours);
        const std::string got = decoded.substr(n * frameBytes, frameBytes);
        if (GetParam().whole) {
            EXPECT_TRUE(got == want) << "frame " << n + 1;
        }
        for (int line = 0; line < 2; ++line)
            for (int column = 0; column < 3; ++column) {
                const std::size_t middle =
                    (static_cast<std::size_t>(line * ch + ch / 2) * width + column * cw + cw / 2) * kBytesPerRgbPixel;
                for (int c = 0; c < kBytesPerRgbPixel; ++c)
                    EXPECT_NEAR(static_cast<unsigned char>(got[middle + c]), static_cast<unsigned char>(want[middle + c]),
                                GetParam().tolerance)
                        << "frame " << n + 1 << ", line " << line << ", column " << column << ", channel " << c;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Export, ExportColour,
                         testing::Values(ColourCase{"GifExactly", "out.gif", 0, true},
                                         ColourCase{"Mp4H264", "out.mp4", 12, false},
                                         ColourCase{"WebMVp9", "out.webm", 12, false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

struct DelayCase {
    int interval;
    bool warned;
};

TEST(ExportGif, WarnsWhenTheDelayIsBelowWhatViewersHonour)
{
    const TempDir dir;
    const std::string seq = Sequence(dir, {{"1.frm", "a"}});
    for (const DelayCase c : {DelayCase{1, true}, DelayCase{14, true}, DelayCase{15, false}, DelayCase{1000, false}}) {
        const ProcessResult r = Export({"--interval", std::to_string(c.interval), seq, dir.File("out.gif")});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("warning: the GIF's frame delay is 1 hundredth") != std::string::npos, c.warned)
            << c.interval << ": " << r.err;
    }
}

// --- errors and stopping ----------------------------------------------------

struct ErrorCase {
    const char* name;
    std::vector<std::string> args; // "@" is the folder of frames, "%" the work folder
    int status;
    const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExportError : public testing::TestWithParam<ErrorCase> {};

TEST_P(ExportError, OneLineAndNoFileLeft)
{
    const TempDir dir;
    const std::string seq = Sequence(dir, {{"1.frm", "a"}, {"2.frm", "b"}});
    std::filesystem::create_directory(dir.Path() / "empty");
    std::filesystem::create_directory(dir.Path() / "taken.gif");
    std::vector<std::string> args;
    for (std::string arg : GetParam().args) {
        if (const std::size_t at = arg.find('@'); at != std::string::npos)
            arg.replace(at, 1, seq);
        if (const std::size_t at = arg.find('%'); at != std::string::npos)
            arg.replace(at, 1, dir.Path().string());
        args.push_back(arg);
    }
    const std::vector<std::string> before = Entries(dir.Path());
    const ProcessResult r = Export(args);
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1).rfind("glimtrace-cli: ", 0), 0U) << r.err;
    if (GetParam().status == kExitFailure) {
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(Entries(dir.Path()), before);
    EXPECT_EQ(Entries(dir.Path() / "seq"), (std::vector<std::string>{"1.frm", "2.frm"}));
}

INSTANTIATE_TEST_SUITE_P(
    Export, ExportError,
    testing::Values(
        ErrorCase{"FolderWithoutFrames", {"%/empty", "%/out.gif"}, kExitFailure, "no frame files (*.frm) in"},
        ErrorCase{"MissingFolder", {"%/none", "%/out.cast"}, kExitFailure, "cannot open folder"},
        ErrorCase{"UnknownExtension", {"@", "%/out.png"}, kExitFailure, "unknown form of"},
        ErrorCase{"OutputInMissingFolder", {"@", "%/none/out.html"}, kExitFailure, ": cannot create: "},
        ErrorCase{"OutputIsAFolder", {"@", "%/taken.gif"}, kExitFailure, ": cannot create: "},
        ErrorCase{"LastPastTheSequence", {"--last", "3", "@", "%/out.cast"}, kExitFailure,
                  "--last 3 asks for a frame past the last:"},
        ErrorCase{"FirstPastTheSequence", {"--first", "3", "@", "%/out.cast"}, kExitFailure,
                  "--first 3 asks for a frame past the last:"},
        ErrorCase{"BothPastTheSequence", {"--first", "3", "--last", "4", "@", "%/out.cast"}, kExitFailure,
                  "--first 3 asks for a frame past the last:"},
        ErrorCase{"FirstAfterLast", {"--first", "2", "--last", "1", "@", "%/out.cast"}, kExitUsage,
                  "--first comes after --last"},
        ErrorCase{"ZoomOutOfRange", {"--zoom", "5", "@", "%/out.gif"}, kExitUsage, "--zoom wants a whole number"},
        ErrorCase{"UnknownFace", {"--face", "bold", "@", "%/out.gif"}, kExitUsage, "--face wants fixed or vga, not 'bold'"},
        ErrorCase{"IntervalOutOfRange", {"--interval", "0", "@", "%/out.gif"}, kExitUsage,
                  "--interval wants a whole number"},
        ErrorCase{"NoOutput", {"@"}, kExitUsage, "a folder and an output file are wanted"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Without --interval an export takes the sequence's own interval, which
// convert keeps beside the frames; a file that holds no interval of ours
// leaves the default, and --interval always wins.
TEST(ExportInterval, TheSequencesOwnUnlessToldOrHostile)
{
    struct Case {
        const char* what;
        std::optional<std::string> file; // frames.interval's content
        std::vector<std::string> options;
        const char* secondFrameAt;
    };
    const Case cases[] = {
        {"none kept", std::nullopt, {}, "[0.050, "},
        {"kept", "100\n", {}, "[0.100, "},
        {"kept, but told", "100\n", {"--interval", "40"}, "[0.040, "},
        {"negative", "-100\n", {}, "[0.050, "},
        {"not a number", "fast\n", {}, "[0.050, "},
        {"huge", std::string(4096, '9'), {}, "[0.050, "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        const std::string seq = Sequence(dir, {{"1.frm", "a"}, {"2.frm", "b"}});
        if (c.file)
            dir.Write("seq/frames.interval", *c.file);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {seq, dir.File("out.cast")});
        const ProcessResult r = Export(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string cast = TempDir::Read(dir.File("out.cast"));
        EXPECT_NE(cast.find(std::string("\n") + c.secondFrameAt + "\"o\", "), std::string::npos) << cast;
    }
}

TEST(ExportRange, FirstAndLastPickTheFrames)
{
    const TempDir dir;
    const std::string seq = Sequence(dir, {{"1.frm", "a"}, {"2.frm", "b"}, {"3.frm", "c"}, {"4.frm", "d"}});
    const ProcessResult r = Export({"--first", "2", "--last", "3", seq, dir.File("out.cast")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string cast = TempDir::Read(dir.File("out.cast"));
    EXPECT_EQ(std::count(cast.begin(), cast.end(), '\n'), 4) << "header, two frames, colours back: " << cast;
    EXPECT_NE(cast.find("[0.000, \"o\", \"\\u001b[0;38;5;16;48;5;231m\\u001b[Hb\"]"), std::string::npos) << cast;
    EXPECT_NE(cast.find("[0.050, \"o\", \"\\u001b[0;38;5;16;48;5;231m\\u001b[Hc\"]"), std::string::npos) << cast;
}

// A write that fails half-way (here the file size limit, as a full disk
// would): one line with the cause, and neither OUTPUT nor a temporary file.
TEST(ExportWriteFailure, OneLineWithTheCauseAndNoFileLeft)
{
    constexpr long kLimit = 16 * 1024;
    const TempDir dir;
    Frames frames;
    for (int i = 1; i <= 40; ++i) {
        std::string text;
        for (int line = 0; line < 20; ++line)
            text += std::to_string(i * line * 7919) + " frame " + std::to_string(i) + " \xB0\xB1\xB2\r\n";
        frames[std::to_string(i) + ".frm"] = text;
    }
    const std::string seq = Sequence(dir, frames);
    for (const char* name : {"out.cast", "out.html", "out.gif", "out.mp4"}) {
        SCOPED_TRACE(name);
        ProcessOptions options;
        options.err = ErrorOutput::Pipe;
        options.fileSizeLimit = kLimit;
        const ProcessResult r = Export({seq, dir.File(name)}, options);
        EXPECT_EQ(r.status, kExitFailure);
        EXPECT_EQ(r.err, "glimtrace-cli: " + dir.File(name) + ": Stream write error (File too large)\n");
        EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"seq"}));
    }
}

// The bar on a terminal, and a stop on its first frames: the old file under
// OUTPUT's name stays as it was, and no temporary file is left.
TEST(ExportStop, SignalStopsTheExportAndLeavesTheOldFile)
{
    const TempDir dir;
    Frames frames;
    for (int i = 1; i <= 400; ++i)
        frames[std::to_string(i) + ".frm"] = std::string(static_cast<std::size_t>(i % 50), '\xB1') + "\r\nline";
    const std::string seq = Sequence(dir, frames);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        dir.Write("out.webm", "old");
        ProcessOptions options;
        options.err = ErrorOutput::Terminal;
        bool sent = false;
        options.onError = [&sent, signal](pid_t child, const std::string& err) {
            if (!sent && err.find("] 2/400 2.frm") != std::string::npos) {
                ::kill(child, signal);
                sent = true;
            }
        };
        const ProcessResult r = Export({"--zoom", "4", seq, dir.File("out.webm")}, options);
        ASSERT_TRUE(sent) << r.err;
        EXPECT_EQ(r.status, 128 + signal) << r.err;
        EXPECT_NE(r.err.find("stopped; " + dir.File("out.webm") + " not written"), std::string::npos) << r.err;
        EXPECT_EQ(TempDir::Read(dir.File("out.webm")), "old");
        EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"out.webm", "seq"}));
    }
}

} // namespace
