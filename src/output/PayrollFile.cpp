#include "output/PayrollFile.h"

#include <algorithm>
#include <cstdio>

#include "app/KeyText.h"
#include "crypto/BlockDigest.h"
#include "crypto/TextCipher.h"

namespace tolvane {

Text VerificationCode(const LocalClock& clock)
{
    // Clamped so that a hand-made or leap-second clock still gives five digits.
    const int millisecond = std::clamp(clock.millisecond, 0, 999);
    const int second = std::clamp(clock.local.tm_sec, 0, 59);
    char code[8];
    std::snprintf(code, sizeof code, "%03d%02d", millisecond, second);
    return code;
}

Text HeaderText(const PayrollHeader& header)
{
    return header.unitNumber + "|" + std::to_string(header.recordCount) + "|" +
        std::to_string(header.totalCents) + "|" + header.date + "|" + std::to_string(header.bodyLength) +
        "|" + header.code;
}

std::string EncryptedPayrollBytes(const Text& headerText, const Text& recordText)
{
    TextCipher cipher;
    cipher.SetKey(FixedKeyText());
    const Result<std::string> sealedHeader = cipher.Encrypt(headerText);
    // The body is keyed by the header text itself, so whoever reads the header
    // holds the key of the body.
    cipher.SetKey(headerText);
    const Result<std::string> sealedBody = cipher.Encrypt(recordText);
    if (!sealedHeader || !sealedBody || sealedHeader->empty() || sealedHeader->size() > 0xFF)
        return {};
    const std::string& header = *sealedHeader;
    const std::string& body = *sealedBody;

    const Digest headerDigest = ComputeDigest(header);
    const Digest bodyDigest = ComputeDigest(body);
    std::string bytes;
    bytes.reserve(1 + headerDigest.size() + header.size() + bodyDigest.size() + body.size());
    bytes.push_back(static_cast<char>(header.size()));
    bytes.append(headerDigest.begin(), headerDigest.end());
    bytes += header;
    bytes.append(bodyDigest.begin(), bodyDigest.end());
    bytes += body;
    return bytes;
}

}  // namespace tolvane
