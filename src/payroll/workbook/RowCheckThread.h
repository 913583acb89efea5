#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "payroll/RecordChecker.h"
#include "payroll/workbook/WorkbookLoad.h"
#include "text/Text.h"

namespace tolvane {

// A row on its way to its check, with what could be found out about it
// before its turn: its record line, and the record itself when it plainly
// passes every rule.
struct QueuedRow {
    PayrollRow row;
    Text line;
    std::optional<PassingRecord> passing;  // views into row.cells
};

// Hands rows to `check` in the order they were put, so that reading a large
// sheet and checking its rows overlap: `prepare` works on each row on one
// thread of its own, `check` on a second, and the reading goes on meanwhile.
// Rows travel in batches whose strings keep their room, and at most a few
// batches wait before each thread, so the memory stays that of a few
// thousand rows. A thread wakes another only when that one sleeps.
class RowCheckThread {
public:
    // `prepare` may only look at its row (it runs beside `check`); `check`
    // says false once it wants no further rows, and later rows are dropped.
    // `ahead`, when given, sees each row a few rows before `check` does, on
    // the same thread, so that what its check will look up can be loaded
    // meanwhile.
    RowCheckThread(std::function<void(QueuedRow&)> prepare, std::function<bool(const QueuedRow&)> check,
        std::function<void(const QueuedRow&)> ahead = {});
    ~RowCheckThread();
    RowCheckThread(const RowCheckThread&) = delete;
    RowCheckThread& operator=(const RowCheckThread&) = delete;

    // False once `check` wants no further rows. The row's contents are taken
    // (swapped with a spare row's, whose room they reuse); `row` comes back
    // with as many cells, each to be overwritten.
    bool Put(PayrollRow& row);
    // Waits until every row put has been checked; throws what `prepare` or
    // `check` threw.
    void Finish();

private:
    struct Batch {
        std::vector<QueuedRow> rows;  // slots, reused
        size_t used = 0;
    };
    // Batches between two threads, oldest first.
    struct Queue {
        std::vector<Batch> batches;
        bool closed = false;      // nothing more comes
        bool putterWaits = false;  // for room
        bool takerWaits = false;   // for a batch
    };

    void Prepare();
    void Check();
    // Moves `batch` to the end of `queue` once it has room; with `refill`,
    // `batch` gets a spare to fill again, else it is left empty.
    void Push(Queue& queue, Batch& batch, bool refill);
    // The oldest batch of `queue`; false once it is closed and empty.
    bool Take(Queue& queue, Batch& batch);
    void Close(Queue& queue);
    void Fail();

    static constexpr size_t kBatchRows = 2048;
    static constexpr size_t kWaitingBatches = 2;
    static constexpr size_t kRowsAhead = 16;

    std::function<void(QueuedRow&)> m_prepare;
    std::function<bool(const QueuedRow&)> m_check;
    std::function<void(const QueuedRow&)> m_ahead;
    // Written by the reading thread for every row: on cache lines of its own,
    // apart from what the other threads read for every row.
    alignas(64) Batch m_filling;
    alignas(64) std::mutex m_mutex;
    std::condition_variable m_changed;
    Queue m_toPrepare;
    Queue m_toCheck;
    std::vector<Batch> m_spare;
    std::atomic<bool> m_wanted {true};
    std::exception_ptr m_error;
    std::thread m_preparing;
    std::thread m_checking;
};

}  // namespace tolvane
