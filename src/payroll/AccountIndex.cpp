#include "payroll/AccountIndex.h"

#include <algorithm>
#include <functional>

namespace tolvane {

namespace {

size_t SlotsFor(size_t accounts)
{
    size_t slots = 16;
    while (slots < accounts * 2)  // at most half full
        slots *= 2;
    return slots;
}

// Where the account's bytes stand in the line: a view into the line, as
// the passing records hand it over, needs no search.
size_t PlaceInLine(std::string_view account, std::string_view rawLine)
{
    const std::less_equal<const char*> notAfter;
    if (notAfter(rawLine.data(), account.data()) &&
        notAfter(account.data() + account.size(), rawLine.data() + rawLine.size()))
        return static_cast<size_t>(account.data() - rawLine.data());
    return rawLine.find(account);
}

}  // namespace

std::string_view AccountIndex::Key(const Entry& entry) const
{
    return std::string_view(m_bytes).substr(entry.keyOffset, entry.keyLength);
}

size_t AccountIndex::FindSlot(std::string_view account, uint64_t hash) const
{
    const size_t mask = m_slotMask;
    const Slot fingerprint = Fingerprint(hash);
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Slot at = m_slots[slot];
        if (at == kFree)
            return slot;
        if ((at & ~kEntryMask) != fingerprint)
            continue;
        if (Key(m_entries[EntryOf(at)]) == account)
            return slot;
    }
}

void AccountIndex::Grow(size_t slots)
{
    m_slots.assign(slots, kFree);
    m_slotMask = slots - 1;
    const size_t mask = m_slotMask;
    for (uint32_t i = 0; i < m_entries.size(); ++i) {
        const uint64_t hash = Hash(Key(m_entries[i]));
        size_t slot = hash & mask;
        while (m_slots[slot] != kFree)
            slot = (slot + 1) & mask;
        m_slots[slot] = SlotOf(i, hash);
    }
}

bool AccountIndex::Fits(size_t bytes, size_t limit) const
{
    return bytes <= limit && m_countedBytes <= limit - bytes;
}

uint32_t AccountIndex::Append(std::string_view text)
{
    // Grown by hand so that doubling never reserves past the budget; what is
    // stored never exceeds what is counted.
    if (m_bytes.size() + text.size() > m_bytes.capacity())
        m_bytes.reserve(std::min(std::max(m_bytes.capacity() * 2, m_bytes.size() + text.size()), kMaxBytes));
    const auto offset = static_cast<uint32_t>(m_bytes.size());
    m_bytes.append(text);
    return offset;
}

std::optional<uint32_t> AccountIndex::Keep(std::string_view text, size_t limit)
{
    if (!Fits(text.size(), limit))
        return std::nullopt;
    m_countedBytes += text.size();
    return Append(text);
}

void AccountIndex::KeepLine(Entry& entry, std::string_view rawLine)
{
    const std::optional<uint32_t> line = Keep(rawLine, kMaxKeptLineBytes);
    entry.lineOffset = line.value_or(0);
    entry.lineLength = line ? static_cast<uint32_t>(rawLine.size()) : kNotKept;
}

std::optional<uint32_t> AccountIndex::Remember(
    std::string_view account, std::string_view rawLine, uint32_t tag)
{
    return Remember(account, Hash(account), rawLine, tag);
}

std::optional<uint32_t> AccountIndex::Remember(
    std::string_view account, uint64_t hash, std::string_view rawLine, uint32_t tag)
{
    size_t slot = 0;
    if (!m_slots.empty()) {
        slot = FindSlot(account, hash);
        if (m_slots[slot] != kFree) {
            const uint32_t at = EntryOf(m_slots[slot]);
            KeepLine(m_entries[at], rawLine);
            return m_tags[at];
        }
    }
    // The key counts against the budget as if stored on its own, so that
    // which lines and accounts find room does not depend on the sharing below.
    if (m_entries.size() >= kMaxAccounts || !Fits(account.size(), kMaxBytes)) {
        ++m_refused;
        return std::nullopt;
    }
    m_countedBytes += account.size();

    if ((m_entries.size() + 1) * 2 > m_slots.size()) {
        Grow(SlotsFor(m_entries.size() + 1));
        slot = FindSlot(account, hash);
    }
    m_slots[slot] = SlotOf(static_cast<uint32_t>(m_entries.size()), hash);
    Entry& entry = m_entries.emplace_back(Entry {0, static_cast<uint32_t>(account.size()), 0, kNotKept});
    m_tags.push_back(tag);
    KeepLine(entry, rawLine);
    // A kept line stays in the buffer for good, so an account whose bytes
    // it holds (as a line's account field mostly is) is found there and need
    // not be stored a second time.
    const size_t inLine =
        entry.lineLength != kNotKept ? PlaceInLine(account, rawLine) : std::string_view::npos;
    if (inLine != std::string_view::npos)
        entry.keyOffset = entry.lineOffset + static_cast<uint32_t>(inLine);
    else
        entry.keyOffset = Append(account);
    return std::nullopt;
}

std::optional<std::string_view> AccountIndex::LatestLine(std::string_view account) const
{
    if (m_slots.empty())
        return std::nullopt;
    const size_t slot = FindSlot(account, Hash(account));
    if (m_slots[slot] == kFree)
        return std::nullopt;
    const Entry& entry = m_entries[EntryOf(m_slots[slot])];
    if (entry.lineLength == kNotKept)
        return std::nullopt;
    return std::string_view(m_bytes).substr(entry.lineOffset, entry.lineLength);
}

void AccountIndex::clear()
{
    m_bytes.clear();
    m_countedBytes = 0;
    m_entries.clear();
    m_tags.clear();
    m_slots.clear();
    m_slotMask = 0;
    m_refused = 0;
}

void AccountIndex::reserve(size_t accounts)
{
    accounts = std::min(accounts, kMaxAccounts);
    m_entries.reserve(accounts);
    m_tags.reserve(accounts);
    // Lines up to their budget and the accounts after them, so the buffer is
    // not copied to a bigger one halfway: room reserved and never written
    // costs no memory.
    constexpr size_t kTypicalLineBytes = 48;
    constexpr size_t kTypicalAccountBytes = 24;
    m_bytes.reserve(
        std::min(std::min(accounts * kTypicalLineBytes, kMaxKeptLineBytes) + accounts * kTypicalAccountBytes,
            kMaxBytes));
    if (SlotsFor(accounts) > m_slots.size())
        Grow(SlotsFor(accounts));
}

}  // namespace tolvane
