#include "ui/platform/Platform.h"

#include "ui/platform/QtPlatform.h"

namespace tolvane {

namespace {

Platform* g_installed = nullptr;

}  // namespace

Platform& CurrentPlatform()
{
    static QtPlatform desktop;
    return g_installed ? *g_installed : desktop;
}

void SetPlatform(Platform* platform)
{
    g_installed = platform;
}

}  // namespace tolvane
