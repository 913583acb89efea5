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

struct Piece {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    std::vector<PrecheckedLine> passed;
    bool checked = false;  // under the pool's lock
};

// Threads that find the passing lines of the pieces they are given, in any
// order; the reading thread waits for a piece before its lines go on.
class PrecheckPool {
public:
    PrecheckPool(unsigned threads, const SeparatedSource::PrecheckRules& rules) : m_rules(rules)
    {
        try {
            for (unsigned i = 0; i < threads; ++i)
                m_threads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // Fewer threads than asked, or none: then the pieces are read whole.
        }
    }

    ~PrecheckPool()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_work.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    PrecheckPool(const PrecheckPool&) = delete;
    PrecheckPool& operator=(const PrecheckPool&) = delete;

    void Submit(Piece& piece)
    {
        piece.passed.clear();
        const std::lock_guard lock(m_mutex);
        piece.checked = m_threads.empty();
        if (!piece.checked)
            m_queue.push_back(&piece);
        m_work.notify_one();
    }

    void Wait(const Piece& piece)
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] { return piece.checked; });
    }

private:
    void Work()
    {
        for (;;) {
            Piece* piece;
            {
                std::unique_lock lock(m_mutex);
                m_work.wait(lock, [&] { return m_stop || !m_queue.empty(); });
                if (m_stop)
                    return;
                piece = m_queue.front();
                m_queue.pop_front();
            }
            try {
                piece->passed.reserve(piece->size / 32);
                PrecheckLines(std::string_view(piece->bytes.get(), piece->size), m_rules.separator,
                    *m_rules.prefixes, piece->passed);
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

    const SeparatedSource::PrecheckRules m_rules;
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::deque<Piece*> m_queue;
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
    if (!size || *size < reading.threadsFromBytes || reading.threads == 0) {
        ReadLines(*stream, source);
        return;
    }
    source.OnSourceSize(*size);
    const size_t pieceBytes = std::max<size_t>(reading.pieceBytes, 1);
    // Every piece waiting for its threads or for its turn: twice the threads.
    std::vector<Piece> pieces(size_t {2} * reading.threads);
    LineSplitter splitter(source);

    // Alone until the first lines have fixed how the others are checked.
    std::optional<SeparatedSource::PrecheckRules> rules;
    pieces[0].bytes.reset(new char[pieceBytes]);
    while (!(rules = source.Prechecks())) {
        const Result<size_t> got = stream->Read(pieces[0].bytes.get(), pieceBytes);
        if (!got)
            return;  // a line cut short by a failing device is not handed on
        if (*got == 0) {
            splitter.Finish();
            return;
        }
        if (!splitter.Feed(std::string_view(pieces[0].bytes.get(), *got)))
            return;
    }

    // Declared after the pieces, so its threads end before the pieces go.
    PrecheckPool pool(reading.threads, *rules);
    size_t oldest = 0, waiting = 0;
    bool atEnd = false, failed = false;
    for (;;) {
        while (!atEnd && waiting < pieces.size()) {
            Piece& piece = pieces[(oldest + waiting) % pieces.size()];
            if (!piece.bytes)
                piece.bytes.reset(new char[pieceBytes]);
            const Result<size_t> got = stream->Read(piece.bytes.get(), pieceBytes);
            if (!got || *got == 0) {
                atEnd = true;
                failed = !got;
                break;
            }
            piece.size = *got;
            pool.Submit(piece);
            ++waiting;
        }
        if (waiting == 0)
            break;
        Piece& piece = pieces[oldest];
        pool.Wait(piece);
        const std::string_view bytes(piece.bytes.get(), piece.size);
        source.UsePrechecked(bytes, piece.passed);
        const bool go = splitter.Feed(bytes);
        source.UsePrechecked({}, {});
        if (!go)
            return;
        oldest = (oldest + 1) % pieces.size();
        --waiting;
    }
    if (!failed)
        splitter.Finish();
}

}  // namespace tolvane
