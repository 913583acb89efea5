#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "picture/FrameAnimation.h"

namespace tolvane {

// A manual-reset event: once woken, waits return at once until Reset, so a
// wake that comes just before the wait begins is not lost.
class StopEvent final : public FrameWaiter {
public:
    bool WaitFor(std::uint32_t milliseconds) override;
    void Wake() override;
    void Reset() override;

private:
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_set = false;
};

}  // namespace tolvane
