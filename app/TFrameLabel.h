// Label1: the frame display. It shows frame bytes exactly as text: every line
// on a line of its own, never wrapped, no rich text and no "&" mnemonics,
// bytes 128-255 and the control bytes as the glyphs of code page 437. It
// sizes itself to its text, and a right click inside it opens its popup menu.
// With a built-in face (FontSpec.h) display/ draws the text pixel for pixel;
// with any other font, Qt draws it. The zoom scales either. A frame with
// colours of its own shows each cell's ink and paper instead of the text
// colour.
#pragma once

#include "app/TGlyphTable.h"
#include "base/CellColours.h"
#include "display/Cp437Face.h"
#include "display/FrameRaster.h"
#include "display/ZoomLevel.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace glim {

class TFrameLabel : public QWidget {
    Q_OBJECT
public:
    explicit TFrameLabel(QWidget* parent = nullptr);
    ~TFrameLabel() override;

    // The frame's cell colours, when its colour file matches it: the grid
    // of its art lines (FrameGrid).
    void SetText(std::string frameBytes, std::optional<ColourGrid> colours = std::nullopt);
    bool ShowsColours() const noexcept { return colours_.has_value(); }
    const std::string& Text() const noexcept { return text_; }
    // What is drawn: the glyphs of the text, lines separated by '\n'.
    QString DisplayText() const;

    // A font of a built-in family shows that built-in face, when it is installed.
    void SetDisplayFont(const QFont& font);
    QFont DisplayFont() const { return font(); }
    bool ShowsBuiltinFace() const noexcept { return face_ != nullptr; }
    void SetTextColor(const QColor& color);
    QColor TextColor() const { return color_; }

    void SetPopupMenu(QMenu* menu) noexcept { popup_ = menu; }

    // The face's pixels are shown zoom.Factor() times as large (a Qt font at
    // that many times its size); the fitted view shrinks the frame to fit
    // area, never enlarging it.
    void SetZoom(ZoomLevel zoom);
    ZoomLevel Zoom() const noexcept { return zoom_; }
    // The size a frame text would be shown at, at the zoom, before fitting.
    QSize SizeOf(std::string_view text) const;
    void SetFitArea(QSize area);

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Measure();
    // The text's size at the zoom factor, before any fitting.
    QSize ContentSize() const;
    QSize ContentSizeOf(const std::vector<std::string_view>& lines, bool empty) const;
    void RebuildGlyphs();
    // Asks for a repaint, at most once per refresh of the screen: at a 1 ms
    // interval most frames could never be seen, and drawing each one would
    // take the time the ticks need.
    void ScheduleRepaint();
    void Paint(QPaintEvent* event);
    void PaintFace(QPainter& painter, const QRect& clip);
    void PaintGlyphs(QPainter& painter, const QRect& clip);
    void PaintLine(QPainter& painter, std::size_t index, int top, int left, int right);
    // The paper of a coloured line's cells, a rectangle per run of one colour.
    void PaintPapers(QPainter& painter, std::string_view line, std::int64_t gridLine, int top, int left, int right);
    QColor InkAt(std::int64_t gridLine, std::size_t byte) const;
    void ClearRuns();
    void FlushRuns(QPainter& painter, const QColor& ink);
    void AddBlock(const QRectF& rect);
    CellColouring Colouring() const noexcept;

    std::string text_;
    // Views into text_: every change of text_ measures again at once.
    std::vector<std::string_view> lines_;
    std::optional<ColourGrid> colours_;
    // The line of lines_ that is the grid's first: the window shows the
    // empty lines before the art, which the grid does not cover.
    std::int64_t artTop_ = 0;
    std::unique_ptr<TGlyphTable> glyphs_; // of a Qt font, at the zoom factor
    const Cp437Face* face_ = nullptr;      // the built-in face shown, if any
    FrameRaster raster_;
    ZoomLevel zoom_ = ZoomLevel::Actual();
    QSize fitArea_;
    qreal fitScale_ = 1; // shown size / content size in the fitted view
    QColor color_;
    QMenu* popup_ = nullptr;
    QElapsedTimer sinceLastPaint_;
    QTimer repaintLater_;
    // Per-font scratch for one line's glyph run, kept to avoid reallocating.
    std::vector<QList<quint32>> runGlyphs_;
    std::vector<QList<QPointF>> runPositions_;
    std::vector<QRectF> blocks_;
};

} // namespace glim
