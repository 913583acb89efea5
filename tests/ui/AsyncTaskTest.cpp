#include "ui/platform/AsyncTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include <QThread>
#include <QTimer>

#include "support/Widgets.h"

namespace tolvane {
namespace {

// The task waits for an event only the waiting thread can deliver: run in
// place, or waited for without serving events, it would see none.
TEST(AsyncTask, RunAndWaitServesTheCallersEventsAndReturnsTheResult)
{
    test::EnsureApplication();
    std::atomic<bool> served {false};
    QTimer::singleShot(0, [&served] { served.store(true); });
    const auto [sawEvent, ranOn] = AsyncTask::RunAndWait([&served] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!served.load() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return std::pair(served.load(), QThread::currentThread());
    });
    EXPECT_TRUE(sawEvent);
    EXPECT_NE(ranOn, QThread::currentThread());
}

}  // namespace
}  // namespace tolvane
