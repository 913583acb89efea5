#include "payroll/xls/BiffRecords.h"

namespace tolvane::xls {

namespace {
constexpr size_t kHeaderBytes = 4;

uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
}  // namespace

bool RecordCursor::PeekType(uint16_t& type) const
{
    if (m_pos > m_stream.size() || m_stream.size() - m_pos < kHeaderBytes)
        return false;
    type = ReadU16(m_stream, m_pos);
    return true;
}

bool RecordCursor::Next(Record& record)
{
    if (m_damaged || m_pos >= m_stream.size())
        return false;
    size_t left = m_stream.size() - m_pos;
    if (left < kHeaderBytes) {
        m_damaged = true;
        return false;
    }
    uint16_t length = ReadU16(m_stream, m_pos + 2);
    if (left - kHeaderBytes < length) {
        m_damaged = true;
        return false;
    }
    record.type = ReadU16(m_stream, m_pos);
    record.body = m_stream.subspan(m_pos + kHeaderBytes, length);
    m_pos += kHeaderBytes + length;
    return true;
}

bool RecordCursor::NextWithContinues(Record& record, std::vector<std::span<const uint8_t>>& pieces)
{
    pieces.clear();
    if (!Next(record))
        return false;
    pieces.push_back(record.body);
    uint16_t type = 0;
    Record piece;
    while (PeekType(type) && type == rec::kContinue && Next(piece))
        pieces.push_back(piece.body);
    return true;
}

}  // namespace tolvane::xls
