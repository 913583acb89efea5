#pragma once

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
    QFutureWatcher<std::invoke_result_t<Task>> watcher;
    QEventLoop loop;
    // Connected before the future is set: the watcher tells of a task
    // that is already done through the loop as well.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(Run(std::forward<Task>(task)));
    loop.exec();
    // A copy, not takeResult(): taking empties the result store on this
    // thread while the pool thread may still be destroying its task, which
    // empties the same store when its reference is the last.
    return watcher.future().result();
}

}  // namespace tolvane::AsyncTask
