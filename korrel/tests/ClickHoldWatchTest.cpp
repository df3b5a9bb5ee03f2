// The preview follows a click in the file pane once the button is up, or after half a second held.
#include "korrel/panes/file/ClickHoldWatch.h"

#include "testkit/FakeClock.h"

#include <gtest/gtest.h>

namespace {

using korrel::ClickHoldWatch;

TEST(ClickHoldWatch, ReleaseOrHalfASecondHeldMakesThePreviewDueOncePerClick)
{
    testkit::FakeClock clock(1000);
    ClickHoldWatch watch;
    EXPECT_FALSE(watch.TakeDue(clock.Now())) << "nothing before a click";

    // Released early: due at the next timer tick, once.
    watch.Press(clock.Now());
    clock.Advance(120);
    EXPECT_FALSE(watch.TakeDue(clock.Now()));
    watch.Release();
    EXPECT_TRUE(watch.TakeDue(clock.Now()));
    EXPECT_FALSE(watch.TakeDue(clock.Now()));

    // Held: not at 499 ms, at 500 ms, and the later release brings no second preview.
    watch.Press(clock.Now());
    clock.Advance(499);
    EXPECT_FALSE(watch.TakeDue(clock.Now()));
    clock.Advance(1);
    EXPECT_TRUE(watch.TakeDue(clock.Now()));
    watch.Release();
    clock.Advance(20);
    EXPECT_FALSE(watch.TakeDue(clock.Now()));
    EXPECT_EQ(watch.GetState(), ClickHoldWatch::State::Idle);

    // A release with no press before it does nothing.
    watch.Release();
    EXPECT_FALSE(watch.TakeDue(clock.Now()));
}

TEST(ClickHoldWatch, TheMillisecondCounterWrappingDoesNotFireEarlyOrLate)
{
    testkit::FakeClock clock(0xFFFFFF00u);
    ClickHoldWatch watch;
    watch.Press(clock.Now());
    clock.Advance(300); // past the wrap
    EXPECT_FALSE(watch.TakeDue(clock.Now()));
    clock.Advance(200);
    EXPECT_TRUE(watch.TakeDue(clock.Now()));
}

} // namespace
