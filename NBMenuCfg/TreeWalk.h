#pragma once
// Walks over any tree that can name a node's first child, next sibling and
// parent, without recursion, so that the depth of a command file never
// matters. The editor runs them over its tree control; the tests over plain
// node tables.
//
// A Tree provides: a Node type comparable with ==, and
//     bool Valid(Node), Node FirstChild(Node), Node NextSibling(Node), Node Parent(Node).
#include <cstddef>
#include <vector>

#include "FileStrFnc.h"
#include "TString.h"

// Visits every node below `root` depth first, each before its children
// (`enter`) and again after them (`leave`).
template <class Tree, class Node, class Enter, class Leave>
void WalkSubtree(const Tree& tree, Node root, Enter enter, Leave leave) {
    Node node = tree.FirstChild(root);
    while (tree.Valid(node)) {
        enter(node);
        Node child = tree.FirstChild(node);
        if (tree.Valid(child)) {
            node = child;
            continue;
        }
        leave(node);
        for (;;) {
            Node next = tree.NextSibling(node);
            if (tree.Valid(next)) {
                node = next;
                break;
            }
            node = tree.Parent(node);
            if (!tree.Valid(node) || node == root)
                return;
            leave(node);
        }
    }
}

// True when `node` is `ancestor` or lies anywhere below it.
template <class Tree, class Node> bool IsSameOrInside(const Tree& tree, Node node, Node ancestor) {
    for (; tree.Valid(node); node = tree.Parent(node)) {
        if (node == ancestor)
            return true;
    }
    return false;
}

// The nodes below `root` whose name contains `lowerQuery` (already lower
// case), in depth-first order. `nameOf(node)` gives a node's name; nodes
// without a name never match.
template <class Tree, class Node, class NameOf>
std::vector<Node> FindMatches(const Tree& tree, Node root, const TString& lowerQuery,
                              NameOf nameOf) {
    std::vector<Node> matches;
    WalkSubtree(
        tree, root,
        [&](Node node) {
            TString name = nameOf(node);
            if (!name.empty() && ToLower(name).find(lowerQuery) != TString::npos)
                matches.push_back(node);
        },
        [](Node) {});
    return matches;
}

// Position in `matches` of the entry a search box selects as the user types:
// the current one when it matches, else the first. -1 when there is none.
template <class Node> int SearchPosition(const std::vector<Node>& matches, const Node& current) {
    for (size_t i = 0; i < matches.size(); ++i) {
        if (matches[i] == current)
            return static_cast<int>(i);
    }
    return matches.empty() ? -1 : 0;
}

// Position of the match after `current`; the first after the last one or when
// `current` is no match. -1 when there is none.
template <class Node>
int NextSearchPosition(const std::vector<Node>& matches, const Node& current) {
    for (size_t i = 0; i < matches.size(); ++i) {
        if (matches[i] == current)
            return i + 1 < matches.size() ? static_cast<int>(i + 1) : 0;
    }
    return matches.empty() ? -1 : 0;
}
