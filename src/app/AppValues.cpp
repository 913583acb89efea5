#include "app/AppValues.h"

namespace tolvane {

AppValues& ApplicationValues()
{
    static AppValues values;
    return values;
}

}  // namespace tolvane
