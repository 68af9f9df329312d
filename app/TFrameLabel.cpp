#include "app/TFrameLabel.h"

#include "app/ErrorGuard.h"
#include "display/Cp437.h"
#include "display/FrameLines.h"

#include <QContextMenuEvent>
#include <QGlyphRun>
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
constexpr qreal kDefaultRefreshHz = 60;
constexpr qreal kMsPerSecond = 1000;

} // namespace

TFrameLabel::TFrameLabel(QWidget* parent)
    : QWidget(parent), color_(palette().color(QPalette::WindowText))
{
    glyphs_ = std::make_unique<TGlyphTable>(font());
    Measure();
    repaintLater_.setSingleShot(true);
    repaintLater_.setTimerType(Qt::PreciseTimer);
    connect(&repaintLater_, &QTimer::timeout, this, [this] { update(); });
}

TFrameLabel::~TFrameLabel() = default;

void TFrameLabel::SetText(std::string frameBytes)
{
    text_ = std::move(frameBytes);
    Measure();
    ScheduleRepaint();
}

void TFrameLabel::ScheduleRepaint()
{
    if (repaintLater_.isActive())
        return; // the coming repaint will show the newest text
    const qreal hz = screen() != nullptr && screen()->refreshRate() > 0 ? screen()->refreshRate() : kDefaultRefreshHz;
    const auto period = static_cast<qint64>(kMsPerSecond / hz);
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
    glyphs_ = std::make_unique<TGlyphTable>(displayFont);
    Measure();
    update();
}

void TFrameLabel::SetTextColor(const QColor& color)
{
    color_ = color;
    update();
}

void TFrameLabel::Measure()
{
    lines_ = SplitFrameLines(text_);
    qreal width = 0;
    for (const std::string_view line : lines_)
        width = std::max(width, glyphs_->LineWidth(line));
    if (text_.empty())
        width = glyphs_->LineWidth(kEmptyMeasure);
    const int height = glyphs_->LineHeight() * static_cast<int>(lines_.size());
    resize(static_cast<int>(std::ceil(width)), height);
}

void TFrameLabel::paintEvent(QPaintEvent* event)
{
    sinceLastPaint_.restart();
    RunGuarded(this, [&] { Paint(event); });
}

void TFrameLabel::Paint(QPaintEvent* event)
{
    const QRect clip = event->rect();
    const int lineHeight = glyphs_->LineHeight();
    const int count = static_cast<int>(lines_.size());
    const int first = std::max(0, clip.top() / lineHeight);
    const int last = std::min(count - 1, clip.bottom() / lineHeight);
    QPainter painter(this);
    painter.setPen(color_);
    for (int i = first; i <= last; ++i)
        PaintLine(painter, lines_[static_cast<std::size_t>(i)], i * lineHeight, clip.left(), clip.right());
}

void TFrameLabel::PaintLine(QPainter& painter, std::string_view line, int top, int left, int right)
{
    const std::size_t fonts = static_cast<std::size_t>(glyphs_->RawFontCount());
    runGlyphs_.resize(fonts);
    runPositions_.resize(fonts);
    for (std::size_t f = 0; f < fonts; ++f) {
        runGlyphs_[f].clear();
        runPositions_[f].clear();
    }
    blocks_.clear();
    const bool decorated = font().underline() || font().strikeOut();
    const qreal baseline = top + glyphs_->Ascent();
    qreal x = 0;
    for (const char byte : line) {
        if (x > right)
            break;
        const TGlyphTable::Entry& e = (*glyphs_)[static_cast<unsigned char>(byte)];
        if (e.tab) {
            x = glyphs_->NextTabStop(x);
            continue;
        }
        if (x + e.advance >= left) {
            if (e.block != TGlyphTable::Block::None)
                AddBlock(glyphs_->BlockRect(e.block, x, top, e.advance));
            else if (decorated || !e.blank) {
                runGlyphs_[static_cast<std::size_t>(e.font)].append(e.glyph);
                runPositions_[static_cast<std::size_t>(e.font)].append(QPointF(x, baseline));
            }
        }
        x += e.advance;
    }
    for (const QRectF& r : blocks_)
        painter.fillRect(r, color_);
    for (std::size_t f = 0; f < fonts; ++f) {
        if (runGlyphs_[f].isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(glyphs_->RawFont(static_cast<int>(f)));
        run.setGlyphIndexes(runGlyphs_[f]);
        run.setPositions(runPositions_[f]);
        run.setUnderline(font().underline());
        run.setStrikeOut(font().strikeOut());
        painter.drawGlyphRun(QPointF(), run);
    }
}

void TFrameLabel::AddBlock(const QRectF& rect)
{
    // A run of equal blocks becomes one rectangle.
    if (!blocks_.empty()) {
        QRectF& previous = blocks_.back();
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
        if (popup_ != nullptr) {
            popup_->popup(event->globalPos());
            event->accept();
        }
    });
}

} // namespace glim
