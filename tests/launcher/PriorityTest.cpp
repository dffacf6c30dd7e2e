// Priority class names from the settings.
#include <windows.h>
#include <gtest/gtest.h>

#include "Priority.h"
#include "TestSupport.h"

using nbtest::Narrow;

// Looks up each name and compares the returned flag, then the stored class; "realtime" is refused
// just like an unknown name, and "high " shows that trailing spaces are not trimmed.
TEST(Priority, NamesInAnyCase) {
    const struct {
        const wchar_t* name;
        bool known;
        DWORD cls;
    } cases[] = {
        {L"idle", true, IDLE_PRIORITY_CLASS},
        {L"Below_Normal", true, BELOW_NORMAL_PRIORITY_CLASS},
        {L"normal", true, NORMAL_PRIORITY_CLASS},
        {L"ABOVE_NORMAL", true, ABOVE_NORMAL_PRIORITY_CLASS},
        {L"High", true, HIGH_PRIORITY_CLASS},
        {L"realtime", false, 0},
        {L"", false, 0},
        {L"high ", false, 0},
    };
    for (const auto& c : cases) {
        // No row expects this value, so a lookup that returns true without storing a class fails
        // below.
        DWORD cls = 12345;
        EXPECT_EQ(PriorityClassFromName(c.name, cls), c.known) << Narrow(c.name);
        // After a refusal cls is not checked, so the 0 in those rows is filler.
        if (c.known) {
            EXPECT_EQ(cls, c.cls) << Narrow(c.name);
        }
    }
}
