/*
 * Copies out of the menu the command and icon source for each name a typed text asks about, so
 * that later look-ups need no menu. FindCommand gives the id that IconSource then takes, and both
 * search the same copied answers.
 */
#include "MenuAnswers.h"

#include "CommandResolution.h"
#include "Launch.h"
#include "MenuWithIcon.h"

MenuAnswers MenuAnswers::Take(CMenuWithIcon* menu, const TString& typed) {
    MenuAnswers taken;
    if (!menu)
        return taken;
    for (const TString& name : MenuNamesAsked(typed, MakeFullPath)) {
        MenuAnswer answer;
        answer.name = name;
        answer.id = menu->FindCommand(name, answer.command);
        if (answer.id)
            answer.hasIcon =
                menu->CommandIconSource(answer.id, answer.iconSource, answer.listingItem);
        taken.answers.push_back(std::move(answer));
    }
    return taken;
}

UINT MenuAnswers::FindCommand(const TString& name, TString& command) const {
    for (const MenuAnswer& answer : answers) {
        if (answer.name == name) {
            // For a name without an entry the caller's command stays as it was.
            if (answer.id)
                command = answer.command;
            return answer.id;
        }
    }
    return 0;
}

bool MenuAnswers::IconSource(UINT id, TString& source, bool& listingItem) const {
    for (const MenuAnswer& answer : answers) {
        // Answers without an entry have id 0 and no icon, so asking for id 0 gives false.
        if (answer.id == id && answer.hasIcon) {
            source = answer.iconSource;
            listingItem = answer.listingItem;
            return true;
        }
    }
    return false;
}
