#include "verify/VerifyEncryptedFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/KeyText.h"
#include "app/PayrollFileLimits.h"
#include "base/ondemand/OnDemandProbes.h"
#include "crypto/BlockDigest.h"
#include "crypto/TextCipher.h"
#include "file/FileIo.h"
#include "output/OutputProblem.h"
#include "text/TextUtils.h"
#include "verify/LeadingInteger.h"
#include "verify/RecordAmount.h"

namespace tolvane {

namespace {

// Every file the writer makes is read; anything larger is not a payroll
// file and is refused before it is read into memory.
constexpr uint64_t kMaxFileBytes = kMaxPayrollFileBytes;
constexpr size_t kDigestSize = std::tuple_size_v<Digest>;
constexpr int64_t kMaxRecordCents = 5000000;

bool DigestMatches(std::string_view block, std::string_view stored)
{
    const Digest digest = ComputeDigest(block);
    return std::equal(digest.begin(), digest.end(), stored.begin(), stored.end(),
        [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
}

// A header number that must be present: digits, fitting 64 bits.
std::optional<int64_t> HeaderNumber(const Text& field)
{
    const auto number = ReadLeadingInteger(field);
    if (!number || !number->hasDigits)
        return std::nullopt;
    return number->value;
}

// A record has three or four fields; one more tells that a line has too many.
constexpr size_t kMostFields = 4;
using Fields = std::array<std::string_view, kMostFields + 1>;

// The fields of `line` as SplitText cuts them (a last empty piece is not
// one), as views, counting no further than one past kMostFields.
size_t SplitFields(std::string_view line, std::string_view delimiter, Fields& fields)
{
    size_t count = 0;
    size_t start = 0;
    for (size_t found = line.find(delimiter); found != std::string_view::npos && count <= kMostFields;
         found = line.find(delimiter, start)) {
        fields[count++] = line.substr(start, found - start);
        start = found + delimiter.size();
    }
    if (count <= kMostFields && start < line.size())
        fields[count++] = line.substr(start);
    return count;
}

bool IsRecordFieldCount(size_t count)
{
    return count == 3 || count == 4;
}

// The record delimiter of a body, fixed by its first line: the first of these
// that cuts the line into three or four fields. "~|" comes first so that the
// account of a record written by this program is read without the "~" that
// precedes the delimiter.
std::optional<std::string_view> RecordDelimiter(std::string_view line)
{
    Fields fields;
    for (std::string_view delimiter : {"~|", "|", "~#", "#"})
        if (IsRecordFieldCount(SplitFields(line, delimiter, fields)))
            return delimiter;
    return std::nullopt;
}

struct BodyTotals {
    int64_t count = 0;
    int64_t cents = 0;
};

// Adds up the record lines of a body, and hands them to `sink` unless it is
// null; empty when a line is not a valid record. An empty line, or one
// starting with a zero byte, ends the records.
std::optional<BodyTotals> AddUpRecords(std::string_view body, RecordSink* sink)
{
    BodyTotals totals;
    std::optional<std::string_view> delimiter;
    Fields fields;
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('\n', start);
        if (end == std::string_view::npos)
            end = body.size();
        const std::string_view line = body.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '\0')
            break;

        if (!delimiter && !(delimiter = RecordDelimiter(line)))
            return std::nullopt;
        ++totals.count;
        if (!IsRecordFieldCount(SplitFields(line, *delimiter, fields)))
            return std::nullopt;
        const std::string_view account = TrimmedView(fields[0]);
        if (account.size() < 10 || account.size() > 26)
            return std::nullopt;
        const std::string_view amount = TrimmedView(fields[2]);
        const auto cents = RecordAmountCents(amount);
        if (!cents || *cents < 0 || *cents > kMaxRecordCents)
            return std::nullopt;
        totals.cents += *cents;

        if (sink)
            sink->Add({totals.count, account, TrimmedView(fields[1]), amount, *cents});
    }
    return totals;
}

// Every check of the verification; the header and the records go to `sink` unless it is null.
std::optional<PayrollHeader> ReadVerified(
    const ByteInput& file, const Text& unitNumber, const Text& code, RecordSink* sink)
{
    const Result<std::string> contents = ReadFileBytes(file, kMaxFileBytes);
    if (!contents || contents->empty())
        return std::nullopt;
    const std::string_view bytes = *contents;

    const size_t headerSize = static_cast<uint8_t>(bytes[0]);
    const size_t bodyDigestAt = 1 + kDigestSize + headerSize;
    const size_t bodyAt = bodyDigestAt + kDigestSize;
    if (bytes.size() < bodyAt)
        return std::nullopt;
    const std::string_view header = bytes.substr(1 + kDigestSize, headerSize);
    const std::string_view body = bytes.substr(bodyAt);
    if (!DigestMatches(header, bytes.substr(1, kDigestSize)) ||
        !DigestMatches(body, bytes.substr(bodyDigestAt, kDigestSize)))
        return std::nullopt;

    TextCipher cipher;
    cipher.SetKey(FixedKeyText());
    Result<Text> decipheredHeader = cipher.Decrypt(header);
    if (!decipheredHeader)
        return std::nullopt;
    Text& headerText = *decipheredHeader;
    headerText.resize(std::min(headerText.size(), headerText.find('\0')));

    TextList fields;
    SplitText(headerText, "|", fields);
    if (fields.size() < 6 || fields[0] != unitNumber || fields[5] != code)
        return std::nullopt;
    const auto recordCount = HeaderNumber(fields[1]);
    const auto totalCents = HeaderNumber(fields[2]);
    const auto bodyLength = HeaderNumber(fields[4]);
    if (!recordCount || !totalCents || !bodyLength)
        return std::nullopt;
    PayrollHeader read {
        fields[0], static_cast<int>(*recordCount), *totalCents, fields[3], *bodyLength, fields[5]};

    cipher.SetKey(headerText);
    const Result<std::string> decipheredBody = cipher.Decrypt(body);
    if (!decipheredBody)
        return std::nullopt;
    const std::string& bodyText = *decipheredBody;
    if (*bodyLength < 0 || static_cast<uint64_t>(*bodyLength) > bodyText.size())
        return std::nullopt;

    if (sink)
        sink->Begin(read);
    const auto totals =
        AddUpRecords(std::string_view(bodyText).substr(0, static_cast<size_t>(*bodyLength)), sink);
    if (!totals || totals->count != *recordCount || totals->cents != *totalCents)
        return std::nullopt;
    return read;
}

// Keeps the records as they come, in one allocation for a file whose header
// tells the truth. The header is not yet verified, so the room taken is
// bounded by what the body can hold.
class RecordList final : public RecordSink {
public:
    explicit RecordList(PayrollRecords& records) : m_records(records) { }

    void Begin(const PayrollHeader& header) override { m_records.reserve(MostRecords(header)); }

    void Add(const DecipheredRecord& record) override
    {
        m_records.push_back(
            {record.recordNo, Text(record.account), Text(record.name), Text(record.amount), record.cents});
    }

private:
    PayrollRecords& m_records;
};

}  // namespace

std::optional<EncryptedPayroll> ReadEncryptedFile(
    const ByteInput& file, const Text& unitNumber, const Text& code)
{
    EncryptedPayroll payroll;
    RecordList list(payroll.records);
    std::optional<PayrollHeader> header = ReadVerified(file, unitNumber, code, &list);
    if (!header)
        return std::nullopt;
    payroll.header = std::move(*header);
    return payroll;
}

std::optional<PayrollHeader> ReadEncryptedFile(
    const ByteInput& file, const Text& unitNumber, const Text& code, RecordSink& sink)
{
    return ReadVerified(file, unitNumber, code, &sink);
}

bool VerifyEncryptedFile(const ByteInput& file, const Text& unitNumber, const Text& code)
{
    // Only the verdict: no record is kept.
    return ReadVerified(file, unitNumber, code, nullptr).has_value();
}

Text VerificationUnavailableText()
{
    return CryptoLoads() ? Text() : CipherUnavailableText();
}

}  // namespace tolvane
