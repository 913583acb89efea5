#include <cstdlib>
#include <filesystem>
#include <string>

#include "file/FileIo.h"
#include "ledger/Ledger.h"
#include "output/LocalClock.h"

// Any bytes as the ledger file: opened as the encryption opens it (a
// damaged one set aside), listed, asked about a run and given one.
namespace {

const std::string& Folder()
{
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tolvane-fuzz-ledger-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(Folder()))
        if (entry.path().filename() != "ledger.key")
            fs::remove(entry.path(), ignored);
    const std::string path = Folder() + "/ledger.db";
    if (!tolvane::WriteFileAtomically(path, {reinterpret_cast<const char*>(data), size}))
        std::abort();

    tolvane::Ledger::Options options;
    options.busyTimeoutMs = 0;
    tolvane::Ledger ledger = tolvane::Ledger::Open(path, options);
    (void)ledger.Runs({});
    tolvane::LedgerRun run;
    run.timeUnix = 1'800'000'000;
    run.timeLocal = "2027-01-15 10:00:00";
    run.unitNumber = "123461789";
    run.recordCount = 2;
    run.totalCents = 152050;
    run.pairs = ledger.HashPairs("6222020200112233~|A~|1500.50\r\n6228480012345678901~|B~|20\r\n");
    if (const auto match = ledger.CheckBeforeEncrypt(run).match)
        (void)tolvane::RepeatText(*match);
    (void)ledger.Record(run);
    return 0;
}
