#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "picture/GifWalker.h"

namespace tolvane {

struct Rgb {
    std::uint8_t red = 255;
    std::uint8_t green = 255;
    std::uint8_t blue = 255;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Left, top, right, bottom; right and bottom are one past the last pixel.
struct PictureRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int64_t Width() const { return std::int64_t {right} - left; }
    std::int64_t Height() const { return std::int64_t {bottom} - top; }
    friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// The rectangle a frame covers on the picture.
PictureRect FrameRect(const GifFrame& frame);

// The drawing surface the animation draws on. All calls come from the
// animation thread while it runs.
class FrameCanvas {
public:
    virtual ~FrameCanvas() = default;
    // Draws frame `index` of the frame list into `rect`; false when it failed.
    virtual bool DrawFrame(std::size_t index, const PictureRect& rect) = 0;
    virtual void Fill(const PictureRect& rect, Rgb colour) = 0;
    // Keeps a copy of the area, replacing any copy kept before.
    virtual void SaveArea(const PictureRect& rect) = 0;
    // Copies the kept area back onto `rect` and drops it; nothing when none is kept.
    virtual void RestoreArea(const PictureRect& rect) = 0;
    // Asks for the picture to be shown again; must not block.
    virtual void RequestRepaint() = 0;
};

// The wait between frames, which a halt must be able to cut short.
// It behaves like a manual-reset event: once woken, every wait returns at
// once until Reset.
class FrameWaiter {
public:
    virtual ~FrameWaiter() = default;
    // True when the wait ended because the waiter is woken, false when the
    // time ran out.
    virtual bool WaitFor(std::uint32_t milliseconds) = 0;
    virtual void Wake() = 0;
    virtual void Reset() = 0;
};

// How long a frame stays: ten milliseconds per hundredth of a second in
// 32-bit arithmetic, and 100 ms for delays below 5, which many files use
// for "as fast as possible".
std::uint32_t DisplayTime(std::uint32_t delay);

// Plays a frame list on a canvas, on a thread of its own, for ever until
// halted. A halted animation keeps its current frame and goes on from it.
class FrameAnimation {
public:
    FrameAnimation(FrameCanvas& canvas, FrameWaiter& waiter);
    ~FrameAnimation();
    FrameAnimation(const FrameAnimation&) = delete;
    FrameAnimation& operator=(const FrameAnimation&) = delete;

    // Halts first; the current frame goes back to 0.
    void SetFrames(std::vector<GifFrame> frames, std::int32_t width, std::int32_t height);
    const std::vector<GifFrame>& Frames() const { return m_frames; }

    // Used by disposal method 2 and the clear at the loop-around; set it
    // only while no thread runs.
    void SetBackground(Rgb colour) { m_background = colour; }
    Rgb Background() const { return m_background; }

    // Starts the thread; false with fewer than two frames, when a thread
    // already runs, or when none could be started.
    bool Start();
    // Stops the thread and waits for it: set the flag, wake the wait, join,
    // reset the wait, clear the flag. Safe without a thread.
    void Halt();
    bool IsRunning() const { return m_thread.joinable(); }

    // The loop itself, on the calling thread; returns once a stop is asked.
    void AnimationLoop();
    // Asks the loop to end and cuts its wait short.
    void RequestStop();

    std::uint32_t CurrentFrame() const { return m_currentFrame.load(); }

private:
    void Dispose(const GifFrame& frame);

    FrameCanvas& m_canvas;
    FrameWaiter& m_waiter;
    std::vector<GifFrame> m_frames;
    PictureRect m_whole;
    Rgb m_background;
    std::atomic<bool> m_stopRequested {false};
    std::atomic<std::uint32_t> m_currentFrame {0};
    std::thread m_thread;
};

}  // namespace tolvane
