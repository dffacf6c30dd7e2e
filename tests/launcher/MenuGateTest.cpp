// Reloads asked for while a menu is open wait for the last menu to close.
#include <vector>
#include <gtest/gtest.h>

#include "MenuGate.h"

TEST(MenuGate, ReloadsAskedForUnderAnOpenMenuRunOnceAfterTheLastClosed) {
    struct Case {
        const char* name;
        std::vector<bool> requests; // force flag of each request while open
        bool nested;                // a second menu inside the first
        bool runs, forced;
    };
    const Case cases[] = {
        {"nothing asked", {}, false, false, false},
        {"one plain request", {false}, false, true, false},
        {"forced once stays forced", {false, true, false}, false, true, true},
        {"kept until the outer menu closed", {true}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuGateState gate;
        EXPECT_FALSE(MenuOpen(gate));
        EnterMenu(gate);
        if (c.nested)
            EnterMenu(gate);
        EXPECT_TRUE(MenuOpen(gate));
        for (bool force : c.requests)
            DeferReload(gate, force);
        bool force = !c.forced;
        if (c.nested) {
            EXPECT_FALSE(LeaveMenu(gate, force)) << "the outer menu is still open";
            EXPECT_TRUE(MenuOpen(gate));
        }
        EXPECT_EQ(LeaveMenu(gate, force), c.runs);
        if (c.runs) {
            EXPECT_EQ(force, c.forced);
        }
        EXPECT_FALSE(MenuOpen(gate));
        EXPECT_FALSE(LeaveMenu(gate, force)) << "a request runs once";
    }
}
