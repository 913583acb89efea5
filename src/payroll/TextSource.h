#pragma once

#include "file/FileIo.h"
#include "payroll/ValidationState.h"
#include "text/SourceEncoding.h"
#include "text/Text.h"

namespace tolvane {

// The encoding of the separated text source `input`, read only as far as it
// takes to decide. A source that cannot be read is GBK, as it always was.
SourceEncoding DetectSourceEncoding(const ByteInput& input);

// Reads a separated text source in whatever encoding it came and checks its
// records into `state`, which is told the encoding. GBK and UTF-8 are read
// line by line; UTF-16, rare and never large, is converted whole.
void ReadTextSource(ValidationState& state, const ByteInput& input, const TextList& ownBankPrefixes);

}  // namespace tolvane
