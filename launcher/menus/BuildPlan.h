#pragma once
// The steps that build the main menu from the command file's model, in order:
// what each entry adds, and where a submenu begins and ends. The steps carry
// the menu's own copies of the texts, so that the model, and the file's text
// that its entries refer to, can be dropped before the menu is built; the
// menu's many small blocks then reuse that memory.
#include <vector>

#include "CommandEntry.h"
#include "MenuData.h"

struct BuildStep {
    enum class Kind : unsigned char {
        Entry,    // an entry of `entry`'s kind, never Submenu or Skipped
        Open,     // a submenu begins
        Close,    // the submenu begun last ends; its header's name and target
        Overflow, // a submenu too deep to be built
    };
    Kind kind;
    EntryKind entry;
    TString name;
    TString target; // empty for a title
};

// Submenus nested deeper than `maxDepth` levels below `model` become Overflow
// steps, and their entries are left out. Skipped entries make no step.
std::vector<BuildStep> PlanBuild(const CMenuData& model, size_t maxDepth);
