#pragma once

#include "payroll/ValidationState.h"

class QWidget;

namespace tolvane {

// "与上期对比" from the check screen: asks for last month's file (starting
// in the folder the last one came from), for an encrypted one its code,
// again after a code that does not open it, and shows what changed from
// that run to the one `current` read.
void CompareWithLastRun(QWidget* owner, const ValidationState& current);

}  // namespace tolvane
