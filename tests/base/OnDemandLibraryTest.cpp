#include "base/ondemand/OnDemandLibrary.h"

#include <string>

#include <gtest/gtest.h>

namespace tolvane {

namespace {

TEST(OnDemandLibrary, FindsAFunctionOfALibraryOpenedOnTheFirstCall)
{
    EXPECT_NE(OnDemandSymbol("libc.so.6", "strlen"), nullptr);
}

// As a library missing at start-up stops the program before it runs, with
// the loader's status and the library named.
TEST(OnDemandLibraryDeathTest, WhatCannotBeLoadedEndsTheProgramNamingTheLibrary)
{
    struct Case {
        const char* soname;
        const char* name;
    };
    const Case cases[] = {
        {"libtolvane-absent.so.1", "anything"},
        {"libc.so.6", "tolvane_no_such_function"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(OnDemandSymbol(c.soname, c.name), testing::ExitedWithCode(127),
            std::string("cannot load ") + c.soname)
            << c.name;
}

}  // namespace

}  // namespace tolvane
