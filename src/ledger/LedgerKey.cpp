#include "ledger/LedgerKey.h"

#include "crypto/KeyedHash.h"
#include "crypto/RandomBytes.h"
#include "file/FileIo.h"
#include "file/NativeFile.h"
#include "file/PathText.h"

namespace tolvane {

namespace {

std::optional<std::string> KeyIdOf(const std::string& key)
{
    std::optional<KeyedHash> hash = KeyedHash::WithKey(key);
    if (!hash)
        return std::nullopt;
    const std::optional<uint64_t> value = hash->Short("tolvane ledger key");
    if (!value)
        return std::nullopt;
    std::string id;
    for (int shift = 56; shift >= 0; shift -= 8)
        id += static_cast<char>(*value >> shift & 0xff);
    return id;
}

}  // namespace

std::string LedgerKeyPathFor(const std::string& ledgerPath)
{
    std::filesystem::path path = PathFromUtf8(ledgerPath);
    path.replace_extension(".key");
    return Utf8FromPath(path);
}

std::optional<LedgerKey> LoadLedgerKey(const std::string& path, bool mayCreate)
{
    LedgerKey key;
    if (const Result<std::string> stored = ReadFileBytes(path, kLedgerKeyBytes + 1);
        stored && stored->size() == kLedgerKeyBytes)
        key.bytes = *stored;
    else if (!mayCreate)
        return std::nullopt;
    else {
        std::optional<std::string> fresh = RandomBytes(kLedgerKeyBytes);
        // The atomic write passes an earlier file's permissions on to the new
        // one, so an empty owner-only file is made first: the key is never
        // readable by others, not even for a moment.
        if (!fresh || !MakeOwnerOnlyFile(path) || !WriteFileAtomically(path, *fresh))
            return std::nullopt;
        key.bytes = std::move(*fresh);
        key.created = true;
    }
    std::optional<std::string> id = KeyIdOf(key.bytes);
    if (!id)
        return std::nullopt;
    key.id = std::move(*id);
    return key;
}

}  // namespace tolvane
