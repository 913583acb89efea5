#pragma once

#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

// The program's one way to run work off the GUI thread: on Qt's global
// thread pool, which the application waits for as it ends.
namespace tolvane::AsyncTask {

// Starts `task` on the pool; its future tells when it is done.
template <typename Task> auto Run(Task&& task)
{
    return QtConcurrent::run(std::forward<Task>(task));
}

// Runs `task` on the pool and returns its result on the calling thread.
// Meanwhile that thread serves its events in a loop of its own, so a modal
// progress dialog is painted and its cancel button answers.
template <typename Task> std::invoke_result_t<Task> RunAndWait(Task&& task)
{
    using Result = std::invoke_result_t<Task>;
    // The result passes under a lock of its own, not through the future:
    // Qt's result store is emptied by the pool thread as it ends the task,
    // which could overlap this thread's reading of it.
    std::mutex lock;
    std::optional<Result> result;
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    // Connected before the future is set: the watcher tells of a task
    // that is already done through the loop as well.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(Run([&] {
        Result value = task();
        const std::lock_guard<std::mutex> guard(lock);
        result.emplace(std::move(value));
    }));
    loop.exec();
    const std::lock_guard<std::mutex> guard(lock);
    return std::move(*result);
}

}  // namespace tolvane::AsyncTask
