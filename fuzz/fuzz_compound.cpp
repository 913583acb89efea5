#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "workbook/SheetReader.h"
#include "workbook/compound/CompoundFileProbe.h"
#include "workbook/compound/CompoundReader.h"
#include "workbook/compound/CompoundStreams.h"

// The compound-file reader over any bytes. Whatever it opens must answer
// alike through the streams the workbook readers use; a stream it reads is
// never larger than the file or the limit, a stream it lists reads, a read
// past the limit hands over nothing; and the probe that reads every slot
// agrees with its directory.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolvane;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<CompoundStreams> streams;
    const WorkbookStatus opened = CompoundStreams::Open(ByteInput::InMemory(bytes, "fuzz.xls"), streams);
    const std::unique_ptr<CompoundReader> reader = CompoundReader::Open(CompoundBytesInMemory(bytes));
    if ((opened == WorkbookStatus::Ok) != bool(reader))
        std::abort();
    if (!reader)
        return 0;
    ByteStream whole = ByteStream::OverBytes(bytes);
    if (reader->HasEncryptionInfoEntry() && ProbeCompoundFile(whole) != CompoundFileKind::EncryptedPackage)
        std::abort();
    for (const char* name : {"Workbook", "Book", "EncryptionInfo", "EncryptedPackage", "wORKBOOK"}) {
        for (const uint64_t maxBytes : {kMaxWorkbookStreamBytes, uint64_t(1000)}) {
            std::vector<uint8_t> read, again;
            const WorkbookStatus status = reader->Read(name, read, maxBytes);
            if (status != streams->Read(name, again, maxBytes) || read != again)
                std::abort();
            if (reader->HasStream(name) !=
                (status == WorkbookStatus::Ok || status == WorkbookStatus::TooLarge))
                std::abort();
            if (status == WorkbookStatus::Ok ? read.size() > maxBytes || read.size() > size + 4096
                                             : !read.empty())
                std::abort();
        }
    }
    return 0;
}
