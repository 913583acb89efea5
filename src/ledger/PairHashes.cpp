#include "ledger/PairHashes.h"

#include <algorithm>

#include "crypto/KeyedHash.h"
#include "text/TextUtils.h"
#include "verify/RecordAmount.h"

namespace tolvane {

namespace {

void SortUnique(std::vector<uint64_t>& hashes)
{
    std::sort(hashes.begin(), hashes.end());
    hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
}

}  // namespace

PairHashes HashPairs(const Text& recordText, KeyedHash& hash, const std::string& keyId)
{
    PairHashes pairs;
    pairs.keyId = keyId;
    std::string message;
    size_t at = 0;
    while (at < recordText.size()) {
        size_t end = recordText.find("\r\n", at);
        if (end == Text::npos)
            end = recordText.size();
        const std::string_view line(recordText.data() + at, end - at);
        at = end + 2;
        const size_t first = line.find("~|");
        const size_t last = line.rfind("~|");
        if (first == std::string_view::npos)
            continue;
        const std::string_view account = TrimmedView(line.substr(0, first));
        const std::optional<int64_t> cents = RecordAmountCents(TrimmedView(line.substr(last + 2)));
        // The account ends at a byte no account holds, so no two pairs run together.
        message.assign(account);
        message += '\0';
        message += cents ? std::to_string(*cents) : std::string(TrimmedView(line.substr(last + 2)));
        if (const std::optional<uint64_t> value = hash.Short(message))
            pairs.hashes.push_back(*value);
    }
    SortUnique(pairs.hashes);
    return pairs;
}

size_t SharedPairs(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b)
{
    size_t shared = 0;
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i < *j)
            ++i;
        else if (*j < *i)
            ++j;
        else {
            ++shared;
            ++i;
            ++j;
        }
    }
    return shared;
}

std::string PairHashBytes(const std::vector<uint64_t>& hashes)
{
    std::string bytes;
    bytes.reserve(hashes.size() * 8);
    for (const uint64_t value : hashes)
        for (int shift = 56; shift >= 0; shift -= 8)
            bytes += static_cast<char>(value >> shift & 0xff);
    return bytes;
}

std::vector<uint64_t> PairHashesFromBytes(std::string_view bytes)
{
    std::vector<uint64_t> hashes;
    hashes.reserve(bytes.size() / 8);
    for (size_t at = 0; at + 8 <= bytes.size(); at += 8) {
        uint64_t value = 0;
        for (size_t i = 0; i < 8; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        hashes.push_back(value);
    }
    SortUnique(hashes);
    return hashes;
}

}  // namespace tolvane
