// A group box that reports a click on itself: on its frame, its caption or
// its free area, not on a control inside it. The quality and donation panels
// close this way.
#pragma once

#include <QGroupBox>

namespace glim {

class TClickPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TClickPanel(const QString& caption, QWidget* parent = nullptr);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // True when pos lies on the box itself rather than on a child; presses
    // that a child (a plain label) leaves unhandled also arrive here.
    bool OnBoxItself(const QPoint& pos) const;

    bool pressed_ = false;
};

} // namespace glim
