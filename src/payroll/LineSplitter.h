#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "file/FileIo.h"

namespace tolvane {

// Receives the lines of a source one at a time; returning false stops the reading.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual bool OnLine(std::string_view line) = 0;
    // Several lines in a row, in order, every one readable until the call
    // returns, so a sink may look ahead over them; by default each goes to
    // OnLine, and false from it stops the rest.
    virtual bool OnLines(std::span<const std::string_view> lines);
    // A line longer than kMaxLineBytes, in place of its OnLine; its bytes are not kept.
    virtual bool OnLongLine() = 0;
    // How many bytes the whole source holds, when known before the first line.
    virtual void OnSourceSize(uint64_t) { }
};

// Cuts bytes that arrive in pieces into lines ending at LF. A CR directly
// before the LF is not part of the line, as a text-mode read of the file
// would drop it; every other byte, zero bytes included, is kept. A line may
// span any number of pieces; one longer than kMaxLineBytes is reported and
// skipped, so the splitter never holds more than that.
inline constexpr size_t kMaxLineBytes = 64 << 10;
// How many bytes of a source ReadLines reads at a time.
inline constexpr size_t kReadPieceBytes = 64 << 10;
// The lines of one piece go to OnLines this many at most at a time.
inline constexpr size_t kMostLinesAtOnce = 16;

class LineSplitter {
public:
    explicit LineSplitter(LineSink& sink) : m_sink(sink) { }

    // False once the sink has stopped the reading.
    bool Feed(std::string_view bytes);
    // Hands over a last line that has no line break.
    bool Finish();

private:
    bool Deliver(std::string_view line, bool batch = false);
    bool Flush();
    bool Pend(std::string_view bytes);

    LineSink& m_sink;
    std::array<std::string_view, kMostLinesAtOnce> m_batch;
    size_t m_batched = 0;
    std::string m_pending;    // the start of a line that continues in the next piece
    bool m_skipping = false;  // inside a line already reported as too long
    bool m_stopped = false;
};

// Feeds the whole source through the splitter, piece by piece, so a source
// of any size needs only a bounded buffer. A path
// that is missing, a folder or unreadable gives no lines; a read error ends
// the lines where it happens.
void ReadLines(const ByteInput& source, LineSink& sink);
// The same for a stream already open, from where it stands.
void ReadLines(ByteStream& stream, LineSink& sink);

// The same for a text already in memory.
void ReadTextLines(std::string_view text, LineSink& sink);

}  // namespace tolvane
