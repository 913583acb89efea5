#include "ui/shell/AppValues.h"

namespace tolvane {

AppValues& ApplicationValues()
{
    static AppValues values;
    return values;
}

}  // namespace tolvane
