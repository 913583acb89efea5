#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "workbook/SheetSource.h"
#include "workbook/compound/CompoundFileProbe.h"
#include "workbook/compound/CompoundReader.h"
#include "workbook/compound/CompoundStreams.h"

// Our own compound-file reader against libgsf: whenever ours accepts a file,
// libgsf must open it too and give the same answer, to the byte, for every
// stream the workbook readers ask for, within and beyond a size limit; and
// the probe that reads every slot agrees with its directory.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolvane;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::unique_ptr<CompoundReader> ours = CompoundReader::OpenRegular(CompoundBytesInMemory(bytes));
    if (!ours)
        return 0;
    // The directory's entries are among the places the whole-file probe
    // looks at: what they say, it says too.
    ByteStream whole = ByteStream::OverBytes(bytes);
    if (ours->HasEncryptionInfoEntry() && ProbeCompoundFile(whole) != CompoundFileKind::EncryptedPackage)
        std::abort();
    std::unique_ptr<CompoundStreams> general;
    if (CompoundStreams::OpenThroughLibrary(ByteInput::InMemory(bytes, "fuzz.xls"), general) != WorkbookStatus::Ok)
        std::abort();
    for (const char* name : {"Workbook", "Book", "EncryptionInfo", "EncryptedPackage", "wORKBOOK"}) {
        if (ours->HasStream(name) != general->HasStream(name))
            std::abort();
        for (const uint64_t maxBytes : {kMaxWorkbookStreamBytes, uint64_t(1000)}) {
            std::vector<uint8_t> ourBytes, generalBytes;
            if (ours->Read(name, ourBytes, maxBytes) != general->Read(name, generalBytes, maxBytes) ||
                ourBytes != generalBytes)
                std::abort();
        }
    }
    return 0;
}
