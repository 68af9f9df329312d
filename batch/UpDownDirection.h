// Which way the spin control beside the quality box is about to move. Apart
// from the quality setting, so the widget that reports it needs none of the
// setting's logic.
#pragma once

namespace glim {

// The quality setting ignores it; the window passes it for completeness.
enum class TUpDownDirection { updNone, updUp, updDown };

} // namespace glim
