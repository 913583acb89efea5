#include "verify/compare/PayrollComparison.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "payroll/RecordChecker.h"
#include "text/TextUtils.h"

namespace tolvane {

namespace {

// A run indexed by trimmed account and by trimmed name; each key lists the
// positions of its records in first-seen order.
class RunIndex {
public:
    RunIndex(const RunIndex&) = delete;
    RunIndex& operator=(const RunIndex&) = delete;
    explicit RunIndex(const PayrollRecords& records) : m_records(records)
    {
        m_accounts.reserve(records.size());
        m_names.reserve(records.size());
        m_keys.reserve(records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            Key key {records[i].account, records[i].name};
            TrimText(key.account);
            TrimText(key.name);
            m_keys.push_back(std::move(key));
        }
        for (size_t i = 0; i < records.size(); ++i) {
            Add(m_accounts, m_accountOrder, m_keys[i].account, i);
            if (!m_keys[i].name.empty())
                Add(m_names, m_nameOrder, m_keys[i].name, i);
        }
    }

    const std::vector<std::string_view>& Accounts() const { return m_accountOrder; }
    const std::vector<std::string_view>& Names() const { return m_nameOrder; }
    const std::vector<size_t>* OfAccount(std::string_view account) const { return Find(m_accounts, account); }
    const std::vector<size_t>* OfName(std::string_view name) const { return Find(m_names, name); }
    std::string_view AccountAt(size_t i) const { return m_keys[i].account; }
    std::string_view NameAt(size_t i) const { return m_keys[i].name; }

    PayrollRecords RecordsAt(const std::vector<size_t>& positions) const
    {
        PayrollRecords records;
        records.reserve(positions.size());
        for (size_t i : positions)
            records.push_back(m_records[i]);
        return records;
    }

    int64_t CentsAt(const std::vector<size_t>& positions) const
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
    struct Key {
        Text account;
        Text name;
    };
    using Map = std::unordered_map<std::string_view, std::vector<size_t>>;

    static void Add(Map& map, std::vector<std::string_view>& order, std::string_view key, size_t i)
    {
        auto [it, inserted] = map.try_emplace(key);
        if (inserted)
            order.push_back(key);
        it->second.push_back(i);
    }

    static const std::vector<size_t>* Find(const Map& map, std::string_view key)
    {
        const auto it = map.find(key);
        return it == map.end() ? nullptr : &it->second;
    }

    const PayrollRecords& m_records;
    std::vector<Key> m_keys;  // stable: the maps' keys point into it
    Map m_accounts;
    Map m_names;
    std::vector<std::string_view> m_accountOrder;
    std::vector<std::string_view> m_nameOrder;
};

bool AmountChanged(int64_t previous, int64_t current, int changePercent)
{
    // In long double: a failed source can hold amounts near the 64-bit limit.
    const long double before = static_cast<long double>(previous);
    const long double after = static_cast<long double>(current);
    const long double moved = after > before ? after - before : before - after;
    return moved * 100 > before * changePercent || after > before * 2;
}

std::vector<std::string_view> SortedUnique(
    const RunIndex& run, const std::vector<size_t>& positions, bool names)
{
    std::vector<std::string_view> values;
    for (size_t i : positions)
        values.push_back(names ? run.NameAt(i) : run.AccountAt(i));
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

}  // namespace

bool PayrollComparison::HasFindings() const
{
    return !diverted.empty() || !added.empty() || !gone.empty() || !renamed.empty() || !amountChanged.empty();
}

PayrollComparison ComparePayrolls(
    const PayrollRecords& previous, const PayrollRecords& current, int changePercent)
{
    const RunIndex before(previous);
    const RunIndex after(current);
    PayrollComparison result;
    result.previous = before.Totals();
    result.current = after.Totals();
    const int64_t previousCents = result.previous.cents;
    result.difference = {result.current.count - result.previous.count,
        SaturatingAdd(result.current.cents, previousCents == INT64_MIN ? INT64_MAX : -previousCents)};

    for (std::string_view name : after.Names()) {
        const std::vector<size_t>* then = before.OfName(name);
        if (then == nullptr)
            continue;
        const std::vector<size_t>& now = *after.OfName(name);
        const auto thenAccounts = SortedUnique(before, *then, false);
        const bool elsewhere = std::any_of(now.begin(), now.end(), [&](size_t i) {
            return !std::binary_search(thenAccounts.begin(), thenAccounts.end(), after.AccountAt(i));
        });
        if (elsewhere)
            result.diverted.push_back({Text(name), before.RecordsAt(*then), after.RecordsAt(now)});
    }

    for (std::string_view account : after.Accounts()) {
        const std::vector<size_t>& now = *after.OfAccount(account);
        const std::vector<size_t>* then = before.OfAccount(account);
        if (then == nullptr) {
            for (const PayrollRecord& record : after.RecordsAt(now))
                result.added.push_back(record);
            continue;
        }
        const int64_t thenCents = before.CentsAt(*then);
        const int64_t nowCents = after.CentsAt(now);
        const bool renamed = SortedUnique(before, *then, true) != SortedUnique(after, now, true);
        const bool amount = AmountChanged(thenCents, nowCents, changePercent);
        if (!renamed && !amount)
            continue;
        AccountChange change {
            Text(account), before.RecordsAt(*then), after.RecordsAt(now), thenCents, nowCents};
        if (renamed)
            result.renamed.push_back(change);
        if (amount)
            result.amountChanged.push_back(std::move(change));
    }

    for (std::string_view account : before.Accounts()) {
        if (after.OfAccount(account) == nullptr)
            for (const PayrollRecord& record : before.RecordsAt(*before.OfAccount(account)))
                result.gone.push_back(record);
    }
    return result;
}

}  // namespace tolvane
