#pragma once

#include <atomic>
#include <cstdint>

namespace tolvane {

// How far a long load has come, and whether the user stopped it. The thread
// that loads installs one with ScopedReadProgress; the readers and the text
// route report each row or line to it, and stop once it is cancelled. A
// thread without one reports nothing and is never stopped.
struct ReadProgress {
    std::atomic<uint64_t> rows {0};  // the row or line being read
    std::atomic<bool> cancelled {false};
};

inline ReadProgress*& CurrentReadProgress()
{
    thread_local ReadProgress* progress = nullptr;
    return progress;
}

class ScopedReadProgress {
public:
    explicit ScopedReadProgress(ReadProgress& progress) : m_previous(CurrentReadProgress())
    {
        CurrentReadProgress() = &progress;
    }
    ~ScopedReadProgress() { CurrentReadProgress() = m_previous; }
    ScopedReadProgress(const ScopedReadProgress&) = delete;
    ScopedReadProgress& operator=(const ScopedReadProgress&) = delete;

private:
    ReadProgress* m_previous;
};

// Notes that `row` is being read; false once the load was cancelled, and the
// reader then stops as it would at the end of its input.
inline bool NoteRowRead(uint64_t row)
{
    ReadProgress* progress = CurrentReadProgress();
    if (!progress)
        return true;
    progress->rows.store(row, std::memory_order_relaxed);
    return !progress->cancelled.load(std::memory_order_relaxed);
}

}  // namespace tolvane
