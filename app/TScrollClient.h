// The window's client area as a scrollable surface: it keeps itself as large
// as the extent of its visible children, so that the scroll area around it
// shows scroll bars once a control (a large frame) reaches beyond the window.
#pragma once

#include <QWidget>

namespace glim {

class TScrollClient : public QWidget {
    Q_OBJECT
public:
    explicit TScrollClient(QWidget* parent = nullptr);

    // Follows child's moves, resizes, showing and hiding from now on.
    void Track(QWidget* child);
    // The bottom-right extent of the visible tracked children.
    QSize ChildrenExtent() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fit();
};

} // namespace glim
