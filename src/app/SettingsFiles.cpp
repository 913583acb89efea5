#include "app/SettingsFiles.h"

#include "text/GbkLiteral.h"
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

UnitSettings ReadConfigFile(const ByteInput& config, const TextCipher& cipher)
{
    UnitSettings settings;
    const Result<std::string> bytes = ReadFileBytes(config, kMaxConfigBytes);
    if (!bytes || bytes->empty())
        return settings;
    const Result<std::string> record = cipher.Decrypt(*bytes);
    if (!record)
        return settings;

    TextList pieces;
    SplitText(*record, kFieldSeparator, pieces);
    if (pieces.size() > 0)
        settings.unitNumber = UpToFirstZero(pieces[0]);
    if (pieces.size() > 1)
        settings.unitName = UpToFirstZero(pieces[1]);
    return settings;
}

Result<std::string> ConfigFileBytes(const TextCipher& cipher, const UnitSettings& settings)
{
    Text record = settings.unitNumber + Text(kFieldSeparator) + settings.unitName;
    // An over-long name is cut rather than written into a file the reader refuses.
    return cipher.Encrypt(CutAtCharacter(record, kMaxRecordBytes));
}

Result<void> WriteConfigFile(const std::string& path, const TextCipher& cipher, const UnitSettings& settings)
{
    const Result<std::string> bytes = ConfigFileBytes(cipher, settings);
    if (!bytes)
        return bytes.error();
    return WriteFileAtomically(path, *bytes);
}

Text BankFileIgnoredText()
{
    return GBK("本行账号前缀文件bank.dat的第一行超过1MB，不是有效的前缀文件，已忽略！");
}

Text BankFileRefusedText()
{
    return GBK("本行账号前缀文件bank.dat的第一行超过1MB，不是有效的前缀文件，不能使用！");
}

Text BankFileMissingText()
{
    return GBK("未找到本行账号前缀文件（bank.dat），所有账号均按他行计算，请重新安装本软件。");
}

BankFileRead ReadBankFile(const ByteInput& bank, TextList& prefixes)
{
    Result<ByteStream> stream = bank.Open();
    if (!stream)
        return BankFileRead::NotFound;
    // Only the first line counts, so the reading stops at its line feed.
    Text line;
    bool ended = false;
    char buffer[4096];
    while (!ended) {
        const Result<size_t> got = stream->Read(buffer, sizeof buffer);
        if (!got)
            return BankFileRead::Done;
        if (*got == 0)
            break;
        const std::string_view piece(buffer, *got);
        const size_t feed = piece.find('\n');
        ended = feed != std::string_view::npos;
        line.append(piece.substr(0, feed));
        // What follows the first line is never read, however long the file.
        if (line.size() > kMaxBankLineBytes)
            return BankFileRead::TooLarge;
    }
    if (line.empty() && !ended)
        return BankFileRead::Done;
    // A CR right before the line feed belongs to a CRLF line end.
    if (ended && !line.empty() && line.back() == '\r')
        line.pop_back();
    SplitText(line, ",", prefixes);
    return BankFileRead::Done;
}

}  // namespace tolvane
