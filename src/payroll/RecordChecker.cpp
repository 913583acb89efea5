#include "payroll/RecordChecker.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "text/GbkLiteral.h"
#include "text/TextUtils.h"

namespace tolvane {

namespace {

constexpr int64_t kMaxCents = std::numeric_limits<int64_t>::max();
constexpr int64_t kMaxRecordCents = 5'000'000;
constexpr size_t kMinAccountBytes = 10;
constexpr size_t kMaxAccountBytes = 26;
constexpr size_t kMinNameBytes = 2;

// Objects rather than functions, so the algorithms that take them inline them.
constexpr auto IsDigit = [](char c) { return c >= '0' && c <= '9'; };
constexpr auto IsDigitOrPoint = [](char c) { return IsDigit(c) || c == '.'; };

// The whole-yuan value at the start of `part`: an optional sign and digits,
// 0 when it does not start that way. Returned in fen, clamped when the
// digits overflow 64 bits.
int64_t LeadingYuanInCents(std::string_view part)
{
    size_t pos = 0;
    bool negative = false;
    if (pos < part.size() && (part[pos] == '+' || part[pos] == '-'))
        negative = part[pos++] == '-';
    int64_t cents = 0;
    bool clamped = false;
    for (; pos < part.size() && IsDigit(part[pos]); ++pos) {
        if (clamped)
            continue;
        const int digit = part[pos] - '0';
        // cents * 10 + digit * 100 must stay within the limit.
        if (cents > (kMaxCents - digit * 100) / 10) {
            clamped = true;
            cents = kMaxCents;
        } else {
            cents = cents * 10 + digit * 100;
        }
    }
    return negative ? -cents : cents;
}

// The fen of an amount of digits with at most one point followed by one or
// two decimals, read in one pass as ReadAmount would read it (clamped far
// above the range a record allows); false for any other amount, which
// ReadAmount then reads. Nearly every amount of a payroll is of this form.
bool ReadPlainAmount(std::string_view amount, int64_t& cents)
{
    constexpr int64_t kClampedYuan = kMaxRecordCents;
    const size_t size = amount.size();
    size_t i = 0;
    int64_t yuan = 0;
    for (; i < size && IsDigit(amount[i]); ++i)
        yuan = std::min(yuan * 10 + (amount[i] - '0'), kClampedYuan);
    int64_t fen = 0;
    if (i < size) {
        const size_t decimals = size - i - 1;
        if (amount[i] != '.' || decimals < 1 || decimals > 2 || !IsDigit(amount[i + 1]) ||
            (decimals == 2 && !IsDigit(amount[i + 2])))
            return false;
        fen = (amount[i + 1] - '0') * 10 + (decimals == 2 ? amount[i + 2] - '0' : 0);
    } else if (size == 0) {
        return false;
    }
    cents = yuan * 100 + fen;
    return true;
}

}  // namespace

int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

AmountReading ReadAmount(std::string_view amount)
{
    // The amount cut at its points as SplitText cuts it (a last empty piece
    // dropped), without copying the pieces: the first two and how many.
    std::string_view pieces[2];
    size_t count = 0;
    auto piece = [&](std::string_view text) {
        if (count < 2)
            pieces[count] = text;
        ++count;
    };
    size_t start = 0;
    for (size_t found = amount.find('.'); found != std::string_view::npos; found = amount.find('.', start)) {
        piece(amount.substr(start, found - start));
        start = found + 1;
    }
    if (start < amount.size())
        piece(amount.substr(start));

    AmountReading reading;
    if (count > 0)
        reading.cents = LeadingYuanInCents(pieces[0]);
    // An empty amount has no whole-yuan part and reads as 0 fen, which the range rule rejects.

    if (!std::all_of(amount.begin(), amount.end(), IsDigitOrPoint) || count > 2) {
        reading.notNumeric = true;
    } else if (count == 2) {
        const std::string_view decimals = pieces[1];
        if (decimals.size() > 2) {
            reading.tooManyDecimals = true;
        } else {
            int64_t fen = 0;
            for (char c : decimals)
                fen = fen * 10 + (c - '0');
            if (decimals.size() == 1)
                fen *= 10;
            reading.cents = SaturatingAdd(reading.cents, fen);
        }
    }
    return reading;
}

RecordChecker::RecordChecker(ValidationState& state, const TextList& ownBankPrefixes)
    : m_state(state), m_prefixes(ownBankPrefixes), m_keptTextBytes(state.m_recordText.size())
{
}

namespace {

uint32_t ClampedLength(size_t length)
{
    return static_cast<uint32_t>(std::min<size_t>(length, UINT32_MAX));
}

// Where a byte of a field as split off ends up once the field is trimmed
// (and, for the account, its spaces removed); nothing when it was removed.
std::optional<uint32_t> NormalizedOffset(std::string_view raw, size_t offset, bool removeSpaces)
{
    size_t begin = 0, end = raw.size();
    while (end > 0 && IsTrimSpace(static_cast<unsigned char>(raw[end - 1])))
        --end;
    while (begin < end && IsTrimSpace(static_cast<unsigned char>(raw[begin])))
        ++begin;
    if (offset < begin || offset >= end || (removeSpaces && raw[offset] == ' '))
        return std::nullopt;
    size_t removed = begin;
    if (removeSpaces)
        removed += static_cast<size_t>(std::count(
            raw.begin() + static_cast<ptrdiff_t>(begin), raw.begin() + static_cast<ptrdiff_t>(offset), ' '));
    return ClampedLength(offset - removed);
}

// At most this many runs of refused bytes are marked per field: enough to
// show where a field goes wrong, bounded for a field of megabytes of noise.
constexpr uint32_t kMostMarksPerField = 64;

// Every message of a file within the record limit is listed; past it the
// file fails anyway, and a section stops growing at its bound.
bool Lists(const Text& section, int64_t recordNo)
{
    return recordNo <= kMaxRecords || section.size() < kMaxListedMessageBytes;
}

// The duplicate index files an account under its first record's number.
uint32_t TagOf(int64_t recordNo)
{
    return recordNo > 0 && recordNo <= int64_t {UINT32_MAX} ? static_cast<uint32_t>(recordNo) : 0;
}

}  // namespace

void RecordChecker::RefuseSeparator()
{
    m_state.m_errorText = GBK("分隔符错误!");
    m_state.m_valid = false;
}

void RecordChecker::CountRecord()
{
    if (m_state.m_recordCount < std::numeric_limits<int>::max())
        ++m_state.m_recordCount;
}

void RecordChecker::Check(std::string_view rawLine, int64_t recordNo, const TextList& fields)
{
    Check(RecordInput {rawLine, recordNo, recordNo, fields});
}

void RecordChecker::Check(const RecordInput& input)
{
    const TextList& fields = input.fields;
    auto field = [&](size_t index) -> std::string_view {
        return index < fields.size() ? std::string_view(fields[index]) : std::string_view();
    };
    m_lineErrors.clear();
    m_listedRepeat = false;
    RecordEntry& record = m_state.m_records.Add(input.recordNo, input.line, input.recordNo > kMaxRecords);
    record.textOffset = m_state.m_recordText.size();
    if (!input.sourceMarks.empty())
        AddSourceMarks(input, record);

    m_account.assign(field(0));
    CheckAccount(input.rawLine, input.recordNo, record);
    m_name.assign(field(1));
    CheckName(record);
    m_amount.assign(field(2));
    CheckAmount(record);

    bool listed = m_listedRepeat;
    if (record.problems & ~kRepeatedAccount) {
        m_state.m_valid = false;
        listed = ListLineErrors(input.rawLine, input.recordNo) || listed;
    }
    m_state.m_totalCents = SaturatingAdd(m_state.m_totalCents, record.cents);
    Settle(input.recordNo, listed);
}

void RecordChecker::Settle(int64_t recordNo, bool listed)
{
    Text& text = m_state.m_recordText;
    if (recordNo > kMaxRecords) {
        // Such a file can never be written: its records beyond the limit
        // are kept only for the list of records, which shows those the
        // messages name, within a bound of its own.
        const size_t bytes = text.size() - m_keptTextBytes;
        if (!listed || bytes > kMaxListedMessageBytes - m_textKeptBeyond || !m_state.m_records.KeepNewest()) {
            text.resize(m_keptTextBytes);
            return;
        }
        m_textKeptBeyond += bytes;
    }
    m_keptTextBytes = text.size();
}

void RecordChecker::AddSourceMarks(const RecordInput& input, RecordEntry& record)
{
    for (SourceMark mark : input.sourceMarks) {
        const auto index = static_cast<size_t>(mark.field);
        const std::string_view raw = index < input.fields.size() ? std::string_view(input.fields[index]) : "";
        const std::optional<uint32_t> offset =
            NormalizedOffset(raw, mark.offset, mark.field == RecordField::Account);
        mark.inField = offset.has_value();
        mark.offset = offset.value_or(0);
        if (!mark.inField)
            mark.length = 0;
        record.problems |= kCellFault;
        record.faultyFields |= static_cast<uint8_t>(1u << static_cast<unsigned>(mark.field));
        m_state.m_records.AddMark(mark);
    }
}

void RecordChecker::MarkNotNumeric(RecordField field, std::string_view text)
{
    uint32_t marked = 0;
    for (size_t i = 0; i < text.size() && marked < kMostMarksPerField;) {
        if (IsDigitOrPoint(text[i])) {
            ++i;
            continue;
        }
        const size_t begin = i;
        while (i < text.size() && !IsDigitOrPoint(text[i]))
            ++i;
        RecordMark mark;
        mark.kind = RecordMark::Kind::NotNumeric;
        mark.field = field;
        mark.offset = ClampedLength(begin);
        mark.length = ClampedLength(i - begin);
        m_state.m_records.AddMark(mark);
        ++marked;
    }
}

void RecordChecker::RejectLongLine(int64_t recordNo, int64_t line)
{
    m_state.m_valid = false;
    m_listedRepeat = false;
    RecordEntry& record = m_state.m_records.Add(recordNo, line, recordNo > kMaxRecords);
    record.textOffset = m_state.m_recordText.size();
    record.problems = kLineTooLong;
    Text& errors = m_state.m_errorText;
    const bool listed = Lists(errors, recordNo);
    if (listed) {
        errors += '[';
        errors += std::to_string(recordNo);
        errors += GBK("行]:\r\n");
        m_state.m_records.AppendNewestErrors(m_state.m_recordText, errors);
    } else {
        ++m_state.m_unlistedErrorLines;
    }
    Settle(recordNo, listed);
}

bool RecordChecker::ListLineErrors(std::string_view rawLine, int64_t recordNo)
{
    if (!Lists(m_state.m_errorText, recordNo)) {
        ++m_state.m_unlistedErrorLines;
        return false;
    }
    m_state.m_records.AppendNewestErrors(m_state.m_recordText, m_lineErrors);
    // Appended piece by piece: the raw line may hold zero bytes.
    Text& errors = m_state.m_errorText;
    errors += '[';
    errors += std::to_string(recordNo);
    errors += GBK("行][");
    errors += rawLine;
    errors += "]:\r\n";
    errors += m_lineErrors;
    return true;
}

void RecordChecker::CheckAccount(std::string_view rawLine, int64_t recordNo, RecordEntry& record)
{
    TrimText(m_account);
    std::erase(m_account, ' ');

    NoteAccount(m_account, AccountIndex::Hash(m_account), rawLine, recordNo, record);

    if (m_account.size() < kMinAccountBytes || m_account.size() > kMaxAccountBytes)
        record.problems |= kAccountLength;
    if (!std::all_of(m_account.begin(), m_account.end(), IsDigitOrPoint)) {
        record.problems |= kAccountNotNumeric;
        MarkNotNumeric(RecordField::Account, m_account);
    }
    if (record.problems & (kAccountLength | kAccountNotNumeric))
        record.faultyFields |= 1u << static_cast<unsigned>(RecordField::Account);

    CountBank(m_prefixes.MatchesStartOf(m_account));
    record.fieldBytes[0] = ClampedLength(m_account.size());
    m_state.m_recordText += m_account;
    m_state.m_recordText += "~|";
}

bool RecordChecker::NoteAccount(
    std::string_view account, uint64_t hash, std::string_view rawLine, int64_t recordNo, RecordEntry& record)
{
    const std::optional<uint32_t> first =
        m_state.m_accountIndex.Remember(account, hash, rawLine, TagOf(recordNo));
    if (!first)
        return false;
    record.problems |= kRepeatedAccount;
    if (!WarnRepeat(account, recordNo))
        return false;
    m_state.m_records.NoteRepeat(*first);
    m_listedRepeat = true;
    return true;
}

bool RecordChecker::WarnRepeat(std::string_view account, int64_t recordNo)
{
    if (!Lists(m_state.m_warningText, recordNo)) {
        ++m_state.m_unlistedWarnings;
        return false;
    }
    m_state.m_warningText += GBK("\t账号[");
    m_state.m_warningText += account;
    m_state.m_warningText += GBK("]重复!\r\n");
    return true;
}

void RecordChecker::CountBank(bool own)
{
    int& count = own ? m_state.m_ownBankCount : m_state.m_otherBankCount;
    if (count < std::numeric_limits<int>::max())
        ++count;
}

void RecordChecker::CheckName(RecordEntry& record)
{
    TrimText(m_name);
    if (m_name.size() < kMinNameBytes) {
        record.problems |= kNameLength;
        record.faultyFields |= 1u << static_cast<unsigned>(RecordField::Name);
    }
    record.fieldBytes[1] = ClampedLength(m_name.size());
    m_state.m_recordText += m_name;
    m_state.m_recordText += "~|";
}

void RecordChecker::CheckAmount(RecordEntry& record)
{
    TrimText(m_amount);
    record.fieldBytes[2] = ClampedLength(m_amount.size());
    m_state.m_recordText += m_amount;
    m_state.m_recordText += "\r\n";

    const AmountReading reading = ReadAmount(m_amount);
    if (reading.notNumeric) {
        record.problems |= kAmountNotNumeric;
        MarkNotNumeric(RecordField::Amount, m_amount);
    } else if (reading.tooManyDecimals) {
        record.problems |= kAmountDecimals;
    }
    if (reading.cents <= 0 || reading.cents > kMaxRecordCents)
        record.problems |= kAmountRange;
    if (record.problems & (kAmountNotNumeric | kAmountDecimals | kAmountRange))
        record.faultyFields |= 1u << static_cast<unsigned>(RecordField::Amount);
    record.cents = reading.cents;
}

std::string_view AccountKey(std::string_view raw, std::string& room)
{
    std::string_view account = TrimmedView(raw);
    if (account.find(' ') == std::string_view::npos)
        return account;
    room.assign(account);
    std::erase(room, ' ');
    return room;
}

bool FindPassingRecord(
    std::string_view line, std::string_view separator, const PrefixTable& prefixes, PassingRecord& record)
{
    // The first three pieces as the whole split cuts them: each piece ends
    // at a separator, and the last one counts only when it is not empty.
    std::string_view fields[kRecordFields];
    size_t count = 0;
    for (size_t start = 0; count < kRecordFields;) {
        const size_t found = line.find(separator, start);
        if (found == std::string_view::npos) {
            if (start < line.size())
                fields[count++] = line.substr(start);
            break;
        }
        fields[count++] = line.substr(start, found - start);
        start = found + separator.size();
    }
    if (count < kRecordFields)
        return false;  // a missing name or amount breaks its rule
    // A "~|" inside a field split by "~#" would split the record text: it
    // fails (digits and points alone pass in the account and the amount).
    if (separator != "~|" && fields[1].find("~|") != std::string_view::npos)
        return false;
    return FindPassingFields(fields[0], fields[1], fields[2], prefixes, record);
}

bool FindPassingFields(std::string_view account, std::string_view name, std::string_view amount,
    const PrefixTable& prefixes, PassingRecord& record)
{
    record.account = TrimmedView(account);
    if (record.account.size() < kMinAccountBytes || record.account.size() > kMaxAccountBytes ||
        !std::all_of(record.account.begin(), record.account.end(), IsDigitOrPoint))
        return false;  // spaces inside included: the checks remove those first
    record.name = TrimmedView(name);
    if (record.name.size() < kMinNameBytes)
        return false;
    record.amount = TrimmedView(amount);
    if (!ReadPlainAmount(record.amount, record.cents)) {
        const AmountReading reading = ReadAmount(record.amount);
        if (reading.notNumeric || reading.tooManyDecimals)
            return false;
        record.cents = reading.cents;
    }
    if (record.cents <= 0 || record.cents > kMaxRecordCents)
        return false;
    record.hash = AccountIndex::Hash(record.account);
    record.ownBank = prefixes.MatchesStartOf(record.account);
    return true;
}

// Filled in place: a record built aside and then copied into the optional
// had the copy wait on the stores that built it.
std::optional<PassingRecord> FindPassingRecord(
    std::string_view line, std::string_view separator, const PrefixTable& prefixes)
{
    std::optional<PassingRecord> found(std::in_place);
    if (!FindPassingRecord(line, separator, prefixes, *found))
        found.reset();
    return found;
}

std::optional<PassingRecord> FindPassingFields(
    std::string_view account, std::string_view name, std::string_view amount, const PrefixTable& prefixes)
{
    std::optional<PassingRecord> found(std::in_place);
    if (!FindPassingFields(account, name, amount, prefixes, *found))
        found.reset();
    return found;
}

void RecordChecker::CheckPassing(
    std::string_view rawLine, int64_t recordNo, int64_t line, const PassingRecord& passing)
{
    // As Check goes, for a record that breaks no rule: only a repeat of its
    // account can add a message.
    m_listedRepeat = false;
    const bool beyond = recordNo > kMaxRecords;
    RecordEntry& record = m_state.m_records.Add(recordNo, line, beyond);
    record.textOffset = m_keptTextBytes;
    const bool listed = NoteAccount(passing.account, passing.hash, rawLine, recordNo, record);
    CountBank(passing.ownBank);
    record.fieldBytes = {ClampedLength(passing.account.size()), ClampedLength(passing.name.size()),
        ClampedLength(passing.amount.size())};
    record.cents = passing.cents;
    m_state.m_totalCents = SaturatingAdd(m_state.m_totalCents, passing.cents);
    if (beyond && !listed)
        return;  // let go by the next record, its text never written
    Text& text = m_state.m_recordText;
    text += passing.account;
    text += "~|";
    text += passing.name;
    text += "~|";
    text += passing.amount;
    text += "\r\n";
    Settle(recordNo, listed);
}

}  // namespace tolvane
