// ud1: a spin control attached to a number box. Qt's QSpinBox is one widget
// that owns its text and clamps silently; the quality setting needs the other
// kind: two arrow buttons beside a separate edit box, which announce every
// step BEFORE it happens with the proposed position (one past the end when
// the control already stands there), let the handler refuse it, and then
// write the position into the box. The up and down arrow keys in the box
// step it too; typing into the box only changes the box.
#pragma once

#include "batch/UpDownDirection.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class QLineEdit;
class QToolButton;

namespace glim {

class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);

    // The box the control writes its position into (and reads it back from
    // before a step, so a number typed there is where the step starts).
    void SetAssociate(QLineEdit* edit);

    void SetRange(int minimum, int maximum);
    int Min() const noexcept { return min_; }
    int Max() const noexcept { return max_; }
    int Position() const noexcept { return position_; }
    void SetPosition(int position);

    // Called before each step; the step happens only if allowChange is
    // still true afterwards. It runs inside Qt's event delivery, so it must
    // not throw (the window runs its handler under its error guard).
    using ChangingHandler = std::function<void(bool& allowChange, int16_t proposed, TUpDownDirection direction)>;
    void SetChangingHandler(ChangingHandler handler);

    // One step, as a click on the up or down button makes it.
    void Step(TUpDownDirection direction);

    QToolButton* UpButton() const noexcept { return up_; }
    QToolButton* DownButton() const noexcept { return down_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void TakePositionFromAssociate();
    void WritePosition();

    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    QLineEdit* associate_ = nullptr;
    ChangingHandler changing_;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

} // namespace glim
