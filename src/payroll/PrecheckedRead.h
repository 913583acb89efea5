#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "file/FileIo.h"
#include "payroll/SeparatedSource.h"

namespace tolvane {

// How many threads check the lines of a large source ahead of the reading
// thread: one per core beside it, at most seven.
unsigned DefaultPrecheckThreads();

// How a separated source is read: in pieces of `pieceBytes`, and, once it
// holds `threadsFromBytes` or more, with `threads` threads finding the lines
// that pass every rule ahead of the checks. A smaller source, or none of
// those threads, and it is read on the calling thread alone.
struct PieceReading {
    size_t pieceBytes = size_t {1} << 20;
    uint64_t threadsFromBytes = uint64_t {1} << 20;
    std::optional<unsigned> threads;  // nothing for DefaultPrecheckThreads(), asked only of a large source
};

// Reads the lines of `input` into `source` as ReadLines does, with the same
// results in the same order: the lines found passing ahead are only not
// read again. Everything that touches the checks' state, the progress of
// the load and its cancelling included, happens on the calling thread.
void ReadSeparatedLines(const ByteInput& input, SeparatedSource& source, const PieceReading& reading = {});

}  // namespace tolvane
