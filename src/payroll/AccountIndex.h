#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

// The duplicate index of a validation: each account seen so far with the raw
// line of its latest record, in one growing buffer found through an
// open-addressing table, so a million records cost a handful of allocations.
// Memory is bounded (kMaxAccounts; kMaxBytes, of which lines take at most
// kMaxKeptLineBytes): a line without room is not kept, an account without
// room is not indexed and its repeats go unseen; Refused counts those.
class AccountIndex {
public:
    static constexpr size_t kMaxAccounts = size_t(1) << 20;
    static constexpr size_t kMaxBytes = size_t(48) << 20;
    static constexpr size_t kMaxKeptLineBytes = size_t(16) << 20;

    // Records `rawLine` as the latest line of `account`, and `tag` (the first
    // record's number, say) beside a new account. When the account was
    // already there, gives the tag it was first remembered with.
    std::optional<uint32_t> Remember(std::string_view account, std::string_view rawLine, uint32_t tag = 0);
    // The same with the account's Hash, worked out beforehand.
    std::optional<uint32_t> Remember(
        std::string_view account, uint64_t hash, std::string_view rawLine, uint32_t tag = 0);
    // Starts bringing in the slot a look-up of the account with this Hash
    // begins at, so that its Remember a few records later finds it in the
    // cache: on a long source nearly every look-up would otherwise wait on memory.
    void Prefetch(uint64_t hash) const { __builtin_prefetch(m_slots.data() + (hash & m_slotMask)); }
    // The latest line of `account`; nullopt for an account not indexed, or whose line was not kept.
    std::optional<std::string_view> LatestLine(std::string_view account) const;

    // What the index files an account under.
    static uint64_t Hash(std::string_view account) { return std::hash<std::string_view> {}(account); }

    // Accounts not indexed for want of room, each time one came.
    uint64_t Refused() const { return m_refused; }

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear();
    void reserve(size_t accounts);

private:
    // 16 bytes: the hash is not kept, the slots' fingerprints stand in for it.
    struct Entry {
        uint32_t keyOffset;
        uint32_t keyLength;
        uint32_t lineOffset;
        uint32_t lineLength;  // kNotKept when the line did not fit
    };
    static constexpr uint32_t kNotKept = UINT32_MAX;
    static_assert(kMaxBytes < kNotKept, "offsets and lengths are 32-bit");

    // A slot is 4 bytes: the entry's number plus one (0 for a free slot) in
    // the low bits, the top bits of its account's hash above them, so a
    // probe that meets another account almost always rejects it without
    // touching the entry or its key. A new account costs one cache line.
    using Slot = uint32_t;
    static constexpr Slot kFree = 0;
    static constexpr unsigned kEntryBits = 21;
    static_assert(kMaxAccounts < (size_t(1) << kEntryBits), "an entry's number plus one fits its bits");
    static constexpr Slot kEntryMask = (Slot(1) << kEntryBits) - 1;
    static Slot Fingerprint(uint64_t hash)
    {
        return static_cast<Slot>(hash >> (64 - (32 - kEntryBits))) << kEntryBits;
    }
    static Slot SlotOf(uint32_t entry, uint64_t hash) { return Fingerprint(hash) | (entry + 1); }
    static uint32_t EntryOf(Slot slot) { return (slot & kEntryMask) - 1; }

    std::string_view Key(const Entry& entry) const;
    size_t FindSlot(std::string_view account, uint64_t hash) const;
    void Grow(size_t slots);
    // Whether `bytes` more stay within `limit` of the counted bytes.
    bool Fits(size_t bytes, size_t limit) const;
    uint32_t Append(std::string_view text);  // its offset
    // Appends `text` when the counted bytes stay within `limit`; its offset, or nullopt.
    std::optional<uint32_t> Keep(std::string_view text, size_t limit);
    void KeepLine(Entry& entry, std::string_view rawLine);

    std::string m_bytes;
    // What the budgets count: every key and kept line as though stored apart.
    size_t m_countedBytes = 0;
    std::vector<Entry> m_entries;
    // Per entry; apart, so the entries the look-ups touch stay small.
    std::vector<uint32_t> m_tags;
    std::vector<Slot> m_slots;
    size_t m_slotMask = 0;  // the slots' count less one, 0 without slots
    uint64_t m_refused = 0;
};

}  // namespace tolvane
