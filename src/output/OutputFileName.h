#pragma once

#include <string>

#include "output/LocalClock.h"
#include "text/Text.h"

namespace tolvane {

// The proposed name of an encrypted payroll file: "I0000", the first four
// bytes of the unit number (GBK), "ZIRA", the local time as "%d%m%Y%H%M" and
// ".DAT"; 29 bytes for a nine-digit unit number. The result is a file name in
// the platform's encoding, never a path: a separator in the unit number
// becomes "_".
std::string OutputFileName(const Text& unitNumber, const LocalClock& clock);

// Where the counter application form goes: the encrypted file's path with the
// extension of its file name replaced by ".txt", or ".txt" appended when the
// file name has no "." (a "." in a folder name never counts). When the file
// name already ends in ".txt", ".txt" is appended too, so the form can never
// replace the encrypted file itself.
std::string FormPathFor(const std::string& datPath);

// The PDF the print dialog proposes for the form of an encrypted file: beside
// it, under its name, by the same rule with ".pdf".
std::string FormPdfPathFor(const std::string& datPath);

}  // namespace tolvane
