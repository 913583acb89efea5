#pragma once

#include "file/FileIo.h"
#include "payroll/ExcelSetting.h"
#include "payroll/ValidationState.h"
#include "text/Text.h"

namespace tolvane {

// Loads the source named by state.srcPath (a separated text file, or a
// ".xls"/".xlsx" workbook) and checks every record, filling the results.
// Returns the text of a message box the caller must show (caption "提示"),
// GBK, or an empty text when there is none (workbook failures only).
Text RunValidation(ValidationState& state, const ExcelSetting& excel, const TextList& ownBankPrefixes);

// The message box for `message`, a RunValidation's answer: the message as
// it stands in the results, and for a sheet name the workbook does not have
// a second line naming the sheets it has.
Text ValidationMessageBoxText(const ValidationState& state, const Text& message);

struct WorkbookReaders;

// The same with the given workbook readers instead of the built-in ones.
Text RunValidation(ValidationState& state, const ExcelSetting& excel, const TextList& ownBankPrefixes,
    const WorkbookReaders& readers);

// The same for a source given as `input` rather than by state.srcPath; its
// name's extension tells a workbook from a text.
Text RunValidation(ValidationState& state, const ByteInput& input, const ExcelSetting& excel,
    const TextList& ownBankPrefixes, const WorkbookReaders& readers);

}  // namespace tolvane
