#include "cli/media/SourcePlayback.h"

#include "cli/CommandLine.h"

#include "base/SourceInput.h"
#include "converter/ScreenFit.h"
#include "media/AnyPicture.h"

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace glimcli {
namespace {

std::int64_t RowsPerLine(std::int64_t resolution, const glim::CellAspect& cell)
{
    const glim::CellRows rows = glim::RowsPerLineForCell(resolution, cell);
    if (rows.fit == glim::CellRowsFit::Fits)
        return rows.rows;
    return rows.fit == glim::CellRowsFit::TooFew ? glim::kFewestCellRows : glim::kMostCellRows;
}

// Standard input that carries the source cannot carry keys too: they come
// from the controlling terminal then, when there is one.
glim::UniqueFd KeyTerminal(const std::string& source, bool keysOnStandardInput)
{
    if (keysOnStandardInput || source != glim::SourceInput::kStandardInput)
        return glim::UniqueFd();
    return glim::UniqueFd(::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC));
}

} // namespace

SourcePlayback::SourcePlayback(const ConvertOptions& conversion, bool once, bool keys, const glim::ScreenPen& pen)
    : conversion_(conversion), once_(once), keyTerminal_(KeyTerminal(*conversion.operand, keys)),
      screen_(keys || keyTerminal_.IsOpen(), pen, keyTerminal_.IsOpen() ? keyTerminal_.Get() : STDIN_FILENO),
      styler_(conversion.glyphs, conversion.colour, glim::GlyphFace::Terminal)
{
}

bool SourcePlayback::Restartable() const
{
    return *conversion_.operand != glim::SourceInput::kStandardInput;
}

int SourcePlayback::Run()
{
    Open();
    for (;;) {
        if (PlaySignals::StopSignal() != 0)
            return PlaySignals::StopSignal();
        if (const auto end = TakeSignals())
            return *end;
        if (!pending_ && !ended_ && player_.WantsFrame()) {
            if (const auto end = DecodeNext())
                return *end;
        }
        for (const glim::Command command : screen_.Commands(WaitMs(Clock::now()))) {
            if (const auto end = Apply(player_.Press(command, Clock::now())))
                return *end;
        }
        if (pending_ && Clock::now() >= pending_->due) {
            player_.Shown(std::move(pending_->frame), Clock::now());
            pending_.reset();
            if (const auto end = Draw())
                return *end;
        }
    }
}

// From the start: a file is opened again; standard input only once.
void SourcePlayback::Open()
{
    media_.reset();
    number_ = 0;
    ended_ = false;
    pending_.reset();
    player_.Restarted();
    // One opening: a stream (standard input, a pipe) is read once.
    const std::string& name = *conversion_.operand;
    glim::SourceInput source = glim::SourceInput::Open(name);
    if (source.Seekable() && glim::media::StartsAsBmp(source)) {
        art_.Bitmap().LoadFromSource(source);
        pictureWidth_ = art_.Bitmap().Width();
        pictureHeight_ = art_.Bitmap().Height();
        return;
    }
    media_.emplace(std::move(source), name, conversion_.media);
}

std::optional<int> SourcePlayback::DecodeNext()
{
    const bool more = media_ ? media_->Has(static_cast<int32_t>(number_ + 1)) : number_ == 0;
    if (!more)
        return AtEnd();
    ++number_;
    double seconds = 0;
    if (media_) {
        pictureWidth_ = media_->HeldWidth();
        pictureHeight_ = media_->HeldHeight();
        const double frameSeconds = media_->FrameSeconds().value_or(glim::SourcePlayer::kUsualFrameSeconds);
        seconds = media_->HeldSeconds().value_or(static_cast<double>(number_ - 1) * frameSeconds);
    }
    if (player_.Judge(seconds, Clock::now()) == glim::SourcePlayer::Verdict::PassOver)
        return std::nullopt;
    Fit();
    StyledFrame styled = ConvertHeld();
    pending_ = Pending{glim::SourceFrame{number_, seconds, std::move(styled)},
                       player_.Due(seconds)};
    return std::nullopt;
}

// The source played out: once, or a picture, or standard input, it stays
// (or with --once ends); a file of frames plays again from its start.
std::optional<int> SourcePlayback::AtEnd()
{
    if (once_)
        return 0;
    if (number_ <= 1 || !Restartable()) {
        ended_ = true;
        return std::nullopt;
    }
    Open();
    return std::nullopt;
}

// The frame held, in the style chosen, at the columns the screen gives.
StyledFrame SourcePlayback::ConvertHeld()
{
    const auto resolution = conversion_.resolution;
    art_.SetResolution(resolution);
    art_.SetRowsPerLine(rowsPerLine_);
    art_.SetCalcMedian(conversion_.calcMedian);
    // The glyph styles and colour read every row of a cell.
    const bool everyRow = conversion_.glyphs.has_value() || conversion_.colour.has_value();
    if (media_) {
        media_->SetColumns(columns_);
        media_->Load(static_cast<int32_t>(number_), art_.Bitmap(), glim::PictureUse{resolution, rowsPerLine_, everyRow});
    } else {
        glim::media::LoadPictureForColumns(*conversion_.operand, art_.Bitmap(), columns_, resolution);
    }
    return styler_.Convert(art_);
}

// The columns and the rows a line stands for: --columns and --cell-aspect
// when given, else as many columns as the screen shows for its cells.
void SourcePlayback::Fit()
{
    const glim::CellAspect cell = conversion_.cellAspect ? conversion_.cellAspect->cell : screen_.Session().Cell();
    rowsPerLine_ = RowsPerLine(conversion_.resolution, cell);
    if (conversion_.media.columns > 0) {
        columns_ = conversion_.media.columns;
        return;
    }
    const glim::ScreenCells screen{screen_.Session().Columns(), screen_.Session().Rows()};
    columns_ = static_cast<std::int32_t>(
        glim::FitColumns(std::max(1, pictureWidth_), std::max(1, pictureHeight_), conversion_.resolution,
                         rowsPerLine_, screen));
}

std::optional<int> SourcePlayback::Apply(glim::SourcePlayer::Effect effect)
{
    using Effect = glim::SourcePlayer::Effect;
    switch (effect) {
    case Effect::Quit: return 0;
    case Effect::Redraw: return Draw();
    case Effect::Decode:
        // A step: the frame waiting is shown at once, else the next is decoded.
        if (pending_)
            pending_->due = Clock::now();
        return std::nullopt;
    case Effect::Restart:
        if (Restartable())
            Open();
        return std::nullopt;
    case Effect::None: break;
    }
    return std::nullopt;
}

// Ctrl-Z gives the terminal back until the process continues; a resize
// re-fits the frame to the screen, the one waiting or shown converted
// again where its picture is still held.
std::optional<int> SourcePlayback::TakeSignals()
{
    const PlayScreen::Signals taken = screen_.TakeSignals();
    if (taken.resized) {
        const glim::SourceFrame* shown = player_.Current();
        if (number_ > 0 && (pending_ || (shown != nullptr && shown->number == number_))) {
            Fit();
            StyledFrame styled = ConvertHeld();
            glim::SourceFrame frame{number_, pending_ ? pending_->frame.seconds : shown->seconds, std::move(styled)};
            if (pending_)
                pending_->frame = std::move(frame);
            else
                player_.ReplaceNewest(std::move(frame));
        }
    }
    return taken.redraw ? Draw() : std::nullopt;
}

std::optional<int> SourcePlayback::Draw()
{
    return screen_.Show([this](glim::ScreenImage& image) { player_.Draw(image, screen_.DrawsColours()); });
}

int SourcePlayback::WaitMs(Clock::time_point now) const
{
    Clock::time_point until = now + PlayScreen::kLongestWait;
    if (pending_)
        until = std::min(until, pending_->due);
    else if (!ended_ && player_.WantsFrame())
        until = now; // decode on at once
    return screen_.WaitMs(now, until);
}

} // namespace glimcli
