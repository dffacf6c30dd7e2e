#pragma once
// Walks over any tree that can name a node's first child, next sibling and
// parent, without recursion, so that the depth of a command file never
// matters. The editor runs them over its tree control; the tests over plain
// node tables.
//
// A Tree provides: a Node type comparable with ==, and
//     bool Valid(Node), Node FirstChild(Node), Node NextSibling(Node), Node Parent(Node).
#include <algorithm>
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

// How many levels lie below a node (0 for one without children), and the
// submenus (nodes with children) below it, each after every submenu inside it.
template <class Node> struct SubmenusBelow {
    int depth = 0;
    std::vector<Node> bottomUp;
};

// SubmenusBelow `root`, found by the walk alone: a node left right after it
// was entered has no children, any other is left after all of its own.
template <class Tree, class Node>
SubmenusBelow<Node> FindSubmenusBelow(const Tree& tree, Node root) {
    SubmenusBelow<Node> found;
    int depth = 0;
    bool justEntered = false;
    WalkSubtree(
        tree, root,
        [&](Node) {
            found.depth = std::max(found.depth, ++depth);
            justEntered = true;
        },
        [&](Node node) {
            --depth;
            if (!justEntered)
                found.bottomUp.push_back(node);
            justEntered = false;
        });
    return found;
}

// True when `node` is `ancestor` or lies anywhere below it.
template <class Tree, class Node> bool IsSameOrInside(const Tree& tree, Node node, Node ancestor) {
    for (; tree.Valid(node); node = tree.Parent(node)) {
        if (node == ancestor)
            return true;
    }
    return false;
}

// The child positions that lead from `ancestor` down to `node`, which lies
// inside it; empty when they are the same node.
template <class Tree, class Node>
std::vector<size_t> PathFrom(const Tree& tree, Node ancestor, Node node) {
    std::vector<size_t> path;
    for (; tree.Valid(node) && !(node == ancestor); node = tree.Parent(node)) {
        size_t pos = 0;
        for (Node sibling = tree.FirstChild(tree.Parent(node));
             tree.Valid(sibling) && !(sibling == node); sibling = tree.NextSibling(sibling))
            ++pos;
        path.push_back(pos);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// The node that `path` (from PathFrom) leads to from `root`; invalid when the
// tree below `root` has no such node.
template <class Tree, class Node>
Node FollowPath(const Tree& tree, Node root, const std::vector<size_t>& path) {
    Node node = root;
    for (size_t pos : path) {
        node = tree.FirstChild(node);
        for (size_t i = 0; i < pos && tree.Valid(node); ++i)
            node = tree.NextSibling(node);
        if (!tree.Valid(node))
            break;
    }
    return node;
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
