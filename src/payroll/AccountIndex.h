#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// The duplicate index of a validation: each account seen so far, with the
// raw source line of its latest record. Accounts and lines are kept in one
// growing buffer and found through an open-addressing table, so a source of
// a million records costs a handful of allocations rather than millions.
class AccountIndex {
public:
    // Records `rawLine` as the latest line of `account`, and `tag` (a record's
    // number, say) beside it. When the account was already there, gives the
    // tag of its previous latest line.
    std::optional<int64_t> Remember(std::string_view account, std::string_view rawLine, int64_t tag = 0);
    std::optional<std::string_view> LatestLine(std::string_view account) const;

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear();
    void reserve(size_t accounts);

private:
    struct Entry {
        uint64_t hash;
        uint64_t keyOffset;
        uint64_t lineOffset;
        uint32_t keyLength;
        uint32_t lineLength;
    };
    static constexpr uint32_t kFree = UINT32_MAX;

    std::string_view Key(const Entry& entry) const;
    size_t FindSlot(std::string_view account, uint64_t hash) const;
    void Grow(size_t slots);

    std::string m_bytes;
    std::vector<Entry> m_entries;
    std::vector<int64_t> m_tags;  // per entry; apart, so the entries the look-ups touch stay small
    std::vector<uint32_t> m_slots;  // entry number per slot, or kFree
};

}  // namespace tolvane
