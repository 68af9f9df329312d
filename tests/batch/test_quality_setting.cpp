// The spin control's notices: which proposals become the quality and what the
// status bar says about them.
#include "FakeBatchWindow.h"

#include "batch/TQualitySetting.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using glim::TUpDownDirection;

// One notice to replay: the quality the setting starts at, the value and direction the spin
// control proposes, and the quality and status lines expected afterwards.
struct StepCase {
    std::string what;
    int32_t quality; // before the notice
    int16_t proposed;
    TUpDownDirection direction;
    int32_t expectQuality;
    std::vector<std::string> expectStatuses;
};

TEST(QualitySetting, SpinControlNotices)
{
    // Going by these cases, a proposal from 1 to 6 becomes the quality and gives one "Quality = n"
    // status line, whatever the direction. A proposal of 0, 7, a negative or either 16-bit extreme
    // leaves the quality as it was and gives no status line.
    const std::vector<StepCase> cases{
        {"one step up from the start", 3, 4, TUpDownDirection::updUp, 4, {"Quality = 4"}},
        {"one step down from the start", 3, 2, TUpDownDirection::updDown, 2, {"Quality = 2"}},
        {"up to the coarsest", 5, 6, TUpDownDirection::updUp, 6, {"Quality = 6"}},
        {"down to the finest", 2, 1, TUpDownDirection::updDown, 1, {"Quality = 1"}},
        {"up at the top end: 7 is ignored", 6, 7, TUpDownDirection::updUp, 6, {}},
        {"down at the bottom end: 0 is ignored", 1, 0, TUpDownDirection::updDown, 1, {}},
        {"the direction plays no part", 3, 5, TUpDownDirection::updNone, 5, {"Quality = 5"}},
        {"a negative proposal", 1, -1, TUpDownDirection::updDown, 1, {}},
        {"the 16-bit extremes", 3, INT16_MAX, TUpDownDirection::updUp, 3, {}},
        {"the 16-bit extremes, low", 3, INT16_MIN, TUpDownDirection::updDown, 3, {}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        glimtest::FakeBatchWindow window;
        // Each case runs with the permission flag in and out. The same expectations hold for both,
        // so the flag neither decides the outcome nor gets written.
        for (const bool allowIn : {true, false}) {
            // A fresh setting for each pass, so a change the first pass made cannot carry into the
            // second.
            glim::TQualitySetting setting(window, c.quality);
            bool allow = allowIn;
            // The window lives across both passes, so without this the first pass's status line
            // would still be there when the second is checked.
            window.statuses.clear();
            setting.ud1ChangingEx(allow, c.proposed, c.direction);
            EXPECT_EQ(allow, allowIn) << "the permission flag is left as it came";
            EXPECT_EQ(setting.Quality(), c.expectQuality);
            EXPECT_EQ(window.statuses, c.expectStatuses);
        }
    }
}

} // namespace
