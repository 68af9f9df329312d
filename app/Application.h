// Program-wide settings of the application object.
#pragma once

namespace glim {

// The program's name in the task bar; the window caption is separate.
inline constexpr const char* kApplicationTitle = "Zarnop Glimtrace";
// Base name of the desktop entry, which task bars match the window to.
inline constexpr const char* kDesktopFileName = "com.orvellin.Glimtrace";
// The 48 x 48 film-strip icon, compiled in as a resource.
inline constexpr const char* kIconResource = ":/icons/com.orvellin.Glimtrace.png";

// Registers the compiled-in resources (the icon). Idempotent.
void InitResources();

// Names the application, and gives it its icon, so that the task bar shows kApplicationTitle while
// the window's title stays exactly its caption. (Qt would append
// applicationDisplayName to every window title, so that stays unset.)
void ConfigureApplication();

} // namespace glim
