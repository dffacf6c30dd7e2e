/*
 * Keeps the tree as nodes in one vector that refer to each other by index, and turns each edit
 * into a recorded step. An edit finds its target with PlaceBeside where it needs one, builds new
 * nodes still unlinked, and passes a Step to Record, which stores it and runs it through Apply.
 * Undo and Redo move m_done across the stored steps and run Apply backward or forward. Loader
 * skips the steps and links nodes directly.
 */
#include "EditorDocument.h"

#include <utility>

#include "TreeWalk.h"

EditorDocument::EditorDocument() : m_nodes(1) {}

// Climbs the parent links up to the root. Looking only at the node's own parent would not do: a
// node inside a deleted submenu still has its parent, and only the top of that subtree has none.
bool EditorDocument::Contains(NodeId node) const {
    if (!Valid(node))
        return false;
    while (node != kRoot) {
        node = m_nodes[node].parent;
        if (node == kNoNode)
            return false;
    }
    return true;
}

NodeId EditorDocument::NewNode(const ItemTexts& texts) {
    // The temporary Node copies the texts before the vector grows; CloneSubtree needs that, as it
    // passes texts that live in m_nodes itself.
    m_nodes.push_back(Node{texts});
    return m_nodes.size() - 1;
}

void EditorDocument::Link(NodeId node, NodeId parent, NodeId before) {
    Node& n = m_nodes[node];
    Node& p = m_nodes[parent];
    n.parent = parent;
    n.next = before;
    // Read before the neighbours are changed. With children A and C, linking B before C takes A as
    // B's prev, then sets A's next and C's prev to B.
    n.prev = before == kNoNode ? p.last : m_nodes[before].prev;
    (n.prev == kNoNode ? p.first : m_nodes[n.prev].next) = node;
    (before == kNoNode ? p.last : m_nodes[before].prev) = node;
}

void EditorDocument::Unlink(NodeId node) {
    Node& n = m_nodes[node];
    // A newly made node has no parent yet, so Apply can unlink before every placement.
    if (n.parent == kNoNode)
        return;
    Node& p = m_nodes[n.parent];
    (n.prev == kNoNode ? p.first : m_nodes[n.prev].next) = n.next;
    (n.next == kNoNode ? p.last : m_nodes[n.next].prev) = n.prev;
    // The first and last links stay, which keeps the subtree attached to the node.
    n.parent = n.prev = n.next = kNoNode;
}

EditorDocument::Position EditorDocument::PlaceBeside(NodeId beside, Place place) const {
    if (beside == kRoot || !Contains(beside))
        return Position{};
    // After the last sibling, next is kNoNode, which Link takes as the end of the list.
    return Position{m_nodes[beside].parent, place == Place::Before ? beside : m_nodes[beside].next};
}

NodeId EditorDocument::CloneSubtree(NodeId src) {
    const NodeId copy = NewNode(m_nodes[src].texts);
    // Below the copy, in the order of the walk; the stack holds the copies of
    // the submenus the walk is inside. Nodes are only appended during the
    // walk, so the original is walked as it was.
    std::vector<NodeId> parents{copy};
    WalkSubtree(
        *this, src,
        [&](NodeId node) {
            const NodeId clone = NewNode(m_nodes[node].texts);
            Link(clone, parents.back(), kNoNode);
            if (m_nodes[node].first != kNoNode)
                parents.push_back(clone);
        },
        [&](NodeId node) {
            if (m_nodes[node].first != kNoNode)
                parents.pop_back();
        });
    return copy;
}

NodeId EditorDocument::Record(Step step) {
    // A new change after undoing drops what could be redone; a save point
    // among those can no longer be reached.
    m_steps.resize(m_done);
    // With five steps, saved at 4 and undone to 2, a new change makes m_done 3. Left at 4,
    // m_savedAt would match again after one more change and a different tree would count as
    // unmodified.
    if (m_savedAt > m_done)
        m_savedAt = kNoNode;
    m_steps.push_back(std::move(step));
    ++m_done;
    Apply(m_steps.back(), true);
    return m_steps.back().node;
}

NodeId EditorDocument::InsertEntry(NodeId beside, Place place, const ItemTexts& texts) {
    const Position to = PlaceBeside(beside, place);
    if (to.parent == kNoNode)
        return kNoNode;
    return Record(Step{NewNode(texts), false, Position{}, to, {}, {}});
}

NodeId EditorDocument::InsertSubmenu(NodeId beside, Place place, const ItemTexts& texts,
                                     const ItemTexts& firstEntry) {
    const Position to = PlaceBeside(beside, place);
    if (to.parent == kNoNode)
        return kNoNode;
    const NodeId menu = NewNode(texts);
    // Linked before the step is recorded, so the observer gets one Attached call for a submenu
    // that already holds its entry.
    Link(NewNode(firstEntry), menu, kNoNode);
    return Record(Step{menu, false, Position{}, to, {}, {}});
}

NodeId EditorDocument::Copy(NodeId src, NodeId beside, Place place) {
    const Position to = PlaceBeside(beside, place);
    if (to.parent == kNoNode || src == kRoot || !Contains(src))
        return kNoNode;
    return Record(Step{CloneSubtree(src), false, Position{}, to, {}, {}});
}

// Among children A, B, C, moving B after A gives B itself as to.before, and moving B before C
// gives B's present next; both are refused.
bool EditorDocument::Move(NodeId src, NodeId beside, Place place) {
    const Position to = PlaceBeside(beside, place);
    if (to.parent == kNoNode || src == kRoot || !Contains(src))
        return false;
    // Into itself, or where it already stands.
    if (IsSameOrInside(*this, beside, src) || to.before == src ||
        (to.parent == m_nodes[src].parent && to.before == m_nodes[src].next))
        return false;
    // Taken before Record, because Apply overwrites these links and undoing needs the old place.
    const Position from{m_nodes[src].parent, m_nodes[src].next};
    Record(Step{src, false, from, to, {}, {}});
    return true;
}

bool EditorDocument::Delete(NodeId node) {
    if (node == kRoot || !Contains(node))
        return false;
    const Position from{m_nodes[node].parent, m_nodes[node].next};
    Record(Step{node, false, from, Position{}, {}, {}});
    return true;
}

bool EditorDocument::ChangeTexts(NodeId node, const ItemTexts& texts) {
    if (!Contains(node))
        return false;
    Record(Step{node, true, {}, {}, m_nodes[node].texts, texts});
    return true;
}

NodeId EditorDocument::Undo() {
    if (!CanUndo())
        return kNoNode;
    // Lowered first, so m_done is the index of the step to revert: from 3, step 2 is undone, and
    // Redo then applies step 2 again.
    --m_done;
    Apply(m_steps[m_done], false);
    return m_steps[m_done].node;
}

NodeId EditorDocument::Redo() {
    if (!CanRedo())
        return kNoNode;
    ++m_done;
    Apply(m_steps[m_done - 1], true);
    return m_steps[m_done - 1].node;
}

// Undoing a step finds the tree as the step left it, so the places it names
// are there: a `before` is never the moved node nor inside it.
void EditorDocument::Apply(const Step& step, bool forward) {
    if (step.texts) {
        m_nodes[step.node].texts = forward ? step.after : step.before;
        if (m_observer)
            m_observer->TextsChanged(step.node);
        return;
    }
    const Position& from = forward ? step.from : step.to;
    const Position& to = forward ? step.to : step.from;
    Unlink(step.node);
    if (to.parent != kNoNode)
        Link(step.node, to.parent, to.before);
    if (!m_observer)
        return;
    if (from.parent == kNoNode)
        m_observer->Attached(step.node);
    else if (to.parent == kNoNode)
        m_observer->Detached(step.node, from.parent);
    else
        m_observer->Moved(step.node, from.parent);
}

EditorDocument::Loader::Loader(EditorDocument& document) : m_doc(document) {
    // Ids start again from the root, so the steps, which name nodes by id, must go too.
    m_doc.m_nodes.assign(1, Node{});
    m_doc.m_steps.clear();
    m_doc.m_done = m_doc.m_savedAt = 0;
}

NodeId EditorDocument::Loader::AddEntry(NodeId parent, const ItemTexts& texts) {
    const NodeId node = m_doc.NewNode(texts);
    m_doc.Link(node, parent, kNoNode);
    return node;
}
