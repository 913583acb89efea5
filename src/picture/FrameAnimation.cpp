#include "picture/FrameAnimation.h"

#include <system_error>
#include <utility>

namespace tolvane {

PictureRect FrameRect(const GifFrame& frame)
{
    // Frame fields come from 16-bit values, so the sums fit.
    const auto left = static_cast<std::int32_t>(frame.left);
    const auto top = static_cast<std::int32_t>(frame.top);
    return {left, top, left + static_cast<std::int32_t>(frame.width),
        top + static_cast<std::int32_t>(frame.height)};
}

std::uint32_t DisplayTime(std::uint32_t delay)
{
    return delay < 5 ? 100u : delay * 10u;
}

FrameAnimation::FrameAnimation(FrameCanvas& canvas, FrameWaiter& waiter) : m_canvas(canvas), m_waiter(waiter)
{
}

FrameAnimation::~FrameAnimation()
{
    Halt();
}

void FrameAnimation::SetFrames(std::vector<GifFrame> frames, std::int32_t width, std::int32_t height)
{
    Halt();
    m_frames = std::move(frames);
    m_whole = {0, 0, width, height};
    m_currentFrame = 0;
}

bool FrameAnimation::Start()
{
    if (m_frames.size() < 2 || m_thread.joinable()) {
        return false;
    }
    try {
        m_thread = std::thread([this] { AnimationLoop(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void FrameAnimation::RequestStop()
{
    m_stopRequested = true;
    m_waiter.Wake();
}

void FrameAnimation::Halt()
{
    RequestStop();
    // Joined without a time limit: the wait has just been cut short, and a
    // thread left running could touch frames and canvas after they are gone.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_waiter.Reset();
    m_stopRequested = false;
}

void FrameAnimation::Dispose(const GifFrame& frame)
{
    switch (frame.disposal) {
    case 2:
        m_canvas.Fill(FrameRect(frame), m_background);
        break;
    case 3:
        m_canvas.RestoreArea(FrameRect(frame));
        break;
    default:
        break;
    }
}

void FrameAnimation::AnimationLoop()
{
    if (m_frames.empty()) {
        return;
    }
    std::uint32_t current = m_currentFrame;
    if (current >= m_frames.size()) {
        current = 0;
    }
    // After a halt the frame that was showing is cleared away first.
    Dispose(m_frames[current]);
    while (!m_stopRequested) {
        const GifFrame& frame = m_frames[current];
        const PictureRect rect = FrameRect(frame);
        if (frame.disposal == 3) {
            m_canvas.SaveArea(rect);
        }
        if (m_canvas.DrawFrame(current, rect)) {
            m_canvas.RequestRepaint();
        }
        if (m_stopRequested) {
            break;
        }
        m_waiter.WaitFor(DisplayTime(frame.delay));
        if (m_stopRequested) {
            break;
        }
        Dispose(frame);
        if (++current >= m_frames.size()) {
            current = 0;
            m_canvas.Fill(m_whole, m_background);
        }
        m_currentFrame = current;
    }
    m_currentFrame = current;
}

}  // namespace tolvane
