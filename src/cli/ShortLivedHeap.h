#pragma once

namespace tolvane::cli {

// A command is one short job. What it frees is kept for what it asks for
// next instead of being given back to the system and mapped afresh, page
// fault after page fault: a large workbook frees and takes tens of
// megabytes on its way. The system takes it all back when the command ends.
void KeepFreedMemoryForThisProcess();

}  // namespace tolvane::cli
