#include "payroll/MessageLineRecords.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "text/GbkLiteral.h"

namespace tolvane {

std::vector<int64_t> MessageLineRecords(const ValidationState& state)
{
    // The warning lines of repeated accounts come in the order of the
    // records that repeat; the error section names its record in each header.
    const std::vector<int64_t> repeats = state.m_records.ListedRepeats();

    const std::string_view text = state.m_messageText;
    const Text& warningHead = GBK("警告信息：");
    const Text& errorHead = GBK("错误信息：");
    const Text& repeatLine = GBK("\t账号[");
    const Text& recordHead = GBK("行][");
    const Text& longLineHead = GBK("行]:");  // a line too long to be read has no raw line
    enum class Section {
        None,
        Warnings,
        Errors
    } section = Section::None;
    std::vector<int64_t> lines;
    size_t nextRepeat = 0;
    int64_t current = 0;
    bool inHeader = false;  // a raw line with a line break of its own goes on
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        int64_t record = 0;
        if (inHeader) {
            record = current;
            inHeader = !line.ends_with("]:");
        } else if (line == warningHead)
            section = Section::Warnings;
        else if (line == errorHead) {
            section = Section::Errors;
            current = 0;
        } else if (section == Section::Warnings && line.starts_with(repeatLine)) {
            if (nextRepeat < repeats.size())
                record = repeats[nextRepeat++];
        } else if (section == Section::Errors) {
            int64_t number = 0;
            const auto [after, error] = std::from_chars(
                line.data() + std::min<size_t>(1, line.size()), line.data() + line.size(), number);
            const std::string_view rest(after, static_cast<size_t>(line.data() + line.size() - after));
            if (line.starts_with('[') && error == std::errc() && rest.starts_with(recordHead)) {
                current = number;
                inHeader = !line.ends_with("]:");
            } else if (line.starts_with('[') && error == std::errc() && rest == longLineHead) {
                current = number;
            } else if (!line.starts_with('\t'))
                current = 0;  // the file-wide lines at the end
            record = current;
        }
        lines.push_back(record);
        if (end == text.size())
            break;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

int64_t FirstMessageLine(const std::vector<int64_t>& lineRecords, int64_t record)
{
    // The error header says most about the record, so it comes before its warning.
    int64_t warning = -1;
    for (size_t i = 0; i < lineRecords.size(); ++i) {
        if (lineRecords[i] != record)
            continue;
        if (i > 0 && lineRecords[i - 1] == record)
            continue;
        const bool errorHeader = i + 1 < lineRecords.size() && lineRecords[i + 1] == record;
        if (errorHeader)
            return static_cast<int64_t>(i);
        if (warning < 0)
            warning = static_cast<int64_t>(i);
    }
    return warning;
}

}  // namespace tolvane
