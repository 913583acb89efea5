#include "payroll/workbook/RowCheckThread.h"

#include <algorithm>
#include <utility>

namespace tolvane {

RowCheckThread::RowCheckThread(
    std::function<bool(const PayrollRow&)> check, std::function<void(const PayrollRow&)> ahead)
    : m_check(std::move(check)), m_ahead(std::move(ahead)), m_thread([this] { Run(); })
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

bool RowCheckThread::Put(const PayrollRow& row)
{
    if (!m_wanted.load(std::memory_order_relaxed))
        return false;
    if (m_filling.used == m_filling.rows.size())
        m_filling.rows.emplace_back();
    m_filling.rows[m_filling.used++] = row;
    if (m_filling.used == kBatchRows)
        Send();
    return true;
}

void RowCheckThread::Send()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_waiting.size() < kWaitingBatches; });
    m_waiting.push_back(std::move(m_filling));
    if (m_spare.empty()) {
        m_filling = Batch();
    } else {
        m_filling = std::move(m_spare.back());
        m_spare.pop_back();
    }
    m_filling.used = 0;
    lock.unlock();
    m_changed.notify_all();
}

void RowCheckThread::Finish()
{
    if (!m_thread.joinable())
        return;
    if (m_filling.used > 0)
        Send();
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
    m_thread.join();
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
}

void RowCheckThread::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return !m_waiting.empty() || m_closed; });
        if (m_waiting.empty())
            return;
        Batch batch = std::move(m_waiting.front());
        m_waiting.erase(m_waiting.begin());
        lock.unlock();
        m_changed.notify_all();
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
            m_wanted.store(false, std::memory_order_relaxed);
            lock.lock();
            m_error = std::current_exception();
            continue;
        }
        lock.lock();
        m_spare.push_back(std::move(batch));
    }
}

}  // namespace tolvane
