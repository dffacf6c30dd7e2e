// The tray icon's clicks and keys, the middle click's menu and the main
// menu's placement.
#include <windows.h>
#include <shellapi.h>
#include <vector>
#include <gtest/gtest.h>

#include "TriggerRules.h"

// A press arms its button at a point, and only a release of that same button there opens a menu.
// Leaving the point disarms it for good, so coming back does not help, and a second press replaces
// the first. A right release also leaves one context menu request to be ignored, as the shell
// sends it for the same click; a mouse move in between does not use that up, but the next request
// counts as the menu key.
TEST(TriggerRules, TrayClickOpensOnlyWhenReleasedInPlace) {
    // One pixel apart is already enough to count as dragged away.
    const POINT at = {100, 200}, moved = {101, 200};
    const struct {
        const char* name;
        std::vector<std::pair<UINT, POINT>> events;
        TrayAction last;
    } cases[] = {
        {"left click", {{WM_LBUTTONDOWN, at}, {WM_LBUTTONUP, at}}, TrayAction::MainMenu},
        {"right click", {{WM_RBUTTONDOWN, at}, {WM_RBUTTONUP, at}}, TrayAction::InternalMenu},
        {"move on the spot keeps it",
         {{WM_LBUTTONDOWN, at}, {WM_MOUSEMOVE, at}, {WM_LBUTTONUP, at}},
         TrayAction::MainMenu},
        {"dragged away",
         {{WM_LBUTTONDOWN, at}, {WM_MOUSEMOVE, moved}, {WM_LBUTTONUP, moved}},
         TrayAction::None},
        {"dragged away and back",
         {{WM_RBUTTONDOWN, at}, {WM_MOUSEMOVE, moved}, {WM_MOUSEMOVE, at}, {WM_RBUTTONUP, at}},
         TrayAction::None},
        {"up without down", {{WM_LBUTTONUP, at}}, TrayAction::None},
        {"other button replaces",
         {{WM_LBUTTONDOWN, at}, {WM_RBUTTONDOWN, at}, {WM_LBUTTONUP, at}},
         TrayAction::None},
        {"replacing button opens its menu",
         {{WM_LBUTTONDOWN, at}, {WM_RBUTTONDOWN, at}, {WM_RBUTTONUP, at}},
         TrayAction::InternalMenu},
        {"double click message does nothing", {{WM_LBUTTONDBLCLK, at}}, TrayAction::None},
        {"second up opens nothing",
         {{WM_LBUTTONDOWN, at}, {WM_LBUTTONUP, at}, {WM_LBUTTONUP, at}},
         TrayAction::None},
        // From the keyboard, and what the shell adds to a click.
        {"Enter or Space", {{NIN_KEYSELECT, at}}, TrayAction::MainMenu},
        {"Shift+F10 or the menu key", {{WM_CONTEXTMENU, at}}, TrayAction::InternalMenu},
        {"a click's select after its release",
         {{WM_LBUTTONDOWN, at}, {WM_LBUTTONUP, at}, {NIN_SELECT, at}},
         TrayAction::None},
        {"a right click's context menu request, answered by the release",
         {{WM_RBUTTONDOWN, at}, {WM_RBUTTONUP, at}, {WM_MOUSEMOVE, at}, {WM_CONTEXTMENU, at}},
         TrayAction::None},
        {"the menu key after a right click",
         {{WM_RBUTTONDOWN, at}, {WM_RBUTTONUP, at}, {WM_CONTEXTMENU, at}, {WM_CONTEXTMENU, at}},
         TrayAction::InternalMenu},
        {"the menu key after other events",
         {{WM_RBUTTONUP, at}, {NIN_KEYSELECT, at}, {WM_CONTEXTMENU, at}},
         TrayAction::InternalMenu},
    };
    for (const auto& c : cases) {
        // The state carries over from event to event, so each case needs a fresh one.
        TrayClickState state;
        TrayAction action = TrayAction::None;
        // Only the last event's action is kept: in "second up opens nothing" the first release
        // gives MainMenu, which the second overwrites with None.
        for (const auto& event : c.events)
            action = TrayClickStep(state, event.first, event.second);
        EXPECT_EQ(action, c.last) << c.name;
    }
}

TEST(TriggerRules, MiddleClickMenuAndPlacement) {
    EXPECT_EQ(ChooseMidClickMenu(0, false), MidClickMenu::Main);
    EXPECT_EQ(ChooseMidClickMenu(1, false), MidClickMenu::Internal);
    // The flag gives the internal menu even where the number alone would give the main one.
    EXPECT_EQ(ChooseMidClickMenu(0, true), MidClickMenu::Internal);

    POINT last = {5, 6};
    const POINT cursor = {300, 400}, given = {0, 0};
    // A given point wins over the cursor, and it is the pointer that decides, so 0,0 is a valid
    // place. The point is also stored in `last`, replacing 5,6.
    POINT at = PlaceMainMenu(last, &given, false, cursor);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(last.y, 0);
    at = PlaceMainMenu(last, nullptr, false, cursor);
    EXPECT_EQ(at.x, 300);
    EXPECT_EQ(at.y, 400);
    const POINT elsewhere = {9, 9};
    // The call before stored the cursor's 300,400 in `last`; with reuse on, that point is returned
    // and the cursor at 9,9 is ignored.
    at = PlaceMainMenu(last, nullptr, true, elsewhere);
    EXPECT_EQ(at.x, 300) << "reuse keeps the last point";
    EXPECT_EQ(last.x, 300);
}
