#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "payroll/workbook/WorkbookLoad.h"

namespace tolvane {

// Hands rows to `check` on a thread of its own, in the order they were put,
// so that reading a large sheet and checking its rows overlap. Rows travel in
// batches whose strings keep their room, and at most a few batches wait, so
// the memory stays that of a few thousand rows.
class RowCheckThread {
public:
    // `check` says false once it wants no further rows; later rows are dropped.
    // `ahead`, when given, sees each row a few rows before `check` does, so
    // that what its check will look up can be loaded meanwhile.
    explicit RowCheckThread(std::function<bool(const PayrollRow&)> check,
        std::function<void(const PayrollRow&)> ahead = {});
    ~RowCheckThread();
    RowCheckThread(const RowCheckThread&) = delete;
    RowCheckThread& operator=(const RowCheckThread&) = delete;

    // False once `check` wants no further rows.
    bool Put(const PayrollRow& row);
    // Waits until every row put has been checked; throws what `check` threw.
    void Finish();

private:
    struct Batch {
        std::vector<PayrollRow> rows;  // slots, reused
        size_t used = 0;
    };

    void Run();
    void Send();

    static constexpr size_t kBatchRows = 256;
    static constexpr size_t kWaitingBatches = 4;
    static constexpr size_t kRowsAhead = 16;

    std::function<bool(const PayrollRow&)> m_check;
    std::function<void(const PayrollRow&)> m_ahead;
    Batch m_filling;
    std::vector<Batch> m_waiting;  // in order, oldest first
    std::vector<Batch> m_spare;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_closed = false;
    std::atomic<bool> m_wanted {true};
    std::exception_ptr m_error;
    std::thread m_thread;
};

}  // namespace tolvane
