/*
 * Shows one frame of text as a widget. SetText, SetDisplayFont, SetZoom and SetFitArea each split
 * and measure the text again, which resizes the label. Painting takes one of two paths: a built-in
 * face drawn by FrameRaster into an image, or Qt glyph runs from a TGlyphTable. An optional colour
 * grid gives each cell its own ink and paper. Repaints after new text are held to at most one per
 * screen refresh.
 */
#include "app/TFrameLabel.h"

#include "app/ErrorGuard.h"
#include "app/FontSpec.h"
#include "base/TimeUnits.h"
#include "display/Cp437.h"
#include "frames/FrameLines.h"

#include <QContextMenuEvent>
#include <QGlyphRun>
#include <QImage>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace glim {
namespace {

// An empty text is measured as one blank, so the label keeps one line's height.
const std::string kEmptyMeasure = " ";
// Used when the screen is unknown or reports no refresh rate.
constexpr qreal kDefaultRefreshHz = 60;
constexpr int kBytesPerPixel = 4;

// Sizes are computed in 64 bits and clamped, so a huge frame cannot overflow the widget's int
// sizes.
int ClampToWidget(std::int64_t pixels) noexcept
{
    return static_cast<int>(std::clamp<std::int64_t>(pixels, 0, QWIDGETSIZE_MAX));
}

} // namespace

TFrameLabel::TFrameLabel(QWidget* parent)
    : QWidget(parent), color_(palette().color(QPalette::WindowText))
{
    // Measure reads the glyph table when there is no face, so the table is built first.
    RebuildGlyphs();
    Measure();
    repaintLater_.setSingleShot(true);
    repaintLater_.setTimerType(Qt::PreciseTimer);
    connect(&repaintLater_, &QTimer::timeout, this, [this] { update(); });
}

TFrameLabel::~TFrameLabel() = default;

void TFrameLabel::SetText(std::string frameBytes, std::optional<ColourGrid> colours)
{
    text_ = std::move(frameBytes);
    colours_ = std::move(colours);
    Measure();
    ScheduleRepaint();
}

void TFrameLabel::ScheduleRepaint()
{
    if (repaintLater_.isActive())
        return; // the coming repaint will show the newest text
    // At 60 Hz the period is 16 ms after truncation.
    const qreal hz = screen() != nullptr && screen()->refreshRate() > 0 ? screen()->refreshRate() : kDefaultRefreshHz;
    const auto period = static_cast<qint64>(kMillisecondsPerSecond / hz);
    // With no paint yet, the whole period counts as elapsed, so the first text repaints at once.
    const qint64 since = sinceLastPaint_.isValid() ? sinceLastPaint_.elapsed() : period;
    if (since >= period)
        update();
    else
        repaintLater_.start(static_cast<int>(period - since));
}

QString TFrameLabel::DisplayText() const
{
    QString out;
    out.reserve(static_cast<qsizetype>(text_.size()));
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0)
            out += QLatin1Char('\n');
        for (const char c : lines_[i])
            out += QChar(Cp437Glyph(static_cast<unsigned char>(c)));
    }
    return out;
}

void TFrameLabel::SetDisplayFont(const QFont& displayFont)
{
    setFont(displayFont);
    // A family that is not built in leaves no face, and the glyph table paints instead.
    face_ = BuiltinFace(displayFont.family());
    // The face covers every pixel it is given; Qt's glyphs leave the ground to the parent.
    setAttribute(Qt::WA_OpaquePaintEvent, face_ != nullptr);
    RebuildGlyphs();
    Measure();
    update();
}

void TFrameLabel::SetZoom(ZoomLevel zoom)
{
    if (zoom == zoom_)
        return;
    // A zoom may differ only in its fit mode; the glyphs are rebuilt only when the factor changes.
    const bool factorChanged = zoom.Factor() != zoom_.Factor();
    zoom_ = zoom;
    if (factorChanged)
        RebuildGlyphs();
    Measure();
    update();
}

void TFrameLabel::SetFitArea(QSize area)
{
    if (area == fitArea_)
        return;
    fitArea_ = area;
    // The fit area affects the size only under fit zoom.
    if (zoom_.IsFit()) {
        Measure();
        update();
    }
}

void TFrameLabel::RebuildGlyphs()
{
    if (face_ != nullptr) {
        glyphs_.reset();
        return;
    }
    QFont scaled = font();
    // The font is scaled in whichever unit it was set in; at factor 2, 12 pt becomes 24 pt.
    if (scaled.pixelSize() > 0)
        scaled.setPixelSize(scaled.pixelSize() * zoom_.Factor());
    else
        scaled.setPointSizeF(scaled.pointSizeF() * zoom_.Factor());
    glyphs_ = std::make_unique<TGlyphTable>(scaled);
}

void TFrameLabel::SetTextColor(const QColor& color)
{
    color_ = color;
    update();
}

void TFrameLabel::Measure()
{
    lines_ = SplitFrameLines(text_);
    artTop_ = colours_ ? static_cast<std::int64_t>(lines_.size() - FrameArtLines(text_).size()) : 0;
    const QSize content = ContentSize();
    fitScale_ = 1;
    if (zoom_.IsFit() && !content.isEmpty() && !fitArea_.isEmpty()) {
        // Fitting only shrinks. Content of 800×400 in a 400×400 area gives min(1, 0.5, 1) = 0.5.
        fitScale_ = std::min({qreal{1}, qreal(fitArea_.width()) / content.width(),
                              qreal(fitArea_.height()) / content.height()});
    }
    // A scaled size never drops below one pixel.
    const QSize shown(std::max(1, static_cast<int>(content.width() * fitScale_)),
                      std::max(1, static_cast<int>(content.height() * fitScale_)));
    // Empty content keeps its empty size instead of the one-pixel minimum.
    resize(content.isEmpty() ? content : shown);
}

QSize TFrameLabel::ContentSize() const
{
    return ContentSizeOf(lines_, text_.empty());
}

QSize TFrameLabel::SizeOf(std::string_view text) const
{
    return ContentSizeOf(SplitFrameLines(text), text.empty());
}

QSize TFrameLabel::ContentSizeOf(const std::vector<std::string_view>& lines, bool empty) const
{
    if (face_ != nullptr) {
        const CellExtent cells = FrameRaster::Measure(lines);
        // Empty text still takes one cell column, so the label keeps one cell's width.
        const std::int64_t columns = empty ? 1 : cells.columns;
        const std::int64_t cellWidth = std::int64_t{face_->CellWidth()} * zoom_.Factor();
        const std::int64_t cellHeight = std::int64_t{face_->CellHeight()} * zoom_.Factor();
        return QSize(ClampToWidget(columns * cellWidth), ClampToWidget(cells.rows * cellHeight));
    }
    qreal width = 0;
    for (const std::string_view line : lines)
        width = std::max(width, glyphs_->LineWidth(line));
    if (empty)
        width = glyphs_->LineWidth(kEmptyMeasure);
    const std::int64_t height = std::int64_t{glyphs_->LineHeight()} * static_cast<std::int64_t>(lines.size());
    return QSize(ClampToWidget(static_cast<std::int64_t>(std::ceil(width))), ClampToWidget(height));
}

void TFrameLabel::paintEvent(QPaintEvent* event)
{
    // The clock restarts before painting, because ScheduleRepaint measures the refresh period from
    // here.
    sinceLastPaint_.restart();
    RunGuarded(this, [&] { Paint(event); });
}

void TFrameLabel::Paint(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect clip = event->rect() & rect();
    if (clip.isEmpty())
        return;
    if (face_ != nullptr) {
        PaintFace(painter, clip);
        return;
    }
    if (fitScale_ < 1) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(fitScale_, fitScale_);
        // The painter is scaled down, so the clip is mapped back into unscaled content
        // coordinates, and the lines chosen match what is visible.
        PaintGlyphs(painter, QRectF(clip.topLeft() / fitScale_, clip.size() / fitScale_).toAlignedRect());
    } else {
        PaintGlyphs(painter, clip);
    }
}

void TFrameLabel::PaintFace(QPainter& painter, const QRect& clip)
{
    const RasterStyle style{color_.rgb(), palette().color(QPalette::Window).rgb(), font().underline(),
                            font().strikeOut()};
    QPoint at = clip.topLeft();
    // DrawFit renders the whole widget, so its image goes at the origin. Draw renders only the
    // clip, which is placed at the clip's corner.
    if (zoom_.IsFit()) {
        raster_.DrawFit(*face_, lines_, style, width(), height(), Colouring());
        at = QPoint();
    } else {
        raster_.Draw(*face_, lines_, style, zoom_.Factor(), clip.x(), clip.y(), clip.width(), clip.height(),
                     Colouring());
    }
    // The image wraps the raster's buffer, four bytes per pixel, with a stride of the width times
    // four.
    const QImage pixels(reinterpret_cast<const uchar*>(raster_.Pixels()), raster_.Width(), raster_.Height(),
                        static_cast<qsizetype>(raster_.Width()) * kBytesPerPixel, QImage::Format_RGB32);
    painter.drawImage(at, pixels);
}

CellColouring TFrameLabel::Colouring() const noexcept
{
    // Without colours the grid pointer is null.
    return {colours_ ? &*colours_ : nullptr, artTop_};
}

void TFrameLabel::PaintGlyphs(QPainter& painter, const QRect& clip)
{
    const int lineHeight = glyphs_->LineHeight();
    const int count = static_cast<int>(lines_.size());
    const int first = std::max(0, clip.top() / lineHeight);
    const int last = std::min(count - 1, clip.bottom() / lineHeight);
    for (int i = first; i <= last; ++i)
        PaintLine(painter, static_cast<std::size_t>(i), i * lineHeight, clip.left(), clip.right());
}

void TFrameLabel::PaintLine(QPainter& painter, std::size_t index, int top, int left, int right)
{
    const std::string_view line = lines_[index];
    // Lines above the art get a negative grid line.
    const std::int64_t gridLine = static_cast<std::int64_t>(index) - artTop_;
    if (colours_)
        PaintPapers(painter, line, gridLine, top, left, right);
    // Papers are filled first, so the glyphs are drawn over them.
    ClearRuns();
    // The glyphs go out a run of one ink at a time; without colours, one run.
    QColor runInk = color_;
    const bool decorated = font().underline() || font().strikeOut();
    const qreal baseline = top + glyphs_->Ascent();
    qreal x = 0;
    // A line stops once x passes the clip's right edge.
    for (std::size_t i = 0; i < line.size() && x <= right; ++i) {
        const TGlyphTable::Entry& e = (*glyphs_)[static_cast<unsigned char>(line[i])];
        if (e.tab) {
            x = glyphs_->NextTabStop(x);
            continue;
        }
        // A blank glyph is skipped unless underline or strike-out must still be drawn through it.
        const bool draws = e.block != TGlyphTable::Block::None || decorated || !e.blank;
        // A glyph that ends before the clip's left edge is skipped, but it still advances x.
        if (draws && x + e.advance >= left) {
            // An ink change flushes everything gathered so far in the old ink.
            if (const QColor ink = InkAt(gridLine, i); ink != runInk) {
                FlushRuns(painter, runInk);
                runInk = ink;
            }
            if (e.block != TGlyphTable::Block::None) {
                AddBlock(glyphs_->BlockRect(e.block, x, top, e.advance));
            } else {
                runGlyphs_[static_cast<std::size_t>(e.font)].append(e.glyph);
                runPositions_[static_cast<std::size_t>(e.font)].append(QPointF(x, baseline));
            }
        }
        x += e.advance;
    }
    FlushRuns(painter, runInk);
}

void TFrameLabel::PaintPapers(QPainter& painter, std::string_view line, std::int64_t gridLine, int top, int left,
                              int right)
{
    const int height = glyphs_->LineHeight();
    QRectF run;
    QRgb runPaper = 0;
    qreal x = 0;
    for (std::size_t i = 0; i < line.size() && x <= right; ++i) {
        const TGlyphTable::Entry& e = (*glyphs_)[static_cast<unsigned char>(line[i])];
        const qreal next = e.tab ? glyphs_->NextTabStop(x) : x + e.advance;
        const CellColours* cell = colours_->At(gridLine, static_cast<std::int64_t>(i));
        if (cell != nullptr && next >= left) {
            const QRgb paper = cell->paper;
            // A run breaks where the paper changes or where a cell with no colours left a gap.
            if (!run.isNull() && (paper != runPaper || run.right() != x)) {
                painter.fillRect(run, QColor::fromRgb(runPaper));
                run = QRectF();
            }
            // A new run starts at x, or the current run widens by this cell's advance.
            run = run.isNull() ? QRectF(x, top, next - x, height) : run.adjusted(0, 0, next - x, 0);
            runPaper = paper;
        }
        x = next;
    }
    if (!run.isNull())
        painter.fillRect(run, QColor::fromRgb(runPaper));
}

QColor TFrameLabel::InkAt(std::int64_t gridLine, std::size_t byte) const
{
    const CellColours* cell = colours_ ? colours_->At(gridLine, static_cast<std::int64_t>(byte)) : nullptr;
    return cell == nullptr ? color_ : QColor::fromRgb(cell->ink); // 0xRRGGBB: opaque
}

void TFrameLabel::ClearRuns()
{
    // Each raw font keeps its own list of glyphs and positions, because a glyph run takes a single
    // raw font.
    const std::size_t fonts = static_cast<std::size_t>(glyphs_->RawFontCount());
    runGlyphs_.resize(fonts);
    runPositions_.resize(fonts);
    for (std::size_t f = 0; f < fonts; ++f) {
        runGlyphs_[f].clear();
        runPositions_[f].clear();
    }
    blocks_.clear();
}

void TFrameLabel::FlushRuns(QPainter& painter, const QColor& ink)
{
    const std::size_t fonts = runGlyphs_.size();
    // Blocks are filled before the glyph runs, all in the same ink.
    for (const QRectF& r : blocks_)
        painter.fillRect(r, ink);
    painter.setPen(ink);
    for (std::size_t f = 0; f < fonts; ++f) {
        if (runGlyphs_[f].isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(glyphs_->RawFont(static_cast<int>(f)));
        run.setGlyphIndexes(runGlyphs_[f]);
        run.setPositions(runPositions_[f]);
        run.setUnderline(font().underline());
        run.setStrikeOut(font().strikeOut());
        // The positions are already absolute, so the run is drawn from the origin.
        painter.drawGlyphRun(QPointF(), run);
    }
    ClearRuns();
}

void TFrameLabel::AddBlock(const QRectF& rect)
{
    // A run of equal blocks becomes one rectangle.
    if (!blocks_.empty()) {
        QRectF& previous = blocks_.back();
        // A block merges only with the previous one when it starts exactly where that one ends, on
        // the same top and height.
        if (previous.right() == rect.left() && previous.top() == rect.top() && previous.height() == rect.height()) {
            previous.setRight(rect.right());
            return;
        }
    }
    blocks_.push_back(rect);
}

void TFrameLabel::contextMenuEvent(QContextMenuEvent* event)
{
    // Qt delivers this only for points inside the label's current rectangle.
    RunGuarded(this, [&] {
        // With no popup menu set, the event is left unaccepted.
        if (popup_ != nullptr) {
            popup_->popup(event->globalPos());
            event->accept();
        }
    });
}

} // namespace glim
