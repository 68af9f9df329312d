// Label1: the frame display. It shows frame bytes exactly as text: every line
// on a line of its own, never wrapped, no rich text and no "&" mnemonics,
// bytes 128-255 and the control bytes as the glyphs of code page 437. It
// sizes itself to its text, and a right click inside it opens its popup menu.
#pragma once

#include "app/TGlyphTable.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QMenu;

namespace glim {

class TFrameLabel : public QWidget {
    Q_OBJECT
public:
    explicit TFrameLabel(QWidget* parent = nullptr);
    ~TFrameLabel() override;

    void SetText(std::string frameBytes);
    const std::string& Text() const noexcept { return text_; }
    // What is drawn: the glyphs of the text, lines separated by '\n'.
    QString DisplayText() const;

    void SetDisplayFont(const QFont& font);
    QFont DisplayFont() const { return font(); }
    void SetTextColor(const QColor& color);
    QColor TextColor() const { return color_; }

    void SetPopupMenu(QMenu* menu) noexcept { popup_ = menu; }

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Measure();
    // Asks for a repaint, at most once per refresh of the screen: at a 1 ms
    // interval most frames could never be seen, and drawing each one would
    // take the time the ticks need.
    void ScheduleRepaint();
    void Paint(QPaintEvent* event);
    void PaintLine(class QPainter& painter, std::string_view line, int top, int left, int right);
    void AddBlock(const QRectF& rect);

    std::string text_;
    // Views into text_: every change of text_ measures again at once.
    std::vector<std::string_view> lines_;
    std::unique_ptr<TGlyphTable> glyphs_;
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
