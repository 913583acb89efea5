#include "verify/compare/PayrollComparison.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "payroll/RecordChecker.h"
#include "text/TextUtils.h"

namespace tolvane {

namespace {

using Positions = std::span<const size_t>;

// The records of a run grouped by a key, each group listing its records'
// positions in order; the groups in the order their keys first appear. All
// of it in a few flat arrays: a run of distinct accounts would otherwise cost
// a map node and a list of its own per record.
class KeyGroups {
public:
    // Groups the positions of `keys`, leaving out empty keys when `skipEmpty`.
    KeyGroups(const std::vector<std::string_view>& keys, bool skipEmpty)
    {
        size_t capacity = 16;
        while (capacity < 2 * keys.size())
            capacity *= 2;
        m_mask = capacity - 1;
        m_slots.assign(capacity, kFree);
        m_groupOf.assign(keys.size(), kNone);
        std::vector<size_t> counts;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (skipEmpty && keys[i].empty())
                continue;
            const size_t hash = HashOf(keys[i]);
            size_t& slot = m_slots[FindSlot(keys[i], hash)];
            if (slot == kFree) {
                slot = m_order.size();
                m_order.push_back(keys[i]);
                m_hashes.push_back(hash);
                counts.push_back(0);
            }
            m_groupOf[i] = slot;
            ++counts[slot];
        }
        m_begin.assign(counts.size() + 1, 0);
        for (size_t group = 0; group < counts.size(); ++group)
            m_begin[group + 1] = m_begin[group] + counts[group];
        m_positions.resize(m_begin.back());
        std::vector<size_t> next(m_begin.begin(), m_begin.end() - 1);
        for (size_t i = 0; i < keys.size(); ++i)
            if (m_groupOf[i] != kNone)
                m_positions[next[m_groupOf[i]]++] = i;
    }

    // Groups are numbered from 0 in the order of their keys.
    static constexpr size_t kNone = SIZE_MAX;
    const std::vector<std::string_view>& Order() const { return m_order; }
    size_t Count() const { return m_order.size(); }
    size_t GroupAt(size_t position) const { return m_groupOf[position]; }

    // The group of the key of `other`'s group, kNone without one: its hash is
    // taken from there, so each key is hashed once.
    size_t GroupLike(const KeyGroups& other, size_t group) const
    {
        return m_slots[FindSlot(other.m_order[group], other.m_hashes[group])];
    }

    // The positions of a group's records; none for kNone.
    Positions Of(size_t group) const
    {
        if (group == kNone)
            return {};
        return Positions(m_positions).subspan(m_begin[group], m_begin[group + 1] - m_begin[group]);
    }

private:
    static constexpr size_t kFree = kNone;

    static size_t HashOf(std::string_view key) { return std::hash<std::string_view> {}(key); }

    // The slot of `key`'s group, or the free slot where it would go. The
    // stored hash is compared first: most keys differ in it.
    size_t FindSlot(std::string_view key, size_t hash) const
    {
        size_t slot = hash & m_mask;
        for (size_t group = m_slots[slot]; group != kFree; group = m_slots[slot]) {
            if (m_hashes[group] == hash && m_order[group] == key)
                break;
            slot = (slot + 1) & m_mask;
        }
        return slot;
    }

    size_t m_mask = 0;
    std::vector<size_t> m_slots;  // group number, or kFree; at most half of them taken
    std::vector<std::string_view> m_order;
    std::vector<size_t> m_hashes;  // each group's key's hash
    std::vector<size_t> m_begin;   // group g's positions are m_positions[m_begin[g], m_begin[g + 1])
    std::vector<size_t> m_positions;
    std::vector<size_t> m_groupOf;  // each position's group, kNone for a key left out
};

std::vector<std::string_view> TrimmedFields(const PayrollRecords& records, Text PayrollRecord::*field)
{
    std::vector<std::string_view> fields;
    fields.reserve(records.size());
    for (const PayrollRecord& record : records)
        fields.push_back(TrimmedView(record.*field));
    return fields;
}

// A run indexed by trimmed account and by trimmed name; each key lists the
// positions of its records in first-seen order.
class RunIndex {
public:
    RunIndex(const RunIndex&) = delete;
    RunIndex& operator=(const RunIndex&) = delete;
    explicit RunIndex(const PayrollRecords& records)
        : m_records(records), m_accountKeys(TrimmedFields(records, &PayrollRecord::account)),
          m_nameKeys(TrimmedFields(records, &PayrollRecord::name)), m_accounts(m_accountKeys, false),
          m_names(m_nameKeys, true)
    {
    }

    const KeyGroups& Accounts() const { return m_accounts; }
    const KeyGroups& Names() const { return m_names; }
    size_t AccountGroupAt(size_t i) const { return m_accounts.GroupAt(i); }
    std::string_view AccountAt(size_t i) const { return m_accountKeys[i]; }
    std::string_view NameAt(size_t i) const { return m_nameKeys[i]; }

    // The bytes the texts of these records take in a finding.
    size_t BytesAt(Positions positions) const
    {
        size_t bytes = 0;
        for (size_t i : positions)
            bytes += m_records[i].account.size() + m_records[i].name.size() + m_records[i].amount.size();
        return bytes;
    }

    PayrollRecords RecordsAt(Positions positions) const
    {
        PayrollRecords records;
        records.reserve(positions.size());
        for (size_t i : positions)
            records.push_back(m_records[i]);
        return records;
    }

    int64_t CentsAt(Positions positions) const
    {
        int64_t cents = 0;
        for (size_t i : positions)
            cents = SaturatingAdd(cents, m_records[i].cents);
        return cents;
    }

    RunTotals Totals() const
    {
        RunTotals totals {static_cast<int64_t>(m_records.size()), 0};
        for (const PayrollRecord& record : m_records)
            totals.cents = SaturatingAdd(totals.cents, record.cents);
        return totals;
    }

private:
    const PayrollRecords& m_records;
    const std::vector<std::string_view> m_accountKeys;  // views into the records
    const std::vector<std::string_view> m_nameKeys;
    const KeyGroups m_accounts;
    const KeyGroups m_names;
};

bool AmountChanged(int64_t previous, int64_t current, int changePercent)
{
    // In long double: a failed source can hold amounts near the 64-bit limit.
    const long double before = static_cast<long double>(previous);
    const long double after = static_cast<long double>(current);
    const long double moved = after > before ? after - before : before - after;
    return moved * 100 > before * changePercent || after > before * 2;
}

// The room left for the findings' texts. Once a finding does not fit, no
// later one is listed either, so each kind lists its first findings.
class ListingBudget {
public:
    explicit ListingBudget(size_t bytes) : m_left(bytes) { }

    bool Take(size_t bytes)
    {
        if (m_spent || bytes > m_left) {
            m_spent = true;
            return false;
        }
        m_left -= bytes;
        return true;
    }

private:
    size_t m_left;
    bool m_spent = false;
};

// The different names of the records at `positions`, sorted.
std::vector<std::string_view> SortedNames(const RunIndex& run, Positions positions)
{
    std::vector<std::string_view> values;
    for (size_t i : positions)
        values.push_back(run.NameAt(i));
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

}  // namespace

bool PayrollComparison::HasFindings() const
{
    return !diverted.empty() || !added.empty() || !gone.empty() || !renamed.empty() ||
        !amountChanged.empty() || unlisted.Any();
}

PayrollComparison ComparePayrolls(
    const PayrollRecords& previous, const PayrollRecords& current, int changePercent, size_t listedBytes)
{
    ListingBudget budget(listedBytes);
    const RunIndex before(previous);
    const RunIndex after(current);
    PayrollComparison result;
    result.previous = before.Totals();
    result.current = after.Totals();
    const int64_t previousCents = result.previous.cents;
    result.difference = {result.current.count - result.previous.count,
        SaturatingAdd(result.current.cents, previousCents == INT64_MIN ? INT64_MAX : -previousCents)};

    // For each name paid last time, the accounts it was paid to are marked,
    // by their group in the previous run, with the name's turn: no marks to
    // clear, and one look-up per record paid to the name now.
    std::vector<size_t> paidTo(before.Accounts().Count(), KeyGroups::kNone);
    for (size_t turn = 0; turn < after.Names().Count(); ++turn) {
        const std::string_view name = after.Names().Order()[turn];
        const Positions then = before.Names().Of(before.Names().GroupLike(after.Names(), turn));
        if (then.empty())
            continue;
        const Positions now = after.Names().Of(turn);
        bool elsewhere;
        if (then.size() == 1) {  // the usual case: one account to compare with
            const std::string_view thenAccount = before.AccountAt(then[0]);
            elsewhere = std::any_of(
                now.begin(), now.end(), [&](size_t i) { return after.AccountAt(i) != thenAccount; });
        } else {
            for (size_t i : then)
                paidTo[before.AccountGroupAt(i)] = turn;
            elsewhere = std::any_of(now.begin(), now.end(), [&](size_t i) {
                const size_t account = before.Accounts().GroupLike(after.Accounts(), after.AccountGroupAt(i));
                return account == KeyGroups::kNone || paidTo[account] != turn;
            });
        }
        if (!elsewhere)
            continue;
        if (budget.Take(name.size() + before.BytesAt(then) + after.BytesAt(now)))
            result.diverted.push_back({Text(name), before.RecordsAt(then), after.RecordsAt(now)});
        else
            ++result.unlisted.diverted;
    }

    for (size_t group = 0; group < after.Accounts().Count(); ++group) {
        const std::string_view account = after.Accounts().Order()[group];
        const Positions now = after.Accounts().Of(group);
        const Positions then = before.Accounts().Of(before.Accounts().GroupLike(after.Accounts(), group));
        if (then.empty()) {
            for (size_t i : now) {
                if (budget.Take(after.BytesAt(Positions(&i, 1))))
                    result.added.push_back(current[i]);
                else
                    ++result.unlisted.added;
            }
            continue;
        }
        const int64_t thenCents = before.CentsAt(then);
        const int64_t nowCents = after.CentsAt(now);
        const bool renamed = then.size() == 1 && now.size() == 1
            ? before.NameAt(then[0]) != after.NameAt(now[0])
            : SortedNames(before, then) != SortedNames(after, now);
        const bool amount = AmountChanged(thenCents, nowCents, changePercent);
        if (!renamed && !amount)
            continue;
        // A change listed under both kinds holds its records twice.
        const size_t bytes = account.size() + before.BytesAt(then) + after.BytesAt(now);
        const bool listed = budget.Take(renamed && amount ? 2 * bytes : bytes);
        if (!listed) {
            result.unlisted.renamed += renamed;
            result.unlisted.amountChanged += amount;
            continue;
        }
        AccountChange change {
            Text(account), before.RecordsAt(then), after.RecordsAt(now), thenCents, nowCents};
        if (renamed)
            result.renamed.push_back(change);
        if (amount)
            result.amountChanged.push_back(std::move(change));
    }

    for (size_t group = 0; group < before.Accounts().Count(); ++group) {
        if (after.Accounts().GroupLike(before.Accounts(), group) != KeyGroups::kNone)
            continue;
        for (size_t i : before.Accounts().Of(group)) {
            if (budget.Take(before.BytesAt(Positions(&i, 1))))
                result.gone.push_back(previous[i]);
            else
                ++result.unlisted.gone;
        }
    }
    return result;
}

}  // namespace tolvane
