#pragma once

#include <gtest/gtest.h>

#include "support/ModalScript.h"
#include "support/Widgets.h"
#include "ui/platform/ScriptedPlatform.h"
#include "ui/shell/AppValues.h"

namespace tolvane {

// Real widgets on the offscreen platform, a scripted desktop and fresh
// application values for every test.
class ShellTest : public ::testing::Test {
protected:
    ShellTest()
    {
        test::EnsureApplication();
        ApplicationValues() = AppValues {};
    }

    ScriptedPlatform platform;
    ScopedPlatform installed {platform};
};

}  // namespace tolvane
