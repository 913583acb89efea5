#include "cli/ShownPayroll.h"

#include "cli/JsonText.h"
#include "payroll/ValidationSummary.h"
#include "text/GbkConvert.h"

namespace tolvane::cli {

std::string ShownPayrollJson(const EncryptedPayroll& payroll)
{
    const PayrollHeader& header = payroll.header;
    JsonText json;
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
    json.Records(payroll.records);
    json.EndObject();
    return std::move(json.Text());
}

}  // namespace tolvane::cli
