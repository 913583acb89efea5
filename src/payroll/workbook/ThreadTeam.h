#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace tolvane {

// Threads started ahead of the job they are for, so that starting them goes
// on beside what comes before it: the calling thread starts only the first,
// which starts the others. Each member runs the job once, given its number
// (the first is 0); a team never given a job just ends.
class ThreadTeam {
public:
    explicit ThreadTeam(unsigned size);
    // Dismisses a team without a job, then waits for every member.
    ~ThreadTeam();
    ThreadTeam(const ThreadTeam&) = delete;
    ThreadTeam& operator=(const ThreadTeam&) = delete;

    // Whether any member could be started; without one, Run does nothing.
    bool Started() const { return m_first.joinable(); }
    // Hands every member `job`, once; it must outlive the team's members,
    // which Join waits for.
    void Run(const std::function<void(unsigned member)>& job);
    // Waits until every member has ended.
    void Join();

private:
    void Member(unsigned number);

    // 0 while the team waits, then kGiven or kDismissed; 32 bits, which the
    // system waits on directly.
    static constexpr uint32_t kGiven = 1;
    static constexpr uint32_t kDismissed = 2;
    std::atomic<uint32_t> m_state {0};
    const std::function<void(unsigned)>* m_job = nullptr;  // written before kGiven
    const unsigned m_size;
    std::thread m_first;
    std::vector<std::thread> m_others;  // the first member's, started and joined by it
};

}  // namespace tolvane
