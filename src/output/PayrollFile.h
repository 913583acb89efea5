#pragma once

#include <cstdint>
#include <string>

#include "output/LocalClock.h"
#include "text/Text.h"

namespace tolvane {

// The five-digit verification code of a file: the milliseconds as three
// digits, then the seconds as two ("%03d%02d").
Text VerificationCode(const LocalClock& clock);

// What the header of an encrypted payroll file records.
struct PayrollHeader {
    Text unitNumber;
    int recordCount = 0;
    int64_t totalCents = 0;
    Text date;               // "%d%m%Y"
    int64_t bodyLength = 0;  // byte length of the record text less one
    Text code;
};

// "unit|count|total|date|length|code", the header text and the body's key text.
Text HeaderText(const PayrollHeader& header);

// The bytes of the file: the length of the enciphered header as one byte,
// that block's digest, the block, the enciphered record text's digest and
// that block. Empty when the enciphered header would not fit its length byte
// or the cipher failed, since such a file could never be read back.
std::string EncryptedPayrollBytes(const Text& headerText, const Text& recordText);

}  // namespace tolvane
