#include <algorithm>
#include <iostream>
#include <memory>

#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/SourceCheck.h"
#include "payroll/ReadFigures.h"
#include "payroll/RecordListing.h"
#include "text/GbkConvert.h"

namespace tolvane::cli {

namespace {

const char* StatusName(RecordStatus status)
{
    switch (status) {
    case RecordStatus::Ok:
        return "ok";
    case RecordStatus::Warning:
        return "warning";
    case RecordStatus::Error:
        return "error";
    }
    return "error";
}

const char* StatusLabel(RecordStatus status)
{
    switch (status) {
    case RecordStatus::Ok:
        return "正常";
    case RecordStatus::Warning:
        return "警告";
    case RecordStatus::Error:
        return "错误";
    }
    return "错误";
}

const char* FieldName(RecordField field)
{
    switch (field) {
    case RecordField::Account:
        return "account";
    case RecordField::Name:
        return "name";
    case RecordField::Amount:
        return "amount";
    }
    return "amount";
}

const char* MarkKindName(RecordMark::Kind kind)
{
    switch (kind) {
    case RecordMark::Kind::NotNumeric:
        return "notNumeric";
    case RecordMark::Kind::OutsideGbk:
        return "outsideGbk";
    case RecordMark::Kind::LineBreak:
        return "lineBreak";
    case RecordMark::Kind::Separator:
        return "separator";
    }
    return "notNumeric";
}

nlohmann::ordered_json RecordJson(const ValidationState& state, size_t index)
{
    const RecordResult record = state.m_records.At(index, state.m_recordText);
    nlohmann::ordered_json faulty = nlohmann::ordered_json::array();
    for (RecordField field : {RecordField::Account, RecordField::Name, RecordField::Amount})
        if (record.IsFaulty(field))
            faulty.push_back(FieldName(field));
    nlohmann::ordered_json marks = nlohmann::ordered_json::array();
    for (const RecordMark& mark : record.marks) {
        nlohmann::ordered_json item = {{"field", FieldName(mark.field)}, {"kind", MarkKindName(mark.kind)}};
        if (mark.inField) {
            item["offset"] = mark.offset;
            item["length"] = mark.length;
        }
        if (mark.kind == RecordMark::Kind::OutsideGbk)
            item["character"] = CodePointName(mark.codePoint);
        marks.push_back(std::move(item));
    }
    // The records sharing the account: the first ones, and their number
    // when there are more, so a sheet with one account throughout does not
    // list every record at every record.
    const size_t listed = std::min(record.sameAccount.size(), kListedRepeats + 1);
    nlohmann::ordered_json json = {
        {"record", record.record},
        {"line", record.line},
        {"account", GbkToUtf8(record.account)},
        {"name", GbkToUtf8(record.name)},
        {"amount", GbkToUtf8(record.amount)},
        {"cents", record.cents},
        {"status", StatusName(record.status)},
        {"messages", GbkToUtf8(state.m_records.Messages(index, state.m_recordText))},
        {"faultyFields", std::move(faulty)},
        {"marks", std::move(marks)},
        {"sameAccount",
            std::vector<int64_t>(record.sameAccount.begin(), record.sameAccount.begin() + listed)},
    };
    if (listed < record.sameAccount.size())
        json["sameAccountCount"] = record.sameAccount.size();
    return json;
}

// A cell padded to `width` columns. GBK spends two bytes on each character a
// terminal draws two columns wide, so its byte count is its width.
std::string Cell(std::string_view gbk, size_t width)
{
    std::string cell = TerminalField(gbk);
    if (const size_t used = TerminalFieldWidth(gbk); used < width)
        cell.append(width - used, ' ');
    return cell;
}

void PrintTable(const ValidationState& state)
{
    const RecordResults& records = state.m_records;
    using enum RecordListColumn;
    const Text headers[] = {RecordHeading(Record), RecordHeading(Line), RecordHeading(Account),
        RecordHeading(Name), RecordHeading(Amount), Utf8ToGbk("金额(分)"), RecordHeading(Status)};
    constexpr size_t kColumns = std::size(headers);
    constexpr size_t kWidest = 40;  // a longer text simply runs past its column
    size_t widths[kColumns];
    for (size_t c = 0; c < kColumns; ++c)
        widths[c] = headers[c].size();
    auto cells = [&](const RecordResult& record) {
        return std::array<Text, kColumns> {std::to_string(record.record), std::to_string(record.line),
            Text(record.account), Text(record.name), Text(record.amount), std::to_string(record.cents),
            Utf8ToGbk(StatusLabel(record.status))};
    };
    for (size_t i = 0; i < records.size(); ++i) {
        const auto row = cells(records.At(i, state.m_recordText));
        for (size_t c = 0; c < kColumns; ++c)
            widths[c] = std::min(kWidest, std::max(widths[c], TerminalFieldWidth(row[c])));
    }
    auto print = [&](const auto& row) {
        std::string line;
        for (size_t c = 0; c < kColumns; ++c)
            line += c + 1 < kColumns ? Cell(row[c], widths[c] + 2) : TerminalField(row[c]);
        std::cout << line << "\n";
    };
    print(headers);
    for (size_t i = 0; i < records.size(); ++i) {
        print(cells(records.At(i, state.m_recordText)));
        const Text messages = records.Messages(i, state.m_recordText);
        if (!messages.empty())
            std::cout << TerminalText(messages);
    }
    if (const Text leftOut = LeftOutLine(CountRead(records)); !leftOut.empty())
        std::cout << GbkToUtf8(leftOut) << "\n";
    std::cout << "\n";
}

}  // namespace

std::function<int()> DefinePreview(CLI::App& sub)
{
    auto options = std::make_shared<SourceOptions>();
    AddSourceOptions(sub, *options);
    return [options] {
        const auto run = RunSourceCheck(*options, ValidationState {});
        if (!run)
            return kTrouble;
        const ValidationState& state = run->state;
        if (options->json) {
            nlohmann::ordered_json records = nlohmann::ordered_json::array();
            for (size_t i = 0; i < state.m_records.size(); ++i)
                records.push_back(RecordJson(state, i));
            nlohmann::ordered_json result = {
                {"records", std::move(records)}, {"encoding", SourceEncodingName(state.m_sourceEncoding)}};
            // Past the record limit only the records the messages name are listed.
            if (const int64_t leftOut = CountRead(state.m_records).leftOut; leftOut > 0)
                result["recordsLeftOut"] = leftOut;
            const nlohmann::ordered_json check = CheckJson(state);
            for (const auto& [key, value] : check.items())
                result[key] = value;
            PrintJson(result);
        } else {
            PrintTable(state);
            PrintCheck(state);
        }
        return CheckExitStatus(*run);
    };
}

}  // namespace tolvane::cli
