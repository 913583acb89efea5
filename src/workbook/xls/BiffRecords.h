#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tolvane::xls {

// Record types of the workbook stream that the reader looks at.
namespace rec {
inline constexpr uint16_t kBof = 0x0809;
inline constexpr uint16_t kEof = 0x000A;
inline constexpr uint16_t kBoundSheet = 0x0085;
inline constexpr uint16_t kCodePage = 0x0042;
inline constexpr uint16_t kDateMode = 0x0022;
inline constexpr uint16_t kFilePass = 0x002F;
inline constexpr uint16_t kFormat = 0x041E;
inline constexpr uint16_t kXf = 0x00E0;
inline constexpr uint16_t kSst = 0x00FC;
inline constexpr uint16_t kContinue = 0x003C;
inline constexpr uint16_t kLabelSst = 0x00FD;
inline constexpr uint16_t kLabel = 0x0204;
inline constexpr uint16_t kRString = 0x00D6;
inline constexpr uint16_t kNumber = 0x0203;
inline constexpr uint16_t kRk = 0x027E;
inline constexpr uint16_t kMulRk = 0x00BD;
inline constexpr uint16_t kBoolErr = 0x0205;
inline constexpr uint16_t kFormula = 0x0006;
// FORMULA under the ids of Excel 3 and 4; some writers still use them in
// later files, and the fields the reader needs sit where 0x0006 has them.
inline constexpr uint16_t kFormulaBiff3 = 0x0206;
inline constexpr uint16_t kFormulaBiff4 = 0x0406;
inline constexpr uint16_t kString = 0x0207;
inline constexpr uint16_t kDimensions = 0x0200;
// Start-of-file records of the versions before Excel 5, which are not read.
inline constexpr uint16_t kBofBiff2 = 0x0009;
inline constexpr uint16_t kBofBiff3 = 0x0209;
inline constexpr uint16_t kBofBiff4 = 0x0409;
// Cell records of Excel 2.x, laid out differently from their successors.
inline constexpr uint16_t kIntegerBiff2 = 0x0002;
inline constexpr uint16_t kNumberBiff2 = 0x0003;
inline constexpr uint16_t kLabelBiff2 = 0x0004;
inline constexpr uint16_t kBoolErrBiff2 = 0x0005;
}  // namespace rec

// Substream kinds named in a BOF record.
inline constexpr uint16_t kBofGlobals = 0x0005;
inline constexpr uint16_t kBofWorksheet = 0x0010;

enum class Biff {
    V5,
    V8
};

struct Record {
    uint16_t type = 0;
    std::span<const uint8_t> body;
};

// True for the records that hold the value of one cell or more.
bool IsCellRecord(uint16_t type);

// True when `head`, the first bytes of a file, is the BOF record of an Excel
// 2.x to 4.0 worksheet or workbook, which those versions wrote as a bare
// record stream without a compound file.
bool IsOldExcelFileStart(std::span<const uint8_t> head);

// Walks the records of the workbook stream from a given offset. Every step
// advances by at least the four header bytes, so no input can make it loop.
class RecordCursor {
public:
    RecordCursor(std::span<const uint8_t> stream, size_t offset) : m_stream(stream), m_pos(offset) { }

    // The next record; false at the end of the stream, or when a header or a
    // body would run past it (then damaged() is true).
    bool Next(Record& record)
    {
        if (m_damaged || m_pos >= m_stream.size())
            return false;
        const size_t left = m_stream.size() - m_pos;
        if (left < kHeaderBytes || left - kHeaderBytes < U16At(m_pos + 2)) {
            m_damaged = true;
            return false;
        }
        record.type = U16At(m_pos);
        record.body = m_stream.subspan(m_pos + kHeaderBytes, U16At(m_pos + 2));
        m_pos += kHeaderBytes + record.body.size();
        // The records are walked front to back: the memory a few records on
        // is asked for now, so that their headers need not wait for it.
        __builtin_prefetch(m_stream.data() + std::min(m_pos + kPrefetchBytes, m_stream.size() - 1));
        return true;
    }
    // The type of the record that Next would return, without moving.
    bool PeekType(uint16_t& type) const
    {
        if (m_pos > m_stream.size() || m_stream.size() - m_pos < kHeaderBytes)
            return false;
        type = U16At(m_pos);
        return true;
    }
    // Next, plus the bodies of the CONTINUE records that follow it: a body
    // longer than one record allows is split that way.
    bool NextWithContinues(Record& record, std::vector<std::span<const uint8_t>>& pieces)
    {
        pieces.clear();
        if (!Next(record))
            return false;
        pieces.push_back(record.body);
        if (uint16_t type = 0; PeekType(type) && type == rec::kContinue)
            AppendContinues(pieces);
        return true;
    }

    bool damaged() const { return m_damaged; }

private:
    static constexpr size_t kHeaderBytes = 4;
    static constexpr size_t kPrefetchBytes = 512;

    uint16_t U16At(size_t at) const { return static_cast<uint16_t>(m_stream[at] | m_stream[at + 1] << 8); }
    void AppendContinues(std::vector<std::span<const uint8_t>>& pieces);

    std::span<const uint8_t> m_stream;
    size_t m_pos;
    bool m_damaged = false;
};

}  // namespace tolvane::xls
