#pragma once
// The editor's document: the command tree as plain nodes, each with its texts,
// and the history of its changes. It is changed only by inserting, copying,
// moving and deleting entries and by giving an entry new texts; every change
// can be undone and redone. Nothing here touches a window: the tree control
// mirrors the document through DocumentObserver (TreeMirror.h), and loading
// and saving walk it as any tree (CommandTree.h).
//
// Every change is one step that moves one node (with the subtree below it)
// between two places, or swaps one node's texts. A node that goes (a delete,
// an undone insert or copy) is only unlinked and keeps its id and its subtree,
// so undoing and redoing link the same nodes again and the tree control can
// find them by id. Ids are never reused until the next load; the history is as
// deep as memory allows. Saving marks the point in the history that the file
// holds and clears nothing: undoing past a save is still undoing the user's
// own work, and the document is unmodified exactly when it is back at that
// point.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ItemTexts.h"

using NodeId = std::size_t;
constexpr NodeId kNoNode = SIZE_MAX;

// Where a new or moved node goes, beside the node it is placed by.
enum class Place { Before, After };

// Told of every change to the document's structure and texts, as each is made.
class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    // `node` with its subtree was linked into the tree from outside it.
    virtual void Attached(NodeId node) = 0;
    // `node` with its subtree was unlinked from below `oldParent`.
    virtual void Detached(NodeId node, NodeId oldParent) = 0;
    // `node` with its subtree went from below `oldParent` to where it is now.
    virtual void Moved(NodeId node, NodeId oldParent) = 0;
    virtual void TextsChanged(NodeId node) = 0;
};

class EditorDocument {
public:
    static constexpr NodeId kRoot = 0;

    EditorDocument();

    // Walking (TreeWalk.h). Every id the document gave out is valid, also that
    // of a node that is not in the tree now; Contains tells those apart.
    bool Valid(NodeId node) const { return node < m_nodes.size(); }
    NodeId FirstChild(NodeId node) const { return Valid(node) ? m_nodes[node].first : kNoNode; }
    NodeId LastChild(NodeId node) const { return Valid(node) ? m_nodes[node].last : kNoNode; }
    NodeId NextSibling(NodeId node) const { return Valid(node) ? m_nodes[node].next : kNoNode; }
    NodeId PrevSibling(NodeId node) const { return Valid(node) ? m_nodes[node].prev : kNoNode; }
    NodeId Parent(NodeId node) const { return Valid(node) ? m_nodes[node].parent : kNoNode; }
    const ItemTexts* Texts(NodeId node) const {
        return Valid(node) ? &m_nodes[node].texts : nullptr;
    }
    // Whether `node` is in the tree below the root.
    bool Contains(NodeId node) const;

    // The changes. Each returns the node it placed (or true), and kNoNode (or
    // false) when it was refused; a refused change changes nothing and is not
    // recorded. `beside` must be in the tree and not the root.
    //
    // A new entry beside `beside`.
    NodeId InsertEntry(NodeId beside, Place place, const ItemTexts& texts);
    // A new submenu beside `beside` with one entry in it: a submenu is never
    // made empty.
    NodeId InsertSubmenu(NodeId beside, Place place, const ItemTexts& texts,
                         const ItemTexts& firstEntry);
    // A copy of `src` with its whole subtree beside `beside`; `beside` may lie
    // inside `src` (the copy is made before it is placed).
    NodeId Copy(NodeId src, NodeId beside, Place place);
    // Refused when `beside` is `src` or lies inside it, and when `src` already
    // stands there.
    bool Move(NodeId src, NodeId beside, Place place);
    // Any node but the root, with its subtree.
    bool Delete(NodeId node);
    // Recorded also when the texts are the same: the user applied an edit,
    // and the next save writes the file in the editor's layout even when
    // nothing else changed.
    bool ChangeTexts(NodeId node, const ItemTexts& texts);

    // The history. Undo and Redo return the node the change was about, or
    // kNoNode when there was nothing to undo or redo.
    bool CanUndo() const { return m_done > 0; }
    bool CanRedo() const { return m_done < m_steps.size(); }
    NodeId Undo();
    NodeId Redo();
    // Whether the tree differs from the one last loaded or saved.
    bool IsModified() const { return m_savedAt != m_done; }
    void MarkSaved() { m_savedAt = m_done; }

    // The observer is told of every change from now on; null for none.
    void SetObserver(DocumentObserver* observer) { m_observer = observer; }

    // Building the tree from a command file (CommandTree.h): the document
    // emptied, then filled without history and unmodified. Nobody is told.
    class Loader {
    public:
        explicit Loader(EditorDocument& document);
        bool Valid(NodeId node) const { return m_doc.Valid(node); }
        NodeId FirstChild(NodeId node) const { return m_doc.FirstChild(node); }
        NodeId NextSibling(NodeId node) const { return m_doc.NextSibling(node); }
        NodeId Parent(NodeId node) const { return m_doc.Parent(node); }
        const ItemTexts* Texts(NodeId node) const { return m_doc.Texts(node); }
        void SetTexts(NodeId node, const ItemTexts& texts) { m_doc.m_nodes[node].texts = texts; }
        NodeId AddEntry(NodeId parent, const ItemTexts& texts);
        NodeId AddSubmenu(NodeId parent, const ItemTexts& texts) { return AddEntry(parent, texts); }
        void SubmenuDone(NodeId) {}

    private:
        EditorDocument& m_doc;
    };

private:
    struct Node {
        ItemTexts texts;
        NodeId parent = kNoNode, first = kNoNode, last = kNoNode, prev = kNoNode, next = kNoNode;
    };
    // A place in the tree: below `parent`, before `before` (kNoNode: last).
    // A `parent` of kNoNode is outside the tree.
    struct Position {
        NodeId parent = kNoNode;
        NodeId before = kNoNode;
    };
    // One change: `node` from one position to another, or its texts swapped.
    struct Step {
        NodeId node;
        bool texts;
        Position from, to;
        ItemTexts before, after;
    };

    NodeId NewNode(const ItemTexts& texts);
    // Links an unlinked `node` below `parent` before `before` (kNoNode: last).
    void Link(NodeId node, NodeId parent, NodeId before);
    void Unlink(NodeId node);
    // Where a node placed beside `beside` goes; a parent of kNoNode when it
    // cannot go there.
    Position PlaceBeside(NodeId beside, Place place) const;
    NodeId CloneSubtree(NodeId src);
    NodeId Record(Step step);
    void Apply(const Step& step, bool forward);

    std::vector<Node> m_nodes;
    std::vector<Step> m_steps;
    // How many of m_steps are done, and how many were when the file was
    // loaded or saved (kNoNode when that point was undone and then replaced).
    std::size_t m_done = 0;
    std::size_t m_savedAt = 0;
    DocumentObserver* m_observer = nullptr;
};
