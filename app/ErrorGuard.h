// The one guard every event handler of the program runs under. An error that
// leaves a handler is handed to the application-wide hook (the window's
// ApplicationEvents1Exception, which discards it) instead of unwinding into
// Qt's own frames, where an exception is undefined behaviour. The handler has
// ended at the failing step; the event loop and a running timer go on.
#pragma once

#include <exception>
#include <functional>
#include <utility>

class QObject;

namespace glim {

using ErrorHook = std::function<void(QObject* sender, std::exception_ptr error)>;

// Installs the hook that receives every escaped error (an empty hook drops them).
void SetErrorHook(ErrorHook hook);

// Hands one error to the hook. Never throws.
void HandleError(QObject* sender, std::exception_ptr error) noexcept;

template <class Handler>
void RunGuarded(QObject* sender, Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        HandleError(sender, std::current_exception());
    }
}

} // namespace glim
