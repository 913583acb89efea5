#include "cli/ShownPayroll.h"

#include <algorithm>

#include "cli/JsonText.h"
#include "payroll/ValidationSummary.h"
#include "text/GbkConvert.h"

namespace tolvane::cli {

namespace {

// The header's members and the opening of the records array.
void BeginShownPayroll(JsonText& json, const PayrollHeader& header)
{
    json.BeginObject();
    json.Key("verified");
    json.Value(true);
    json.Key("unitNumber");
    json.Value(GbkToUtf8(header.unitNumber));
    json.Key("recordCount");
    json.Value(int64_t {header.recordCount});
    json.Key("totalCents");
    json.Value(header.totalCents);
    json.Key("totalText");
    json.Value(FormatYuan(header.totalCents));
    json.Key("date");
    json.Value(GbkToUtf8(header.date));
    json.Key("code");
    json.Value(GbkToUtf8(header.code));
    json.Key("records");
    json.BeginArray();
}

void EndShownPayroll(JsonText& json)
{
    json.EndArray();
    json.EndObject();
}

// Writes each record as it is read, into text reserved once from the body's
// length: a record's JSON is its line in UTF-8 (at most half as long again as
// GBK) plus the member names, so the text is never moved while it grows.
// Room reserved and never written costs no memory.
class ShownPayrollWriter final : public RecordSink {
public:
    void Begin(const PayrollHeader& header) override
    {
        constexpr size_t kMembersPerRecord = 96;
        const auto body = static_cast<size_t>(header.bodyLength);
        m_json.Reserve(512 + body / 2 * 3 + MostRecords(header) * kMembersPerRecord);
        BeginShownPayroll(m_json, header);
    }

    void Add(const DecipheredRecord& record) override { m_json.Record(record); }

    std::string Finish()
    {
        EndShownPayroll(m_json);
        return std::move(m_json.Text());
    }

private:
    JsonText m_json;
};

}  // namespace

std::optional<std::string> ReadShownPayrollJson(
    const ByteInput& file, const Text& unitNumber, const Text& code)
{
    ShownPayrollWriter writer;
    if (!ReadEncryptedFile(file, unitNumber, code, writer))
        return std::nullopt;
    return writer.Finish();
}

}  // namespace tolvane::cli
