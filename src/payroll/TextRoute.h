#pragma once

#include "file/FileIo.h"
#include "payroll/ValidationState.h"
#include "text/SourceEncoding.h"
#include "text/Text.h"

namespace tolvane {

// The encoding of the separated text source `input`, read only as far as it
// takes to decide. A source that cannot be read is GBK, as it always was.
SourceEncoding DetectSourceEncoding(const ByteInput& input);
EncodingChoice DecideSourceEncoding(const ByteInput& input);

// Reads a separated text source in whatever encoding it came, or in
// state.m_readAs when the clerk chose one, and checks its records into
// `state`, which is told the encoding. Every encoding is read piece by
// piece, UTF-8 and UTF-16 converted to GBK on the way.
void ReadTextSource(ValidationState& state, const ByteInput& input, const TextList& ownBankPrefixes);

}  // namespace tolvane
