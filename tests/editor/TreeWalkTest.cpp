// The search order over the tree, and paths to its nodes.
#include <vector>
#include <gtest/gtest.h>

#include "TString.h"
#include "TreeWalk.h"

namespace {

// A tree as a table: node i has parent parent[i] (-1 for the root, node 0)
// and its children follow in table order.
struct TableTree {
    std::vector<int> parent;
    std::vector<TString> names;

    bool Valid(int node) const { return node >= 0 && node < static_cast<int>(parent.size()); }
    int Parent(int node) const { return Valid(node) ? parent[node] : -1; }
    int FirstChild(int node) const {
        for (int i = 0; i < static_cast<int>(parent.size()); ++i) {
            if (parent[i] == node)
                return i;
        }
        return -1;
    }
    int NextSibling(int node) const {
        for (int i = node + 1; Valid(node) && i < static_cast<int>(parent.size()); ++i) {
            if (parent[i] == parent[node])
                return i;
        }
        return -1;
    }
    int Add(int under, const TString& name) {
        parent.push_back(under);
        names.push_back(name);
        return static_cast<int>(parent.size()) - 1;
    }
};

// root: Notepad, Tools [Note Taker, Deep [NOTES]], ----, Paint, notebook
TableTree SearchTree() {
    TableTree tree;
    tree.Add(-1, L"root");
    tree.Add(0, L"Notepad");             // 1
    int tools = tree.Add(0, L"Tools");   // 2
    tree.Add(0, L"");                    // 3 separator
    tree.Add(0, L"Paint");               // 4
    tree.Add(tools, L"Note Taker");      // 5
    int deep = tree.Add(tools, L"Deep"); // 6
    tree.Add(deep, L"NOTES");            // 7
    tree.Add(0, L"notebook");            // 8
    return tree;
}

} // namespace

TEST(EditorSearch, MatchesInDepthFirstOrderAndWrap) {
    TableTree tree = SearchTree();
    auto nameOf = [&](int node) { return tree.names[node]; };
    std::vector<int> matches = FindMatches(tree, 0, L"note", nameOf);
    EXPECT_EQ(matches, (std::vector<int>{1, 5, 7, 8}));
    // Submenus match like entries; separators never do.
    EXPECT_EQ(FindMatches(tree, 0, L"t", nameOf), (std::vector<int>{1, 2, 5, 7, 4, 8}));
    EXPECT_TRUE(FindMatches(tree, 0, L"zzz", nameOf).empty());

    // Typing keeps a selection that matches, else takes the first match.
    EXPECT_EQ(SearchPosition(matches, 7), 2);
    EXPECT_EQ(SearchPosition(matches, 4), 0);
    // Enter walks through the matches and wraps after the last.
    int at = 1, walked = 0;
    std::vector<int> order;
    for (; walked < 5; ++walked) {
        at = matches[NextSearchPosition(matches, at)];
        order.push_back(at);
    }
    EXPECT_EQ(order, (std::vector<int>{5, 7, 8, 1, 5}));
    EXPECT_EQ(NextSearchPosition(matches, 4), 0);
    EXPECT_EQ(NextSearchPosition(std::vector<int>{}, 4), -1);
}

TEST(EditorSearch, WalkVisitsEveryNodeOnceAtAnyDepth) {
    TableTree tree = SearchTree();
    std::vector<int> entered, left;
    WalkSubtree(
        tree, 0, [&](int n) { entered.push_back(n); }, [&](int n) { left.push_back(n); });
    EXPECT_EQ(entered, (std::vector<int>{1, 2, 5, 6, 7, 3, 4, 8}));
    EXPECT_EQ(left, (std::vector<int>{1, 5, 7, 6, 2, 3, 4, 8}));
    // Walking a subtree stays inside it.
    entered.clear();
    WalkSubtree(
        tree, 2, [&](int n) { entered.push_back(n); }, [](int) {});
    EXPECT_EQ(entered, (std::vector<int>{5, 6, 7}));

    EXPECT_TRUE(IsSameOrInside(tree, 7, 2));
    EXPECT_TRUE(IsSameOrInside(tree, 2, 2));
    EXPECT_FALSE(IsSameOrInside(tree, 2, 7));
    EXPECT_FALSE(IsSameOrInside(tree, 4, 2));
}

TEST(EditorSearch, PathLeadsToTheSameNodeInACopy) {
    // Tools [Note Taker, Deep [NOTES]] and a copy of it after notebook.
    TableTree tree = SearchTree();
    const int copy = tree.Add(0, L"Tools");
    tree.Add(copy, L"Note Taker");
    const int deep = tree.Add(copy, L"Deep");
    const int notes = tree.Add(deep, L"NOTES");
    EXPECT_EQ(PathFrom(tree, 2, 7), (std::vector<size_t>{1, 0}));
    EXPECT_EQ(FollowPath(tree, copy, PathFrom(tree, 2, 7)), notes);
    EXPECT_EQ(FollowPath(tree, copy, PathFrom(tree, 2, 6)), deep);
    EXPECT_TRUE(PathFrom(tree, 2, 2).empty());
    EXPECT_EQ(FollowPath(tree, copy, PathFrom(tree, 2, 2)), copy);
    // A path the other tree does not have leads nowhere.
    EXPECT_FALSE(tree.Valid(FollowPath(tree, copy, std::vector<size_t>{2})));
    EXPECT_FALSE(tree.Valid(FollowPath(tree, copy, std::vector<size_t>{0, 0})));
}

// A subtree is taken apart from its deepest submenus upwards: its depth and its
// submenus, each after the ones inside it, come from the walk alone.
TEST(EditorSearch, SubmenusBelowComeBottomUpWithTheDepth) {
    TableTree tree = SearchTree();
    const SubmenusBelow<int> all = FindSubmenusBelow(tree, 0);
    EXPECT_EQ(all.depth, 3);
    EXPECT_EQ(all.bottomUp, (std::vector<int>{6, 2}));
    const SubmenusBelow<int> tools = FindSubmenusBelow(tree, 2);
    EXPECT_EQ(tools.depth, 2);
    EXPECT_EQ(tools.bottomUp, (std::vector<int>{6}));
    const SubmenusBelow<int> entry = FindSubmenusBelow(tree, 1);
    EXPECT_EQ(entry.depth, 0);
    EXPECT_TRUE(entry.bottomUp.empty());

    // A chain of submenus, each with an entry after the next submenu, ending in
    // an entry: every link, deepest first.
    TableTree chain;
    chain.Add(-1, L"root");
    int link = 0;
    std::vector<int> links;
    for (int level = 0; level < 5; ++level) {
        const int next = chain.Add(link, L"Menu");
        links.push_back(next);
        chain.Add(link, L"Entry");
        link = next;
    }
    chain.Add(link, L"Bottom");
    const SubmenusBelow<int> below = FindSubmenusBelow(chain, 0);
    EXPECT_EQ(below.depth, 6);
    EXPECT_EQ(below.bottomUp, std::vector<int>(links.rbegin(), links.rend()));
}
