#include "payroll/AccountIndex.h"

#include <algorithm>
#include <utility>

namespace tolvane {

namespace {

size_t SlotsFor(size_t accounts)
{
    size_t slots = 16;
    while (slots < accounts * 2)  // at most half full
        slots *= 2;
    return slots;
}

}  // namespace

std::string_view AccountIndex::Key(const Entry& entry) const
{
    return std::string_view(m_bytes).substr(entry.keyOffset, entry.keyLength);
}

size_t AccountIndex::FindSlot(std::string_view account, uint64_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    const uint32_t fingerprint = Fingerprint(hash);
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot at = m_slots[slot];
        if (at.entry == kFree)
            return slot;
        if (at.fingerprint != fingerprint)
            continue;
        const Entry& entry = m_entries[at.entry];
        if (Key(entry) == account)
            return slot;
    }
}

void AccountIndex::Grow(size_t slots)
{
    m_slots.assign(slots, Slot {kFree, 0});
    const size_t mask = slots - 1;
    for (uint32_t i = 0; i < m_entries.size(); ++i) {
        const uint64_t hash = Hash(Key(m_entries[i]));
        size_t slot = hash & mask;
        while (m_slots[slot].entry != kFree)
            slot = (slot + 1) & mask;
        m_slots[slot] = {i, Fingerprint(hash)};
    }
}

std::optional<uint32_t> AccountIndex::Keep(std::string_view text, size_t limit)
{
    if (text.size() > limit || m_bytes.size() > limit - text.size())
        return std::nullopt;
    // Grown by hand so that doubling never reserves past the budget.
    if (m_bytes.size() + text.size() > m_bytes.capacity())
        m_bytes.reserve(std::min(std::max(m_bytes.capacity() * 2, m_bytes.size() + text.size()), kMaxBytes));
    const auto offset = static_cast<uint32_t>(m_bytes.size());
    m_bytes.append(text);
    return offset;
}

void AccountIndex::KeepLine(Entry& entry, std::string_view rawLine)
{
    const std::optional<uint32_t> line = Keep(rawLine, kMaxKeptLineBytes);
    entry.lineOffset = line.value_or(0);
    entry.lineLength = line ? static_cast<uint32_t>(rawLine.size()) : kNotKept;
}

std::optional<int64_t> AccountIndex::Remember(std::string_view account, std::string_view rawLine, int64_t tag)
{
    return Remember(account, Hash(account), rawLine, tag);
}

std::optional<int64_t> AccountIndex::Remember(
    std::string_view account, uint64_t hash, std::string_view rawLine, int64_t tag)
{
    if (!m_slots.empty()) {
        const size_t slot = FindSlot(account, hash);
        const uint32_t at = m_slots[slot].entry;
        if (at != kFree) {
            KeepLine(m_entries[at], rawLine);
            return std::exchange(m_tags[at], tag);
        }
    }
    if (m_entries.size() >= kMaxAccounts)
        return std::nullopt;
    const std::optional<uint32_t> key = Keep(account, kMaxBytes);
    if (!key)
        return std::nullopt;

    if ((m_entries.size() + 1) * 2 > m_slots.size())
        Grow(SlotsFor(m_entries.size() + 1));
    const size_t slot = FindSlot(account, hash);
    m_slots[slot] = {static_cast<uint32_t>(m_entries.size()), Fingerprint(hash)};
    m_entries.push_back({*key, static_cast<uint32_t>(account.size()), 0, kNotKept});
    m_tags.push_back(tag);
    KeepLine(m_entries.back(), rawLine);
    return std::nullopt;
}

std::optional<std::string_view> AccountIndex::LatestLine(std::string_view account) const
{
    if (m_slots.empty())
        return std::nullopt;
    const size_t slot = FindSlot(account, Hash(account));
    if (m_slots[slot].entry == kFree)
        return std::nullopt;
    const Entry& entry = m_entries[m_slots[slot].entry];
    if (entry.lineLength == kNotKept)
        return std::nullopt;
    return std::string_view(m_bytes).substr(entry.lineOffset, entry.lineLength);
}

void AccountIndex::Prefetch(std::string_view account) const
{
    if (m_slots.empty())
        return;
    PrefetchHash(Hash(account));
}

void AccountIndex::PrefetchHash(uint64_t hash) const
{
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)], 1);
}

void AccountIndex::clear()
{
    m_bytes.clear();
    m_entries.clear();
    m_tags.clear();
    m_slots.clear();
}

void AccountIndex::reserve(size_t accounts)
{
    accounts = std::min(accounts, kMaxAccounts);
    m_entries.reserve(accounts);
    m_tags.reserve(accounts);
    m_bytes.reserve(std::min(accounts * 48, kMaxKeptLineBytes));
    if (SlotsFor(accounts) > m_slots.size())
        Grow(SlotsFor(accounts));
}

}  // namespace tolvane
