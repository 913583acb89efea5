#include "payroll/workbook/RowCheckThread.h"

#include <algorithm>
#include <utility>

namespace tolvane {

RowCheckThread::RowCheckThread(std::function<void(QueuedRow&)> prepare,
    std::function<bool(const QueuedRow&)> check, std::function<void(const QueuedRow&)> ahead)
    : m_prepare(std::move(prepare)), m_check(std::move(check)), m_ahead(std::move(ahead)),
      m_preparing([this] { Prepare(); }), m_checking([this] { Check(); })
{
}

RowCheckThread::~RowCheckThread()
{
    try {
        Finish();
    } catch (...) {
        // Only reached while another exception leaves the caller.
    }
}

bool RowCheckThread::Put(PayrollRow& row)
{
    if (!m_wanted.load(std::memory_order_relaxed))
        return false;
    if (m_filling.used == m_filling.rows.size())
        m_filling.rows.emplace_back();
    PayrollRow& slot = m_filling.rows[m_filling.used++].row;
    std::swap(slot, row);
    row.cells.resize(slot.cells.size());
    if (m_filling.used == kBatchRows)
        Push(m_toPrepare, m_filling, true);
    return true;
}

void RowCheckThread::Push(Queue& queue, Batch& batch, bool refill)
{
    std::unique_lock lock(m_mutex);
    queue.putterWaits = true;
    m_changed.wait(lock, [&] { return queue.batches.size() < kWaitingBatches; });
    queue.putterWaits = false;
    queue.batches.push_back(std::move(batch));
    batch = Batch();
    if (refill && !m_spare.empty()) {
        batch = std::move(m_spare.back());
        m_spare.pop_back();
    }
    batch.used = 0;
    const bool wake = queue.takerWaits;
    lock.unlock();
    if (wake)
        m_changed.notify_all();
}

bool RowCheckThread::Take(Queue& queue, Batch& batch)
{
    std::unique_lock lock(m_mutex);
    queue.takerWaits = true;
    m_changed.wait(lock, [&] { return !queue.batches.empty() || queue.closed; });
    queue.takerWaits = false;
    if (queue.batches.empty())
        return false;
    // The batch taken last time goes back to the spares.
    if (!batch.rows.empty())
        m_spare.push_back(std::move(batch));
    batch = std::move(queue.batches.front());
    queue.batches.erase(queue.batches.begin());
    const bool wake = queue.putterWaits;
    lock.unlock();
    if (wake)
        m_changed.notify_all();
    return true;
}

void RowCheckThread::Close(Queue& queue)
{
    {
        const std::lock_guard lock(m_mutex);
        queue.closed = true;
    }
    m_changed.notify_all();
}

void RowCheckThread::Fail()
{
    m_wanted.store(false, std::memory_order_relaxed);
    const std::lock_guard lock(m_mutex);
    if (!m_error)
        m_error = std::current_exception();
}

void RowCheckThread::Finish()
{
    if (!m_preparing.joinable())
        return;
    if (m_filling.used > 0)
        Push(m_toPrepare, m_filling, true);
    Close(m_toPrepare);
    m_preparing.join();
    m_checking.join();
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
}

void RowCheckThread::Prepare()
{
    Batch batch;
    while (Take(m_toPrepare, batch)) {
        try {
            for (size_t i = 0; i < batch.used && m_wanted.load(std::memory_order_relaxed); ++i)
                m_prepare(batch.rows[i]);
        } catch (...) {
            Fail();
        }
        // Only the reader fills batches: a spare held here while this thread
        // waits would make the reader allocate a fresh one.
        Push(m_toCheck, batch, false);
    }
    Close(m_toCheck);
}

void RowCheckThread::Check()
{
    Batch batch;
    while (Take(m_toCheck, batch)) {
        try {
            for (size_t i = 0; m_ahead && i < std::min(kRowsAhead, batch.used); ++i)
                m_ahead(batch.rows[i]);
            for (size_t i = 0; i < batch.used && m_wanted.load(std::memory_order_relaxed); ++i) {
                if (m_ahead && i + kRowsAhead < batch.used)
                    m_ahead(batch.rows[i + kRowsAhead]);
                if (!m_check(batch.rows[i]))
                    m_wanted.store(false, std::memory_order_relaxed);
            }
        } catch (...) {
            Fail();
        }
    }
}

}  // namespace tolvane
