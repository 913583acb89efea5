#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "file/FileIo.h"
#include "workbook/WorkbookStatus.h"
#include "workbook/compound/ReadBuffer.h"

namespace tolvane {

class CompoundReader;

// The streams of an OLE compound file (the container of .xls workbooks and of
// encrypted .xlsx packages), opened read-only through CompoundReader, with the
// status each failure to open means to the workbook readers.
class CompoundStreams {
public:
    ~CompoundStreams();
    CompoundStreams(const CompoundStreams&) = delete;
    CompoundStreams& operator=(const CompoundStreams&) = delete;

    // CannotOpen for a missing or unreadable path or a folder, NotAWorkbook for
    // bytes without the compound-file signature, Damaged for a broken container.
    // Bytes in memory must outlive the streams.
    static WorkbookStatus Open(const ByteInput& input, std::unique_ptr<CompoundStreams>& streams);

    // Whether the root holds a stream (not a storage) of this name; names compare
    // without regard to case.
    bool HasStream(const char* name) const;

    // Copies a stream of the root. NotAWorkbook when there is no such stream,
    // TooLarge beyond `maxBytes`, Damaged when it cannot be read.
    WorkbookStatus Read(const char* name, std::vector<uint8_t>& bytes, uint64_t maxBytes) const;
    WorkbookStatus Read(const char* name, ReadBuffer& bytes, uint64_t maxBytes) const;

private:
    explicit CompoundStreams(std::unique_ptr<CompoundReader> reader);
    std::unique_ptr<CompoundReader> m_reader;
};

}  // namespace tolvane
