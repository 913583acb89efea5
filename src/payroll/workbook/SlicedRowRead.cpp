#include "payroll/workbook/SlicedRowRead.h"

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "payroll/workbook/PayrollRowStream.h"
#include "payroll/workbook/ReadProgress.h"

namespace tolvane {

namespace {

// Where the used range starts: the sheet's first value cell, as
// PayrollRowStream takes it, and the rows the sheet says it spans.
class FirstCell final : public SheetCellSink {
public:
    bool OnCell(uint32_t row, uint32_t col, CellValue& value) override
    {
        if (value.kind == CellValue::Kind::Empty || row == 0 || col == 0)
            return true;
        column = col;
        return false;
    }
    void OnRowCountHint(uint64_t rows) override
    {
        if (column == 0)
            rowsHint = rows;
    }

    uint32_t column = 0;
    uint64_t rowsHint = 0;
};

// What reading one slice came to.
struct SliceOutcome {
    std::atomic<bool> taken {false};
    std::atomic<bool> done {false};
    bool sound = false;  // read to its end, nothing in it asking for the sheet read in one go
    size_t cells = 0;
    size_t valueCells = 0;
    uint64_t textBytes = 0;
    uint32_t lastRow = 0;
};

// Reads the slices on threads of their own, in order of their numbers, each
// slice whole on one thread; a slice no thread has taken yet when its turn
// comes is read by the one that waits for it.
class SliceWorkers {
public:
    SliceWorkers(const ExcelBridge& bridge, const std::vector<SheetSlice>& slices, const PayrollRange& range,
        const SliceReading& reading)
        : m_bridge(bridge), m_slices(slices), m_range(range), m_reading(reading), m_outcomes(slices.size())
    {
        try {
            for (unsigned i = 0; i < reading.threads && i + 1 < slices.size(); ++i)
                m_threads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // Fewer threads, or none: the waiting thread reads the rest.
        }
    }

    ~SliceWorkers()
    {
        m_stop.store(true, std::memory_order_relaxed);
        for (std::thread& thread : m_threads)
            thread.join();
    }

    SliceWorkers(const SliceWorkers&) = delete;
    SliceWorkers& operator=(const SliceWorkers&) = delete;

    // Slice `index` once it is read.
    const SliceOutcome& Wait(size_t index)
    {
        SliceOutcome& outcome = m_outcomes[index];
        if (!outcome.taken.exchange(true, std::memory_order_relaxed))
            Read(index);
        outcome.done.wait(false, std::memory_order_acquire);
        return outcome;
    }

private:
    void Work()
    {
        for (size_t index = 0; index < m_slices.size() && !m_stop.load(std::memory_order_relaxed); ++index) {
            if (!m_outcomes[index].taken.exchange(true, std::memory_order_relaxed))
                Read(index);
        }
    }

    void Read(size_t index)
    {
        SliceOutcome& outcome = m_outcomes[index];
        try {
            const PayrollRowStream::RowVisit prepare = [&](PayrollRow& row) {
                m_reading.prepare(index, row);
                return true;
            };
            PayrollRowStream stream(m_range, prepare);
            const WorkbookStatus status = m_bridge.StreamCellSlice(m_slices[index], stream);
            outcome.sound = status == WorkbookStatus::Ok && !stream.NeedsWholeSheet();
            if (outcome.sound)
                stream.Finish();
            outcome.cells = stream.CellsSeen();
            outcome.valueCells = stream.ValueCells();
            outcome.textBytes = stream.TextBytesSeen();
            outcome.lastRow = stream.LastRow();
        } catch (...) {
            // Read again in one go, which meets the same fault on the thread that can report it.
            outcome.sound = false;
        }
        outcome.done.store(true, std::memory_order_release);
        outcome.done.notify_all();
    }

    const ExcelBridge& m_bridge;
    const std::vector<SheetSlice>& m_slices;
    const PayrollRange m_range;
    const SliceReading& m_reading;
    std::vector<SliceOutcome> m_outcomes;
    std::atomic<bool> m_stop {false};
    std::vector<std::thread> m_threads;
};

}  // namespace

std::optional<WorkbookStream> ReadPayrollSlices(const ExcelBridge& bridge, const ExcelSetting& excel,
    const std::function<void(const std::array<uint32_t, kRecordFields>&, uint64_t)>& columns,
    const SliceReading& reading)
{
    const std::vector<SheetSlice> slices = bridge.SliceCells(reading.mostSlices, reading.rowsPerSlice);
    if (slices.size() < 2)
        return std::nullopt;
    FirstCell first;
    if (const WorkbookStatus status = bridge.StreamCellSlice(slices.front(), first);
        first.column == 0 || (status != WorkbookStatus::Ok && status != WorkbookStatus::TooLarge))
        return std::nullopt;  // no value cell before the second slice, or a fault before the first

    const PayrollRange range = PayrollRangeFrom(excel, first.column);
    columns(range.sheetColumns, first.rowsHint);
    reading.start(slices.size());

    WorkbookStream result;
    SliceWorkers workers(bridge, slices, range, reading);
    size_t cells = 0;
    size_t valueCells = 0;
    uint64_t textBytes = 0;
    bool visiting = true;
    for (size_t index = 0; index < slices.size(); ++index) {
        const SliceOutcome& outcome = workers.Wait(index);
        cells += outcome.cells;
        valueCells += outcome.valueCells;
        textBytes += outcome.textBytes;
        // Past a sheet's limits somewhere, or a fault: where exactly, and
        // which comes first, the reading in one go tells.
        if (!outcome.sound || cells > kMaxSheetCells || textBytes > kMaxSheetTextBytes) {
            result.readAgainInOneGo = true;
            return result;
        }
        // A cancelled load ends as a full sheet does, and is thrown away whole.
        if (outcome.lastRow > 0 && !NoteRowRead(outcome.lastRow)) {
            result.failure = WorkbookFailure::TooLarge;
            return result;
        }
        if (visiting)
            visiting = reading.visit(index);
    }
    result.needsWholeSheet = valueCells < 2;
    return result;
}

}  // namespace tolvane
