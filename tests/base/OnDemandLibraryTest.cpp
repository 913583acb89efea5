#include "base/ondemand/OnDemandLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane {

namespace {

TEST(OnDemandLibrary, FindsAFunctionOfALibraryOpenedOnTheFirstCall)
{
    EXPECT_NE(OnDemandSymbol("libc.so.6", "strlen"), nullptr);
}

struct Missing {
    const char* soname;
    const char* name;
};
const Missing kMissing[] = {
    {"libtolvane-absent.so.1", "anything"},
    {"libc.so.6", "tolvane_no_such_function"},
};

// As a library missing at start-up stops the program before it runs, with
// the loader's status and the library named.
TEST(OnDemandLibraryDeathTest, WhatCannotBeLoadedEndsTheProgramNamingTheLibrary)
{
    for (const Missing& c : kMissing)
        EXPECT_EXIT(OnDemandSymbol(c.soname, c.name), testing::ExitedWithCode(127),
            std::string("cannot load ") + c.soname)
            << c.name;
}

// Work done ahead of need finds nothing and goes on; the call that needs
// the function still ends the program as before, with the same message.
TEST(OnDemandLibraryDeathTest, AnOptionalLookupOfWhatIsMissingLeavesTheFailureToTheNeed)
{
    EXPECT_NE(OptionalSymbol("libc.so.6", "strlen"), nullptr);
    for (const Missing& c : kMissing) {
        EXPECT_EQ(OptionalSymbol(c.soname, c.name), nullptr) << c.name;
        EXPECT_EXIT(
            {
                (void)OptionalSymbol(c.soname, c.name);
                OnDemandSymbol(c.soname, c.name);
            },
            testing::ExitedWithCode(127), std::string("cannot load ") + c.soname)
            << c.name;
    }
}

}  // namespace

}  // namespace tolvane
