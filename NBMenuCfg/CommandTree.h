#pragma once
// The command file as a tree of entries: loading it into a tree, saving a tree
// back, and the conversion between the tree and the command file model. The
// tree is the caller's (the editor's tree control, or a plain table in the
// tests); nothing here shows or asks anything. Both directions walk without
// recursion, so the depth of a command file never matters.
//
// Beyond the walk of TreeWalk.h (Valid, FirstChild, NextSibling, Parent), a
// Tree provides:
//     const ItemTexts* Texts(Node)              the node's texts; null when it has none
//     void SetTexts(Node, const ItemTexts&)     gives a node its texts (used on the root)
//     Node AddEntry(Node parent, const ItemTexts&)    appends a leaf
//     Node AddSubmenu(Node parent, const ItemTexts&)  appends a node whose children follow
//     void SubmenuDone(Node)                    its children exist now (also said of the root)
#include <vector>

#include "CommandFileCheck.h"
#include "ItemTexts.h"
#include "MenuData.h"
#include "TString.h"
#include "TreeWalk.h"

template <class Tree, class Node> bool HasChildNodes(const Tree& tree, Node node) {
    return tree.Valid(tree.FirstChild(node));
}

// Gives `root` the menu's texts and appends the menu's entries below it.
template <class Tree, class Node> void MenuToTree(const CMenuData& menu, Tree& tree, Node root) {
    struct Level {
        const CMenuData* menu;
        Node node;
        size_t next;
    };
    tree.SetTexts(root, ItemTextsFromMenu(TString(menu.Name()), TString(menu.Target()),
                                          TString(menu.Icon())));
    std::vector<Level> levels{{&menu, root, 0}};
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.menu->Count()) {
            const Node done = level.node;
            levels.pop_back();
            tree.SubmenuDone(done);
            continue;
        }
        const size_t pos = level.next++;
        const CItem* child = level.menu->Item(pos);
        if (const CMenuData* submenu = level.menu->Menu(pos)) {
            const Node node = tree.AddSubmenu(
                level.node, ItemTextsFromMenu(TString(submenu->Name()), TString(submenu->Target()),
                                              TString(submenu->Icon())));
            levels.push_back(Level{submenu, node, 0});
        } else {
            tree.AddEntry(level.node,
                          ItemTextsFromEntry(TString(child->Name()), TString(child->Target())));
        }
    }
}

// Fills `menu` (expected empty) from `root` and the nodes below it. A node with
// children is a submenu, whatever it was made as; a node without texts is
// written as a separator.
template <class Tree, class Node> void TreeToMenu(const Tree& tree, Node root, CMenuData& menu) {
    if (!tree.Valid(root))
        return;
    if (const ItemTexts* texts = tree.Texts(root)) {
        menu.SetName(texts->name);
        // A submenu's icon travels in its header's target field.
        menu.SetTarget(texts->icon);
    }
    std::vector<CMenuData*> menus{&menu};
    WalkSubtree(
        tree, root,
        [&](Node node) {
            const ItemTexts* texts = tree.Texts(node);
            CMenuData* parent = menus.back();
            if (!texts) {
                parent->AddItem(parent->Count(), L"", L"", L"");
                return;
            }
            if (!HasChildNodes(tree, node)) {
                parent->AddItem(parent->Count(), texts->name, texts->target, texts->icon);
                return;
            }
            parent->AddMenu(parent->Count(), texts->name, texts->icon, L"");
            // Added at the end, it is the last; should it be missing, its
            // entries land in the parent rather than nowhere.
            CMenuData* submenu = parent->Menu(parent->Count() - 1);
            menus.push_back(submenu ? submenu : parent);
        },
        [&](Node node) {
            if (HasChildNodes(tree, node))
                menus.pop_back();
        });
}

// Reads the command file at `path` into the tree below `root`. A file that
// gives no entries leaves one entry with the `placeholder` texts. Returns what
// was found at the path (see CommandFileCheck.h).
template <class Tree, class Node>
CommandFileState LoadCommandTree(const TString& path, Tree& tree, Node root,
                                 const ItemTexts& placeholder) {
    CMenuData menu(L"root", L"", L"");
    menu.Load(path);
    // Load gives no entries for a file it could not read and for one that holds
    // none; only the first may not be written over freely.
    const CommandFileState state =
        menu.Count() ? CommandFileState::Readable : InspectCommandFile(path);
    MenuToTree(menu, tree, root);
    if (!HasChildNodes(tree, root))
        tree.AddEntry(root, placeholder);
    return state;
}

// Writes the tree below `root` to `path` in the editor's layout (tab indents).
// False when the file could not be written; it is then as it was.
template <class Tree, class Node>
bool SaveCommandTree(const Tree& tree, Node root, const TString& path) {
    CMenuData menu(L"root", L"", L"");
    TreeToMenu(tree, root, menu);
    // The top level unindented, every level below one tab further in.
    constexpr wchar_t kIndent = L'\t';
    constexpr int kTopIndent = 0, kIndentStep = 1;
    return menu.Save(path, kIndent, kTopIndent, kIndentStep);
}
