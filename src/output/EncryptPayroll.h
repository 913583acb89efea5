#pragma once

#include <optional>
#include <string>

#include "base/Result.h"
#include "output/LocalClock.h"
#include "payroll/ValidationState.h"
#include "text/Text.h"

namespace tolvane {

struct EncryptOutcome {
    bool written = false;  // the .DAT file is on disk; only then is `code` set
    Text code;             // five-digit verification code
    std::string datPath;
    std::string formPath;
    bool formWritten = false;
    Text formText;  // the form as written, for printing; set with formWritten
    Text error;     // GBK message for the user when a file could not be written
    // The system's reason behind a file that could not be written; Unavailable
    // when the crypto library cannot be loaded.
    std::optional<Error> cause;
};

// The work of "执行加密": writes the encrypted payroll file for a passed
// validation, makes its verification code and writes the counter application
// form beside it. `unitName` is GBK. Nothing is reported as success that is
// not on disk. Neither file may replace the source or `bankPath` (the
// own-bank prefix file the check read; empty: none), nor have a name the
// writers keep for themselves.
[[nodiscard]] EncryptOutcome EncryptPayroll(const ValidationState& check, const Text& unitName,
    const LocalClock& clock, const std::string& bankPath = {});

}  // namespace tolvane
