#include "ledger/LedgerSteps.h"

#include <utility>

namespace tolvane {

namespace {

LedgerStepHook& Hook()
{
    static LedgerStepHook hook;
    return hook;
}

}  // namespace

void SetLedgerStepHook(LedgerStepHook hook)
{
    Hook() = std::move(hook);
}

void ReachLedgerStep(LedgerStep step)
{
    if (Hook())
        Hook()(step);
}

}  // namespace tolvane
