#pragma once

#include <QString>

#include "text/Text.h"

namespace tolvane {

// The screens describe file types as "name|patterns|name|patterns|" (GBK,
// patterns separated by ";"); Qt wants "name (patterns);;name (patterns)"
// with the patterns separated by spaces. Entries and patterns keep their
// order; an entry without patterns is left out.
QString ToQtFileFilter(const Text& filter);

}  // namespace tolvane
