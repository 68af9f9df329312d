#include "app/ErrorGuard.h"

namespace glim {
namespace {

ErrorHook& Hook()
{
    static ErrorHook hook;
    return hook;
}

} // namespace

void SetErrorHook(ErrorHook hook)
{
    Hook() = std::move(hook);
}

void HandleError(QObject* sender, std::exception_ptr error) noexcept
{
    try {
        if (Hook())
            Hook()(sender, std::move(error));
    } catch (...) {
        // A hook that fails itself has nowhere left to report to.
    }
}

} // namespace glim
