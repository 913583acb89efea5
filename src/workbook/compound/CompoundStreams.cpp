#include "workbook/compound/CompoundStreams.h"

#include <algorithm>
#include <array>

#include "workbook/compound/CompoundFileProbe.h"
#include "workbook/compound/CompoundReader.h"

namespace tolvane {

CompoundStreams::CompoundStreams(std::unique_ptr<CompoundReader> reader) : m_reader(std::move(reader)) { }
CompoundStreams::~CompoundStreams() = default;

WorkbookStatus CompoundStreams::Open(const ByteInput& input, std::unique_ptr<CompoundStreams>& streams)
{
    streams.reset();
    std::unique_ptr<CompoundBytes> bytes =
        input.IsInMemory() ? CompoundBytesInMemory(input.Bytes()) : CompoundBytesOfFile(input.Name());
    if (!bytes)
        return WorkbookStatus::CannotOpen;
    // Without the signature the bytes are something else; with it, a file
    // the reader refuses is a broken container.
    std::array<uint8_t, kCompoundFileSignature.size()> signature {};
    if (!bytes->ReadAt(0, signature.data(), signature.size()) ||
        !std::equal(signature.begin(), signature.end(), kCompoundFileSignature.begin()))
        return WorkbookStatus::NotAWorkbook;
    std::unique_ptr<CompoundReader> reader = CompoundReader::Open(std::move(bytes));
    if (!reader)
        return WorkbookStatus::Damaged;
    streams.reset(new CompoundStreams(std::move(reader)));
    return WorkbookStatus::Ok;
}

bool CompoundStreams::HasStream(const char* name) const
{
    return m_reader->HasStream(name);
}

WorkbookStatus CompoundStreams::Read(const char* name, std::vector<uint8_t>& bytes, uint64_t maxBytes) const
{
    return m_reader->Read(name, bytes, maxBytes);
}

WorkbookStatus CompoundStreams::Read(const char* name, ReadBuffer& bytes, uint64_t maxBytes) const
{
    return m_reader->Read(name, bytes, maxBytes);
}

}  // namespace tolvane
