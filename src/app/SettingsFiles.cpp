#include "app/SettingsFiles.h"

#include <fstream>

#include "file/FileIo.h"
#include "text/TextUtils.h"

namespace tolvane {

namespace {

constexpr std::string_view kFieldSeparator = "-|-";

// The record is at most 1023 bytes, so config.dat holds at most 1024. A longer
// file was not written by us and is treated as damaged.
constexpr size_t kMaxRecordBytes = 1023;
constexpr size_t kMaxConfigBytes = 1024;

Text UpToFirstZero(const Text& piece)
{
    return piece.substr(0, piece.find('\0'));
}

// The longest start of `text` that fits in `limit` bytes without cutting a
// double-byte GBK character in two.
std::string_view CutAtCharacter(std::string_view text, size_t limit)
{
    size_t end = 0;
    while (end < text.size()) {
        const auto byte = static_cast<unsigned char>(text[end]);
        const size_t width = (byte >= 0x81 && byte <= 0xFE && end + 1 < text.size()) ? 2 : 1;
        if (end + width > limit)
            break;
        end += width;
    }
    return text.substr(0, end);
}

}  // namespace

UnitSettings ReadConfigFile(const std::string& path, const TextCipher& cipher)
{
    UnitSettings settings;
    auto bytes = ReadFileBytes(path, nullptr, kMaxConfigBytes);
    if (!bytes || bytes->empty())
        return settings;

    TextList pieces;
    SplitText(cipher.Decrypt(*bytes), kFieldSeparator, pieces);
    if (pieces.size() > 0)
        settings.unitNumber = UpToFirstZero(pieces[0]);
    if (pieces.size() > 1)
        settings.unitName = UpToFirstZero(pieces[1]);
    return settings;
}

bool WriteConfigFile(const std::string& path, const TextCipher& cipher, const UnitSettings& settings)
{
    Text record = settings.unitNumber + Text(kFieldSeparator) + settings.unitName;
    // An over-long name is cut rather than written into a file the reader refuses.
    const std::string cipherText = cipher.Encrypt(CutAtCharacter(record, kMaxRecordBytes));
    if (cipherText.empty())
        return false;
    return !WriteFileAtomically(path, cipherText);
}

void ReadBankFile(const std::string& path, TextList& prefixes)
{
    std::ifstream in(path, std::ios::binary);
    Text line;
    if (!in || !std::getline(in, line))
        return;
    // getline stops at a line feed; a CR right before it belongs to a CRLF line end.
    if (!in.eof() && !line.empty() && line.back() == '\r')
        line.pop_back();
    SplitText(line, ",", prefixes);
}

}  // namespace tolvane
