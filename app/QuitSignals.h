// SIGTERM and SIGHUP as a quit request of the window. The handler only
// writes a byte into a pipe (async-signal-safe); a socket notifier on the
// pipe's other end emits Quit from the event loop, so the request is handled
// as any event: at once when the window is idle, at the next pump of a
// conversion while one runs.
#pragma once

#include "base/SignalScope.h"
#include "base/UniqueFd.h"

#include <QObject>

class QSocketNotifier;

namespace glim {

// One at a time: the handler writes to the pipe of the one that lives.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

signals:
    void Quit();

private:
    struct Pipe {
        UniqueFd reader;
        UniqueFd writer;
    };
    static Pipe OpenPipe();
    void Drain();

    Pipe pipe_;
    QSocketNotifier* notifier_ = nullptr;
    SignalScope scope_; // last: handlers only while the pipe exists
};

} // namespace glim
