#pragma once

#include "output/LocalClock.h"
#include "payroll/ValidationState.h"
#include "text/Text.h"

namespace tolvane {

// The eleven values the counter application form prints, GBK.
struct ApplicationFormValues {
    Text unitNumber;
    Text unitName;
    Text fileName;  // the encrypted file's name without its folder
    Text code;
    int recordCount = 0;
    Text totalText;
    int ownBankCount = 0;
    int otherBankCount = 0;
    Text createdAt;  // "%Y-%m-%d %H:%M:%S"
};

// The form's text: 42 rows, each ending in CR LF (written as they are, with no
// doubled CR), 3120 bytes when no value is wider than its cell.
Text ApplicationFormText(const ApplicationFormValues& values);

// The values of a form for a validated payroll and the code and clock reading
// of its encrypted file. `unitName` is GBK.
ApplicationFormValues FormValuesFor(
    const ValidationState& check, const Text& unitName, const Text& code, const LocalClock& clock);

}  // namespace tolvane
