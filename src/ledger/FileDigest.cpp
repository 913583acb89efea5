#include "ledger/FileDigest.h"

#include <vector>

#include "crypto/Sha256.h"
#include "file/FileIo.h"

namespace tolvane {

std::optional<FileDigest> DigestOfFile(const std::string& path)
{
    Result<ByteStream> stream = ByteStream::OpenFile(path);
    if (!stream)
        return std::nullopt;
    Sha256 sha;
    FileDigest digest;
    std::vector<char> block(1 << 16);
    for (;;) {
        const Result<size_t> got = stream->Read(block.data(), block.size());
        if (!got)
            return std::nullopt;
        if (*got == 0)
            break;
        sha.Add(std::string_view(block.data(), *got));
        digest.size += static_cast<int64_t>(*got);
    }
    const std::optional<Sha256Digest> value = sha.Finish();
    if (!value)
        return std::nullopt;
    digest.sha256 = HexText(*value);
    return digest;
}

}  // namespace tolvane
