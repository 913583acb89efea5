#pragma once

#include <cstddef>
#include <cstdint>

namespace tolvane {

// The largest record text an encrypted payroll file carries. The writer
// refuses more, and the verifier reads every file that holds no more, so a
// file written here can always be verified. 3000 records of the longest
// account and name and an ordinary amount take under 800 KB.
inline constexpr size_t kMaxRecordTextBytes = size_t {4} << 20;

// The largest encrypted payroll file: the length byte, the two digests, the
// largest header block and the record text filled up to its last cipher block.
inline constexpr uint64_t kMaxPayrollFileBytes = 1 + 16 + 255 + 16 + (kMaxRecordTextBytes + 15) / 16 * 16;

}  // namespace tolvane
