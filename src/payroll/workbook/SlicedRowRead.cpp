#include "payroll/workbook/SlicedRowRead.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "payroll/workbook/PayrollRowStream.h"
#include "workbook/ReadProgress.h"

namespace tolvane {

namespace {

// Where the used range starts: the sheet's first value cell, as
// PayrollRowStream takes it, and the rows the sheet says it spans.
class FirstCell final : public SheetCellSink {
public:
    bool OnCell(uint32_t row, uint32_t col, CellValue& value) override
    {
        if (!CountsForRange(row, col, value))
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

// Counts the text of every slice's cells against the one limit of the sheet:
// slices read side by side would each hold up to it otherwise. A cell past
// it stops its slice, and marks the budget spent.
class SharedTextBudget final : public SheetCellSink {
public:
    SharedTextBudget(SheetCellSink& cells, std::atomic<uint64_t>& textBytes, std::atomic<bool>& spent)
        : m_cells(cells), m_textBytes(textBytes), m_spent(spent)
    {
    }

    bool OnCell(uint32_t row, uint32_t col, CellValue& value) override
    {
        const uint64_t bytes = value.text.size();
        if (bytes > 0 &&
            m_textBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes > kMaxSheetTextBytes) {
            m_spent.store(true, std::memory_order_relaxed);
            return false;
        }
        return m_cells.OnCell(row, col, value);
    }
    void OnRowCountHint(uint64_t rows) override { m_cells.OnRowCountHint(rows); }

private:
    SheetCellSink& m_cells;
    std::atomic<uint64_t>& m_textBytes;
    std::atomic<bool>& m_spent;
};

// Takes cells and keeps none: reading through it tells only the status.
class NoCells final : public SheetCellSink {
public:
    bool OnCell(uint32_t, uint32_t, CellValue&) override { return true; }
};

// One slice, and what reading it came to.
struct SliceState {
    SheetSlice slice;
    std::atomic<bool> taken {false};
    std::atomic<bool> released {false};
    // Waited on: 32 bits, which the system waits on directly.
    std::atomic<uint32_t> done {0};
    bool sound = false;  // read to its end, nothing in it asking for the sheet read in one go
    size_t cells = 0;
    size_t valueCells = 0;
    uint64_t textBytes = 0;
    uint32_t firstRow = 0;
    uint32_t lastRow = 0;
};

// Finds the slices on one thread and reads them on the others as they are
// found, in order, each slice whole on one thread; a slice no thread has
// taken yet when its turn comes is read by the one that waits for it.
class SliceWorkers {
public:
    SliceWorkers(const CExcelBridge& bridge, const PayrollRange& range, const SliceReading& reading, size_t rows,
        ThreadTeam& team)
        : m_bridge(bridge), m_range(range), m_reading(reading), m_rows(rows),
          m_slices(std::min<size_t>(reading.mostSlices, kFoundMask)), m_team(team)
    {
        // The first member finds the slices; members the team lacks leave
        // their slices to the waiting thread, which finds them too when
        // there is no member at all.
        if (!m_team.Started()) {
            Slice();
            return;
        }
        m_team.Run(m_job);
    }

    ~SliceWorkers()
    {
        m_walk.fetch_or(kStopped, std::memory_order_relaxed);
        m_walk.notify_all();
        uint32_t waiting = 0;
        if (m_done.compare_exchange_strong(waiting, kStoppedEarly, std::memory_order_relaxed))
            m_done.notify_all();
        m_team.Join();
    }

    SliceWorkers(const SliceWorkers&) = delete;
    SliceWorkers& operator=(const SliceWorkers&) = delete;

    // Slice `index` once it is read; nothing past the last slice, or when
    // the sheet turned out not to be cut.
    const SliceState* Wait(size_t index)
    {
        if (!Found(index))
            return nullptr;
        SliceState& state = m_slices[index];
        if (!state.taken.exchange(true, std::memory_order_relaxed))
            Read(index);
        state.done.wait(0, std::memory_order_acquire);
        return &state;
    }

    // The calling thread is done with every slice, each of them read: their
    // rooms are given back on the reading threads, side by side, while it goes on.
    void DoneWithAll()
    {
        m_done.store(kAllDone, std::memory_order_release);
        m_done.notify_all();
    }

    // After the last slice: whether the sheet could be cut.
    bool Cut() const { return (m_walk.load(std::memory_order_acquire) & kCut) != 0; }
    // Whether the slices together met more text than one sheet may hold.
    bool TextBudgetSpent() const { return m_textBudgetSpent.load(std::memory_order_relaxed); }

private:
    // How far the walk over the sheet has come, in one word that every
    // change alters, so that a thread waiting for it always wakes: the
    // slices found, and whether the walk is over, whether it could cut the
    // sheet, and whether the slices are no longer wanted.
    static constexpr uint32_t kFoundMask = 0xFFFF;
    static constexpr uint32_t kWalked = uint32_t {1} << 16;
    static constexpr uint32_t kCut = uint32_t {1} << 17;
    static constexpr uint32_t kStopped = uint32_t {1} << 18;
    // What the calling thread tells the threads waiting to give back rooms.
    static constexpr uint32_t kAllDone = 1;
    static constexpr uint32_t kStoppedEarly = 2;

    void Slice()
    {
        size_t found = 0;
        const bool cut = m_bridge.SliceCells(m_rows, m_slices.size(), [&](const SheetSlice& slice) {
            m_slices[found++].slice = slice;
            m_walk.fetch_add(1, std::memory_order_release);
            m_walk.notify_all();
        });
        m_walk.fetch_or(kWalked | (cut ? kCut : 0), std::memory_order_release);
        m_walk.notify_all();
    }

    // Waits until slice `index` is found, the walk is over or the slices are
    // not wanted; whether it is there to be read.
    bool Found(size_t index)
    {
        for (;;) {
            const uint32_t walk = m_walk.load(std::memory_order_acquire);
            if (walk & kStopped)
                return false;
            if ((walk & kWalked) && !(walk & kCut))
                return false;  // the sheet is read again in one go
            if (index < (walk & kFoundMask))
                return true;
            if (walk & kWalked)
                return false;  // past the last slice
            m_walk.wait(walk, std::memory_order_acquire);
        }
    }

    void Work()
    {
        for (size_t index = 0; Found(index); ++index) {
            if (!m_slices[index].taken.exchange(true, std::memory_order_relaxed))
                Read(index);
        }
    }

    // Once the calling thread is done with every slice, gives back their
    // rooms, each on the first thread that comes to it.
    void Release()
    {
        if (!m_reading.release)
            return;
        uint32_t done = 0;
        while ((done = m_done.load(std::memory_order_acquire)) == 0)
            m_done.wait(0, std::memory_order_acquire);
        if (done != kAllDone)
            return;
        for (size_t index = 0; index < (m_walk.load(std::memory_order_acquire) & kFoundMask); ++index) {
            if (!m_slices[index].released.exchange(true, std::memory_order_relaxed))
                m_reading.release(index);
        }
    }

    void Read(size_t index)
    {
        SliceState& state = m_slices[index];
        try {
            const PayrollRowStream::RowVisit prepare = [&](PayrollRow& row) {
                m_reading.prepare(index, row);
                return true;
            };
            PayrollRowStream stream(m_range, prepare);
            SharedTextBudget budget(stream, m_textBytes, m_textBudgetSpent);
            const WorkbookStatus status = m_bridge.StreamCellSlice(state.slice, budget);
            state.sound = status == WorkbookStatus::Ok && !stream.NeedsWholeSheet();
            if (state.sound)
                stream.Finish();
            state.cells = stream.CellsSeen();
            state.valueCells = stream.ValueCells();
            state.firstRow = stream.FirstRow();
            state.textBytes = stream.TextBytesSeen();
            state.lastRow = stream.LastRow();
        } catch (...) {
            // Read again in one go, which meets the same fault on the thread that can report it.
            state.sound = false;
        }
        state.done.store(1, std::memory_order_release);
        state.done.notify_all();
    }

    const CExcelBridge& m_bridge;
    const PayrollRange m_range;
    const SliceReading& m_reading;
    const size_t m_rows;
    std::vector<SliceState> m_slices;
    std::atomic<uint32_t> m_walk {0};
    std::atomic<uint32_t> m_done {0};  // kAllDone, kStoppedEarly, or 0 while the slices are visited
    std::atomic<uint64_t> m_textBytes {0};  // of the cells of every slice so far
    std::atomic<bool> m_textBudgetSpent {false};
    ThreadTeam& m_team;
    const std::function<void(unsigned)> m_job = [this](unsigned member) {
        if (member == 0)
            Slice();
        Work();
        Release();
    };
};

}  // namespace

std::optional<WorkbookStream> ReadPayrollSlices(CExcelBridge& bridge, const ExcelSetting& excel,
    const std::function<void(const std::array<uint32_t, kRecordFields>&, uint64_t)>& columns,
    const SliceReading& reading, ThreadTeam& team)
{
    if (reading.mostSlices < 2)
        return std::nullopt;
    FirstCell first;
    const WorkbookStatus status = bridge.StreamCells(first);
    // No value cell, a fault before the first one, or a sheet of usual size:
    // it is read in one go.
    if (first.column == 0 || (status != WorkbookStatus::Ok && status != WorkbookStatus::TooLarge) ||
        first.rowsHint <= reading.fromRows)
        return std::nullopt;

    const PayrollRange range = PayrollRangeFrom(excel, first.column);
    columns(range.sheetColumns, first.rowsHint);
    const size_t rows = std::max<size_t>(reading.rowsPerSlice, first.rowsHint / reading.mostSlices + 1);
    reading.start(reading.mostSlices, rows);

    WorkbookStream result;
    std::optional<SliceWorkers> workers(std::in_place, bridge, range, reading, rows, team);
    size_t cells = 0;
    size_t valueCells = 0;
    uint64_t textBytes = 0;
    uint32_t lastRow = 0;
    bool visiting = true;
    for (size_t index = 0;; ++index) {
        const SliceState* slice = workers->Wait(index);
        if (!slice)
            break;
        cells += slice->cells;
        valueCells += slice->valueCells;
        textBytes += slice->textBytes;
        // Past a sheet's limits somewhere, a fault, or a slice whose rows do
        // not all follow the rows before: where exactly, and which comes
        // first, the reading in one go tells.
        const bool inOrder = slice->valueCells == 0 || slice->firstRow > lastRow;
        if (!slice->sound || !inOrder || cells > kMaxSheetCells || textBytes > kMaxSheetTextBytes) {
            // Too much text for a sheet: it is refused, and reading it again
            // in one go tells for which fault, with no row made; the slices'
            // rows are not wanted then.
            if (slice->sound || !workers->TextBudgetSpent()) {
                result.readAgainInOneGo = true;
                return result;
            }
            workers.reset();
            NoCells none;
            const WorkbookStatus inOneGo = bridge.StreamCells(none);
            result.readAgainInOneGo = inOneGo == WorkbookStatus::Ok;
            result.failure = FailureOf(inOneGo);
            return result;
        }
        if (slice->valueCells > 0)
            lastRow = slice->lastRow;
        // A cancelled load ends as a full sheet does, and is thrown away whole.
        if (slice->valueCells > 0 && !NoteRowRead(slice->lastRow)) {
            result.failure = WorkbookFailure::TooLarge;
            return result;
        }
        if (visiting)
            visiting = reading.visit(index);
    }
    if (!workers->Cut()) {
        result.readAgainInOneGo = true;
        return result;
    }
    workers->DoneWithAll();
    result.needsWholeSheet = valueCells < 2;
    return result;
}

}  // namespace tolvane
