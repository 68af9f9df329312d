/*
 * Pairs two auto-repeating arrow buttons with an optional line edit that holds the position. A
 * step, from a button or from the Up and Down keys in the edit, first reads a valid typed number
 * back into the position. It then offers the unclamped proposal to the changing handler and, if
 * allowed, clamps it and writes it to the edit. Range and position changes clamp at once and
 * rewrite the edit.
 */
#include "app/TUpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace glim {
namespace {

constexpr int kStep = 1;

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true); // held down, it keeps stepping
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TUpDown::TUpDown(QWidget* parent) : QWidget(parent)
{
    up_ = MakeArrow(this, Qt::UpArrow, "ud1Up");
    down_ = MakeArrow(this, Qt::DownArrow, "ud1Down");
    connect(up_, &QToolButton::clicked, this, [this] { Step(TUpDownDirection::updUp); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(TUpDownDirection::updDown); });
}

void TUpDown::SetAssociate(QLineEdit* edit)
{
    // The filter moves from the old edit to the new one, so only the current edit's arrow keys
    // step the control.
    if (associate_)
        associate_->removeEventFilter(this);
    associate_ = edit;
    if (associate_) {
        associate_->installEventFilter(this);
        WritePosition();
    }
}

void TUpDown::SetRange(int minimum, int maximum)
{
    min_ = minimum;
    // A maximum below the minimum is raised to it, so the range is never empty; SetRange(5, 2)
    // gives 5..5.
    max_ = std::max(minimum, maximum);
    // This re-clamps the current position into the new range and shows it in the edit.
    SetPosition(position_);
}

void TUpDown::SetPosition(int position)
{
    position_ = std::clamp(position, min_, max_);
    WritePosition();
}

void TUpDown::SetChangingHandler(ChangingHandler handler)
{
    changing_ = std::move(handler);
}

void TUpDown::Step(TUpDownDirection direction)
{
    TakePositionFromAssociate();
    // Any direction other than up or down proposes the current position unchanged.
    const int delta = direction == TUpDownDirection::updUp ? kStep : direction == TUpDownDirection::updDown ? -kStep : 0;
    // The proposal is not clamped: at an end the handler is told 0 or 7 and
    // can see that the step goes nowhere.
    const int proposed = position_ + delta;
    bool allowChange = true;
    if (changing_)
        changing_(allowChange, static_cast<int16_t>(proposed), direction);
    if (!allowChange)
        return;
    position_ = std::clamp(proposed, min_, max_); // no wrap-around at the ends
    WritePosition();
}

void TUpDown::TakePositionFromAssociate()
{
    if (!associate_)
        return;
    bool ok = false;
    const int typed = associate_->text().trimmed().toInt(&ok);
    // Text that is not a number or lies out of range is ignored, so the last position stands and a
    // later write replaces that text.
    if (ok && typed >= min_ && typed <= max_)
        position_ = typed;
}

void TUpDown::WritePosition()
{
    if (associate_)
        associate_->setText(QString::number(position_));
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == associate_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? TUpDownDirection::updUp : TUpDownDirection::updDown);
            // Returning true consumes the key, so the edit never receives it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // On an odd height the lower button gets the extra pixel: at 21, up gets 10 and down gets 11.
    const int upper = height() / 2;
    up_->setGeometry(0, 0, width(), upper);
    down_->setGeometry(0, upper, width(), height() - upper);
}

} // namespace glim
