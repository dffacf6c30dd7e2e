#pragma once
// What the resolution of one typed text asks of the main menu, read on the
// dialog's thread, where the menu lives: the preview's thread resolves the
// rest (the looks at files, the registry, the associations) without touching
// the menu.
#include <vector>
#include <windows.h>

#include "TString.h"

class CMenuWithIcon;

struct MenuAnswer {
    TString name;
    UINT id = 0; // 0: no entry of that name
    TString command;
    // The entry's icon source (CMenuWithIcon::CommandIconSource), when it has one.
    bool hasIcon = false;
    TString iconSource;
    bool listingItem = false;
};

class MenuAnswers {
public:
    // The answers for every name the resolution of `typed` asks (see
    // MenuNamesAsked); none without a menu.
    static MenuAnswers Take(CMenuWithIcon* menu, const TString& typed);

    // As CMenuWithIcon::FindCommand and CommandIconSource, for the names and
    // entries read; any other name is no entry.
    UINT FindCommand(const TString& name, TString& command) const;
    bool IconSource(UINT id, TString& source, bool& listingItem) const;

    std::vector<MenuAnswer> answers;
};
