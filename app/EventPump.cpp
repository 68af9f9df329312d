/*
 * Pumps pending events in bounded rounds, so a long handler lets the window repaint and commands
 * run between its steps.
 */
#include "app/EventPump.h"

#include <QAbstractEventDispatcher>

namespace glim {
namespace {

constexpr int kMaxRounds = 64;

} // namespace

void ProcessPendingEvents()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    for (int round = 0; round < kMaxRounds; ++round) {
        // processEvents returns false once a round handled nothing, which ends the loop early.
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

} // namespace glim
