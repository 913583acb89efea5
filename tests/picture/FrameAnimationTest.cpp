#include "picture/FrameAnimation.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "picture/StopEvent.h"

using tolvane::FrameAnimation;
using tolvane::GifFrame;
using tolvane::PictureRect;
using tolvane::Rgb;

namespace {

std::string Show(const PictureRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
        std::to_string(r.bottom);
}

// Everything the loop does, in order, as readable lines.
class Recorder {
public:
    void Add(std::string line)
    {
        const std::lock_guard lock(m_mutex);
        m_lines.push_back(std::move(line));
        m_changed.notify_all();
    }
    std::vector<std::string> Lines()
    {
        const std::lock_guard lock(m_mutex);
        return m_lines;
    }
    void Clear()
    {
        const std::lock_guard lock(m_mutex);
        m_lines.clear();
    }
    void AwaitLine(const std::string& line)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(
            lock, [&] { return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end(); });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
};

class FakeCanvas final : public tolvane::FrameCanvas {
public:
    explicit FakeCanvas(Recorder& log) : m_log(log) { }
    std::size_t failingFrame = SIZE_MAX;

    bool DrawFrame(std::size_t index, const PictureRect& rect) override
    {
        m_log.Add("draw " + std::to_string(index) + " at " + Show(rect));
        return index != failingFrame;
    }
    void Fill(const PictureRect& rect, Rgb c) override
    {
        m_log.Add("fill " + Show(rect) + " with " + std::to_string(c.red) + "," + std::to_string(c.green) +
            "," + std::to_string(c.blue));
    }
    void SaveArea(const PictureRect& rect) override { m_log.Add("save " + Show(rect)); }
    void RestoreArea(const PictureRect& rect) override { m_log.Add("restore " + Show(rect)); }
    void RequestRepaint() override { m_log.Add("repaint"); }

private:
    Recorder& m_log;
};

// Returns from every wait at once, keeps a clock of the time waited, and
// asks the animation to stop after a given number of waits.
class FakeWaiter final : public tolvane::FrameWaiter {
public:
    explicit FakeWaiter(Recorder& log) : m_log(log) { }
    FrameAnimation* animation = nullptr;
    int stopAfter = 1;
    std::uint64_t clock = 0;

    bool WaitFor(std::uint32_t milliseconds) override
    {
        m_log.Add("wait " + std::to_string(milliseconds));
        clock += milliseconds;
        if (--stopAfter == 0) {
            animation->RequestStop();
        }
        return false;  // the animation reads its own stop flag after every wait
    }
    void Wake() override { m_log.Add("wake"); }
    void Reset() override { m_log.Add("reset"); }

private:
    Recorder& m_log;
};

GifFrame Frame(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t height,
    std::uint32_t delay = 10, std::uint32_t disposal = 1)
{
    return {width, height, left, top, delay, disposal};
}

// Runs the loop on the test's own thread and keeps only the canvas and wait lines.
struct LoopFixture {
    Recorder log;
    FakeCanvas canvas {log};
    FakeWaiter waiter {log};
    FrameAnimation animation {canvas, waiter};

    explicit LoopFixture(std::vector<GifFrame> frames)
    {
        waiter.animation = &animation;
        animation.SetFrames(std::move(frames), 20, 10);
        animation.SetBackground({1, 2, 3});
        log.Clear();
    }
    std::vector<std::string> Run(int waits)
    {
        waiter.stopAfter = waits;
        animation.AnimationLoop();
        std::vector<std::string> lines;
        for (const std::string& line : log.Lines()) {
            if (line != "wake" && line != "reset") {
                lines.push_back(line);
            }
        }
        log.Clear();
        return lines;
    }
};

TEST(FrameAnimation, DisplayTimeFollowsTheDelay)
{
    const struct {
        std::uint32_t delay;
        std::uint32_t milliseconds;
    } cases[] = {{0, 100}, {1, 100}, {2, 100}, {3, 100}, {4, 100}, {5, 50}, {10, 100}, {300, 3000},
        {GifFrame::kNoDelay, 4294967286u}};
    for (const auto& c : cases) {
        EXPECT_EQ(tolvane::DisplayTime(c.delay), c.milliseconds) << "delay " << c.delay;
    }

    LoopFixture loop({Frame(0, 0, 1, 1, 4), Frame(0, 0, 1, 1, 5), Frame(0, 0, 1, 1, 300)});
    loop.Run(3);
    EXPECT_EQ(loop.waiter.clock, 100u + 50u + 3000u);
}

TEST(FrameAnimation, BannerPlaysAtTenFramesASecond)
{
    std::vector<GifFrame> frames(48, Frame(0, 0, 420, 420, 4, 1));
    LoopFixture loop(frames);
    loop.Run(48);
    EXPECT_EQ(loop.waiter.clock, 4800u);
}

TEST(FrameAnimation, DisposalDecidesWhatAFrameLeavesBehind)
{
    const std::string r = "2,1,5,5";
    const struct {
        std::uint32_t disposal;
        std::vector<std::string> lines;
    } cases[] = {
        {0, {"draw 0 at " + r, "repaint", "wait 100", "draw 1 at 0,0,4,4", "repaint", "wait 100"}},
        {1, {"draw 0 at " + r, "repaint", "wait 100", "draw 1 at 0,0,4,4", "repaint", "wait 100"}},
        {2,
            {"fill " + r + " with 1,2,3", "draw 0 at " + r, "repaint", "wait 100",
                "fill " + r + " with 1,2,3", "draw 1 at 0,0,4,4", "repaint", "wait 100"}},
        {3,
            {"restore " + r, "save " + r, "draw 0 at " + r, "repaint", "wait 100", "restore " + r,
                "draw 1 at 0,0,4,4", "repaint", "wait 100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("disposal " + std::to_string(c.disposal));
        LoopFixture loop({Frame(2, 1, 3, 4, 10, c.disposal), Frame(0, 0, 4, 4, 10, 0)});
        EXPECT_EQ(loop.Run(2), c.lines);
    }
}

TEST(FrameAnimation, LastFrameClearsThePictureAndStartsOver)
{
    LoopFixture loop({Frame(0, 0, 2, 2), Frame(1, 1, 2, 2)});
    EXPECT_EQ(loop.Run(3),
        (std::vector<std::string> {"draw 0 at 0,0,2,2", "repaint", "wait 100", "draw 1 at 1,1,3,3", "repaint",
            "wait 100", "fill 0,0,20,10 with 1,2,3", "draw 0 at 0,0,2,2", "repaint", "wait 100"}));
    EXPECT_EQ(loop.animation.CurrentFrame(), 0u);
}

TEST(FrameAnimation, FailedDrawingAsksNoRepaint)
{
    LoopFixture loop({Frame(0, 0, 2, 2), Frame(1, 1, 2, 2)});
    loop.canvas.failingFrame = 0;
    EXPECT_EQ(loop.Run(2),
        (std::vector<std::string> {
            "draw 0 at 0,0,2,2", "wait 100", "draw 1 at 1,1,3,3", "repaint", "wait 100"}));
}

TEST(FrameAnimation, HaltedAnimationGoesOnFromTheFrameShowing)
{
    LoopFixture loop({Frame(0, 0, 2, 2), Frame(1, 1, 2, 2, 10, 2), Frame(0, 0, 3, 3)});
    loop.Run(2);
    EXPECT_EQ(loop.animation.CurrentFrame(), 1u);

    loop.animation.Halt();
    EXPECT_EQ(loop.log.Lines(), (std::vector<std::string> {"wake", "reset"}));
    EXPECT_EQ(loop.animation.CurrentFrame(), 1u);

    // The frame that was showing is disposed of, then shown again.
    EXPECT_EQ(loop.Run(1),
        (std::vector<std::string> {"fill 1,1,3,3 with 1,2,3", "draw 1 at 1,1,3,3", "repaint", "wait 100"}));
}

TEST(FrameAnimation, StartsOnlyWithFramesToAnimate)
{
    Recorder log;
    FakeCanvas canvas(log);
    tolvane::StopEvent event;
    FrameAnimation animation(canvas, event);
    EXPECT_FALSE(animation.Start());
    animation.SetFrames({Frame(0, 0, 1, 1)}, 1, 1);
    EXPECT_FALSE(animation.Start());
    EXPECT_FALSE(animation.IsRunning());
    animation.Halt();  // nothing to stop
}

TEST(FrameAnimation, HaltCutsALongWaitShortAndJoinsTheThread)
{
    Recorder log;
    FakeCanvas canvas(log);
    tolvane::StopEvent event;
    FrameAnimation animation(canvas, event);
    // Frames without a control block rest for about 50 days.
    animation.SetFrames({Frame(0, 0, 1, 1, GifFrame::kNoDelay), Frame(0, 0, 1, 1, GifFrame::kNoDelay)}, 1, 1);

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(animation.Start());
        EXPECT_FALSE(animation.Start());  // one thread at a time
        log.AwaitLine("repaint");
        animation.Halt();
        EXPECT_FALSE(animation.IsRunning());
        EXPECT_EQ(animation.CurrentFrame(), 0u);
        log.Clear();
    }
}

TEST(StopEvent, StaysSetUntilReset)
{
    tolvane::StopEvent event;
    event.Wake();
    EXPECT_TRUE(event.WaitFor(0xFFFFFFFFu));  // returns at once: the event is set
    EXPECT_TRUE(event.WaitFor(0xFFFFFFFFu));
    event.Reset();
    EXPECT_FALSE(event.WaitFor(0));
}

}  // namespace
