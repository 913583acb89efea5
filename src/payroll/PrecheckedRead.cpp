#include "payroll/PrecheckedRead.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "payroll/LineSplitter.h"

namespace tolvane {

unsigned DefaultPrecheckThreads()
{
    constexpr unsigned kMostCores = 8;
    const unsigned cores = std::min(std::thread::hardware_concurrency(), kMostCores);
    return cores > 1 ? cores - 1 : 0;
}

namespace {

// Room for one read of the source and what was found in it. `size` 0 marks
// the end of the source, `failed` a read that failed there.
struct Piece {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    bool failed = false;
    uint64_t turn = 0;  // which read of the source it holds
    std::vector<PrecheckedLine> passed;
    bool checked = false;  // under the pool's lock
};

// Threads that read the source piece after piece, each piece in its turn,
// and find the passing lines of the pieces they read, side by side; the
// calling thread takes the pieces back in order.
class PrecheckPool {
public:
    PrecheckPool(ByteStream& stream, size_t pieceBytes, unsigned threads, const SeparatedSource::PrecheckRules& rules)
        : m_stream(stream), m_pieceBytes(pieceBytes), m_rules(rules)
    {
        try {
            for (unsigned i = 0; i < threads; ++i)
                m_threads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // Fewer threads than asked, or none: then the pieces are read here, whole.
        }
    }

    ~PrecheckPool()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_work.notify_all();
        m_turns.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    PrecheckPool(const PrecheckPool&) = delete;
    PrecheckPool& operator=(const PrecheckPool&) = delete;

    // Hands `piece` the next read of the source.
    void Submit(Piece& piece)
    {
        if (!piece.bytes)
            piece.bytes.reset(new char[m_pieceBytes]);
        piece.passed.clear();
        std::unique_lock lock(m_mutex);
        piece.turn = m_turnsGiven++;
        piece.checked = false;
        if (m_threads.empty()) {
            lock.unlock();
            ReadInto(piece);
            piece.checked = true;
            return;
        }
        m_queue.push_back(&piece);
        m_work.notify_one();
    }

    void Wait(const Piece& piece)
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] { return piece.checked; });
    }

private:
    // Only the thread whose turn it is reads, and nothing is read past the end.
    void ReadInto(Piece& piece)
    {
        piece.size = 0;
        piece.failed = false;
        if (m_atEnd)
            return;
        const Result<size_t> got = m_stream.Read(piece.bytes.get(), m_pieceBytes);
        piece.failed = !got;
        piece.size = got ? *got : 0;
        m_atEnd = piece.size == 0;
    }

    void Work()
    {
        // Each thread its own copy: they are read for every line.
        const SeparatedSource::PrecheckRules rules = m_rules;
        for (;;) {
            Piece* piece;
            {
                std::unique_lock lock(m_mutex);
                m_work.wait(lock, [&] { return m_stop || !m_queue.empty(); });
                if (m_stop)
                    return;
                piece = m_queue.front();
                m_queue.pop_front();
                m_turns.wait(lock, [&] { return m_stop || m_turnRead == piece->turn; });
                if (m_stop)
                    return;
            }
            ReadInto(*piece);
            {
                const std::lock_guard lock(m_mutex);
                ++m_turnRead;
            }
            m_turns.notify_all();
            try {
                piece->passed.reserve(piece->size / 32);
                PrecheckLines(
                    std::string_view(piece->bytes.get(), piece->size), rules.separator, rules.prefixes, piece->passed);
            } catch (const std::bad_alloc&) {
                // The lines found so far stand; the others are read in full.
            }
            {
                const std::lock_guard lock(m_mutex);
                piece->checked = true;
            }
            m_done.notify_all();
        }
    }

    ByteStream& m_stream;
    const size_t m_pieceBytes;
    const SeparatedSource::PrecheckRules& m_rules;  // the caller's, which outlives the pool
    bool m_atEnd = false;  // only the reading thread of the turn
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_turns;
    std::condition_variable m_done;
    std::deque<Piece*> m_queue;
    uint64_t m_turnsGiven = 0;
    uint64_t m_turnRead = 0;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

}  // namespace

void ReadSeparatedLines(const ByteInput& input, SeparatedSource& source, const PieceReading& reading)
{
    Result<ByteStream> stream = input.Open();
    if (!stream)
        return;
    const std::optional<uint64_t> size = stream->Size();
    const bool large = size && *size >= reading.threadsFromBytes;
    const unsigned threads = large ? reading.threads.value_or(DefaultPrecheckThreads()) : 0;
    if (threads == 0) {
        ReadLines(*stream, source);
        return;
    }
    source.OnSourceSize(*size);
    const size_t pieceBytes = std::max<size_t>(reading.pieceBytes, 1);
    LineSplitter splitter(source);

    // Alone, in small reads, until the first lines have fixed how the
    // others are checked.
    std::optional<SeparatedSource::PrecheckRules> rules;
    {
        const size_t firstBytes = std::min<size_t>(pieceBytes, 64 << 10);
        const std::unique_ptr<char[]> first(new char[firstBytes]);
        while (!(rules = source.Prechecks())) {
            const Result<size_t> got = stream->Read(first.get(), firstBytes);
            if (!got)
                return;  // a line cut short by a failing device is not handed on
            if (*got == 0) {
                splitter.Finish();
                return;
            }
            if (!splitter.Feed(std::string_view(first.get(), *got)))
                return;
        }
    }

    // Every piece being read, checked or waiting for its turn: twice the
    // threads. The pool is declared after them, so its threads end first.
    std::vector<Piece> pieces(size_t {2} * threads);
    PrecheckPool pool(*stream, pieceBytes, threads, *rules);
    for (Piece& piece : pieces)
        pool.Submit(piece);
    for (size_t next = 0;; next = (next + 1) % pieces.size()) {
        Piece& piece = pieces[next];
        pool.Wait(piece);
        if (piece.size == 0) {
            if (!piece.failed)
                splitter.Finish();
            return;
        }
        const std::string_view bytes(piece.bytes.get(), piece.size);
        if (!source.FeedPrechecked(splitter, bytes, piece.passed))
            return;
        pool.Submit(piece);
    }
}

}  // namespace tolvane
