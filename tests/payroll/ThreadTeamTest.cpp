#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <set>

#include "payroll/workbook/ThreadTeam.h"

namespace tolvane {
namespace {

// Every member runs the job once, under a number of its own; a team that
// gets no job ends all the same, and a team of none runs nothing.
TEST(ThreadTeam, EveryMemberRunsTheJobOnce)
{
    for (const unsigned size : {0u, 1u, 2u, 7u}) {
        SCOPED_TRACE(size);
        std::mutex mutex;
        std::multiset<unsigned> members;
        const std::function<void(unsigned)> job = [&](unsigned member) {
            const std::lock_guard lock(mutex);
            members.insert(member);
        };
        {
            ThreadTeam team(size);
            EXPECT_EQ(team.Started(), size > 0);
            team.Run(job);
            team.Join();
        }
        std::multiset<unsigned> expected;
        for (unsigned member = 0; member < size; ++member)
            expected.insert(member);
        EXPECT_EQ(members, expected);

        const ThreadTeam idle(size);  // dismissed without a job: its members end
    }
}

}  // namespace
}  // namespace tolvane
