#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "file/FileIo.h"
#include "output/PayrollFile.h"
#include "payroll/PayrollRecord.h"
#include "text/Text.h"

namespace tolvane {

// What an encrypted payroll file holds once it has verified: its header and
// its records in file order (accounts and amounts trimmed, as the
// verification reads them).
struct EncryptedPayroll {
    PayrollHeader header;
    PayrollRecords records;
};

// One record of a file being read, as views into its deciphered text; they
// live only as long as the call that passes them.
struct DecipheredRecord {
    int64_t recordNo = 0;
    std::string_view account;
    std::string_view name;
    std::string_view amount;
    int64_t cents = 0;
};

// Takes a file's header and then its records in file order while the file is
// read. The file has verified only when the read returns a header: until then
// nothing taken may be shown.
class RecordSink {
public:
    // The records a sink may make room for: the header is not verified when
    // Begin is called, and a record line is longer than the shortest
    // account, which bounds the count it gives by what the body can hold.
    static size_t MostRecords(const PayrollHeader& header)
    {
        const auto fit = static_cast<uint64_t>(header.bodyLength) / 10 + 1;
        return static_cast<size_t>(
            std::min<uint64_t>(static_cast<uint64_t>(std::max(header.recordCount, 0)), fit));
    }

    virtual void Begin(const PayrollHeader& header) = 0;
    virtual void Add(const DecipheredRecord& record) = 0;

protected:
    ~RecordSink() = default;
};

// Reads an encrypted payroll file as ReadEncryptedFile does, handing each
// record to `sink` instead of keeping it.
std::optional<PayrollHeader> ReadEncryptedFile(
    const ByteInput& file, const Text& unitNumber, const Text& code, RecordSink& sink);

// Reads an encrypted payroll file after every check of the verification;
// empty for a file that does not verify with this unit number and
// verification code (GBK), so nothing of such a file is ever shown.
std::optional<EncryptedPayroll> ReadEncryptedFile(
    const ByteInput& file, const Text& unitNumber, const Text& code);

// Checks an encrypted payroll file against the unit number and the
// verification code typed by the user (GBK). True means "验证成功".
[[nodiscard]] bool VerifyEncryptedFile(const ByteInput& file, const Text& unitNumber, const Text& code);

// Why no encrypted file verifies here, whatever it holds (GBK): the crypto
// library that deciphers them cannot be loaded. Empty when it can, and a file
// that does not verify is told "验证失败".
Text VerificationUnavailableText();

}  // namespace tolvane
