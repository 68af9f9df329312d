// tmr1's restart rule and precision.
#include "AppTestSupport.h"

#include "app/TIntervalTimer.h"

#include <gtest/gtest.h>

namespace {

// With a 400 ms period and a 200 ms wait, a running period has about 200 ms left, well under
// kRestartedAbove, while a restarted one has about 400, so the two cases stay apart despite
// scheduling jitter.
constexpr int kLong = 400;
constexpr int kWaited = 200;
// Remaining time after kWaited of kLong is about 200 ms; a restart gives
// about a full interval again.
constexpr int kRestartedAbove = 280;

class IntervalTimerTest : public testing::Test {
protected:
    void SetUp() override
    {
        timer.SetInterval(kLong);
        timer.SetEnabled(true);
        glimtest::Pump(kWaited);
        // Checks that the period is already partly used; without this the restart tests below
        // could pass with no restart at all.
        ASSERT_LT(timer.RemainingTime(), kRestartedAbove);
    }

    QApplication& app_ = glimtest::TestApp(); // before any timer
    glim::TIntervalTimer timer;
};

TEST_F(IntervalTimerTest, SameValuesDoNotRestartThePeriod)
{
    timer.SetInterval(kLong);
    timer.SetEnabled(true);
    EXPECT_LT(timer.RemainingTime(), kRestartedAbove);
}

TEST_F(IntervalTimerTest, NewIntervalRestartsThePeriod)
{
    timer.SetInterval(kLong + 100);
    EXPECT_GT(timer.RemainingTime(), kRestartedAbove);
    EXPECT_EQ(timer.Interval(), kLong + 100);
}

TEST_F(IntervalTimerTest, ReenablingRestartsThePeriod)
{
    timer.SetEnabled(false);
    // -1 marks a disabled timer.
    EXPECT_EQ(timer.RemainingTime(), -1);
    timer.SetEnabled(true);
    EXPECT_GT(timer.RemainingTime(), kRestartedAbove);
}

TEST(IntervalTimer, IsPreciseAndStartsStopped)
{
    glimtest::TestApp();
    glim::TIntervalTimer timer;
    EXPECT_EQ(timer.TimerType(), Qt::PreciseTimer);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 50);
    EXPECT_EQ(timer.RemainingTime(), -1);
}

TEST(IntervalTimer, NewIntervalOnStoppedTimerDoesNotStartIt)
{
    glimtest::TestApp();
    glim::TIntervalTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &glim::TIntervalTimer::Tick, [&] { ++ticks; });
    // On a stopped timer a 1 ms interval must give no ticks during 30 ms; enabling alone starts
    // it, and it then ticks at least 5 times within 2000 ms.
    timer.SetInterval(1);
    glimtest::Pump(30);
    EXPECT_EQ(ticks, 0);
    timer.SetEnabled(true);
    EXPECT_TRUE(glimtest::WaitUntil([&] { return ticks >= 5; }, 2000));
}

} // namespace
