#include "payroll/LineSplitter.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace tolvane {

bool LineSink::OnLines(std::span<const std::string_view> lines)
{
    for (const std::string_view line : lines) {
        if (!OnLine(line))
            return false;
    }
    return true;
}

// `batch`: the line stays readable until Feed returns, so it may wait in the batch.
bool LineSplitter::Deliver(std::string_view line, bool batch)
{
    if (m_skipping) {
        m_skipping = false;
        return true;
    }
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (batch && line.size() <= kMaxLineBytes) {
        m_batch[m_batched++] = line;
        return m_batched < kMostLinesAtOnce || Flush();
    }
    if (!Flush())
        return false;
    m_stopped = line.size() > kMaxLineBytes ? !m_sink.OnLongLine() : !m_sink.OnLine(line);
    return !m_stopped;
}

bool LineSplitter::Flush()
{
    if (m_batched == 0)
        return !m_stopped;
    m_stopped = !m_sink.OnLines(std::span(m_batch.data(), m_batched));
    m_batched = 0;
    return !m_stopped;
}

// Keeps the start of an unfinished line, or reports it once it is too long.
bool LineSplitter::Pend(std::string_view bytes)
{
    if (m_skipping)
        return true;
    // One byte over the bound for the CR that may still end the line.
    if (bytes.size() > kMaxLineBytes + 1 - m_pending.size()) {
        m_pending.clear();
        m_pending.shrink_to_fit();
        m_skipping = true;
        m_stopped = !m_sink.OnLongLine();
        return !m_stopped;
    }
    m_pending.append(bytes);
    return true;
}

bool LineSplitter::Feed(std::string_view bytes)
{
    while (!m_stopped) {
        const void* found = std::memchr(bytes.data(), '\n', bytes.size());
        if (!found)
            return Flush() && Pend(bytes);
        const size_t length = static_cast<size_t>(static_cast<const char*>(found) - bytes.data());
        bool go;
        if (m_pending.empty()) {
            go = Deliver(bytes.substr(0, length), true);
        } else {
            go = Flush() && Pend(bytes.substr(0, length)) && Deliver(m_pending);
            m_pending.clear();
        }
        bytes.remove_prefix(length + 1);
        if (!go)
            break;
    }
    return false;
}

bool LineSplitter::Finish()
{
    if (m_stopped || m_pending.empty() || m_skipping)
        return !m_stopped;
    // A CR at the very end of the data has no LF after it and stays, as in text mode.
    m_stopped = m_pending.size() > kMaxLineBytes ? !m_sink.OnLongLine() : !m_sink.OnLine(m_pending);
    m_pending.clear();
    return !m_stopped;
}

void ReadLines(const ByteInput& source, LineSink& sink)
{
    Result<ByteStream> stream = source.Open();
    if (stream)
        ReadLines(*stream, sink);
}

void ReadLines(ByteStream& stream, LineSink& sink)
{
    // Pieces of 64 KiB, left uninitialised: a piece stays in the core's
    // cache while its lines are read, and every page of a larger buffer is
    // one more fault for a small payroll than the fewer reads save. The
    // encoding decision reads in pieces of the same size, so this one takes
    // the room that one let go.
    constexpr size_t pieceBytes = kReadPieceBytes;
    if (const auto size = stream.Size())
        sink.OnSourceSize(*size);

    LineSplitter splitter(sink);
    const std::unique_ptr<char[]> piece(new char[pieceBytes]);
    for (;;) {
        const Result<size_t> got = stream.Read(piece.get(), pieceBytes);
        if (!got)
            return;  // a line cut short by a failing device is not handed on
        if (*got == 0)
            break;
        if (!splitter.Feed(std::string_view(piece.get(), *got)))
            return;
    }
    splitter.Finish();
}

void ReadTextLines(std::string_view text, LineSink& sink)
{
    ReadLines(ByteInput::InMemory(text), sink);
}

}  // namespace tolvane
