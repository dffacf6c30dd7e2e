// The editor's document without a window: inserting, copying, moving and
// deleting entries and changing their texts, each undone and redone, with the
// tree's links checked after every step; the modified state along the
// history; and subtrees deep enough to break any recursion.
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "CommandFixtures.h"
#include "CommandTree.h"
#include "EditorDocument.h"
#include "TestSupport.h"
#include "TreeWalk.h"

using nbtest::Narrow;

namespace {

// The tree as text: names, submenus in brackets. Without recursion, so deep
// trees can be described.
std::string Describe(const EditorDocument& doc) {
    std::string out;
    bool opened = true; // nothing written yet at this level
    WalkSubtree(
        doc, EditorDocument::kRoot,
        [&](NodeId node) {
            if (!opened)
                out += ", ";
            opened = false;
            out += Narrow(doc.Texts(node)->name);
            if (doc.Valid(doc.FirstChild(node))) {
                out += " [";
                opened = true;
            }
        },
        [&](NodeId node) {
            if (doc.Valid(doc.FirstChild(node)))
                out += "]";
        });
    return out;
}

// The links of every node in the tree agree with each other: each child names
// its parent, the sibling chain runs the same both ways and ends at the
// parent's first and last child, and no node is reached twice. Returns the
// number of nodes below the root.
size_t CheckStructure(const EditorDocument& doc) {
    std::set<NodeId> seen;
    std::vector<NodeId> pending{EditorDocument::kRoot};
    EXPECT_EQ(doc.Parent(EditorDocument::kRoot), kNoNode);
    while (!pending.empty()) {
        const NodeId parent = pending.back();
        pending.pop_back();
        NodeId previous = kNoNode;
        for (NodeId child = doc.FirstChild(parent); child != kNoNode;
             child = doc.NextSibling(child)) {
            if (!seen.insert(child).second) {
                ADD_FAILURE() << "node " << child << " is reached twice";
                return seen.size();
            }
            EXPECT_EQ(doc.Parent(child), parent) << child;
            EXPECT_EQ(doc.PrevSibling(child), previous) << child;
            previous = child;
            pending.push_back(child);
        }
        EXPECT_EQ(doc.LastChild(parent), previous) << parent;
    }
    return seen.size();
}

ItemTexts Named(const char* name) {
    return ItemTexts{TString(name, name + std::strlen(name)), L"", L""};
}

// A document loaded with "A, B [C, D [E]], F" (no history, unmodified).
struct Sample {
    EditorDocument doc;
    NodeId a, b, c, d, e, f;
    Sample() {
        EditorDocument::Loader load(doc);
        a = load.AddEntry(EditorDocument::kRoot, Named("A"));
        b = load.AddSubmenu(EditorDocument::kRoot, Named("B"));
        c = load.AddEntry(b, Named("C"));
        d = load.AddSubmenu(b, Named("D"));
        e = load.AddEntry(d, Named("E"));
        f = load.AddEntry(EditorDocument::kRoot, Named("F"));
    }
};
const char* const kSample = "A, B [C, D [E]], F";

} // namespace

// Every kind of change, from the sample: its result, and the sample again
// after undoing it, and the result again after redoing it. A refused change
// leaves the tree and the history as they were.
TEST(EditorDocument, EachChangeIsUndoneAndRedoneExactly) {
    const struct Case {
        const char* name;
        std::function<bool(Sample&)> change;
        const char* after; // null: refused
    } cases[] = {
        {"entry before the first",
         [](Sample& s) { return s.doc.InsertEntry(s.a, Place::Before, Named("N")) != kNoNode; },
         "N, A, B [C, D [E]], F"},
        {"entry after the last of a submenu",
         [](Sample& s) { return s.doc.InsertEntry(s.e, Place::After, Named("N")) != kNoNode; },
         "A, B [C, D [E, N]], F"},
        {"submenu with its first entry",
         [](Sample& s) {
             return s.doc.InsertSubmenu(s.f, Place::After, Named("M"), Named("N")) != kNoNode;
         },
         "A, B [C, D [E]], F, M [N]"},
        {"copy of a submenu",
         [](Sample& s) { return s.doc.Copy(s.b, s.f, Place::After) != kNoNode; },
         "A, B [C, D [E]], F, B [C, D [E]]"},
        {"copy of a submenu into itself",
         [](Sample& s) { return s.doc.Copy(s.b, s.e, Place::Before) != kNoNode; },
         "A, B [C, D [B [C, D [E]], E]], F"},
        {"move up within the level", [](Sample& s) { return s.doc.Move(s.f, s.a, Place::Before); },
         "F, A, B [C, D [E]]"},
        {"move down past the last", [](Sample& s) { return s.doc.Move(s.a, s.f, Place::After); },
         "B [C, D [E]], F, A"},
        {"move into a submenu two levels down",
         [](Sample& s) { return s.doc.Move(s.a, s.e, Place::Before); }, "B [C, D [A, E]], F"},
        {"move a submenu up a level", [](Sample& s) { return s.doc.Move(s.d, s.a, Place::Before); },
         "D [E], A, B [C], F"},
        {"move the only entry out of its submenu",
         [](Sample& s) { return s.doc.Move(s.e, s.f, Place::After); }, "A, B [C, D], F, E"},
        {"delete a submenu", [](Sample& s) { return s.doc.Delete(s.b); }, "A, F"},
        {"delete the only entry of a submenu", [](Sample& s) { return s.doc.Delete(s.e); },
         "A, B [C, D], F"},
        {"new texts", [](Sample& s) { return s.doc.ChangeTexts(s.c, Named("C2")); },
         "A, B [C2, D [E]], F"},
        {"move into itself", [](Sample& s) { return s.doc.Move(s.b, s.e, Place::Before); },
         nullptr},
        {"move into its own child", [](Sample& s) { return s.doc.Move(s.b, s.d, Place::After); },
         nullptr},
        {"move onto itself", [](Sample& s) { return s.doc.Move(s.b, s.b, Place::After); }, nullptr},
        {"move before its next", [](Sample& s) { return s.doc.Move(s.a, s.b, Place::Before); },
         nullptr},
        {"move after its previous", [](Sample& s) { return s.doc.Move(s.b, s.a, Place::After); },
         nullptr},
        {"move beside the root",
         [](Sample& s) { return s.doc.Move(s.a, EditorDocument::kRoot, Place::Before); }, nullptr},
        {"insert beside a deleted entry",
         [](Sample& s) {
             s.doc.Delete(s.a);
             s.doc.Undo();
             s.doc.Redo();
             EXPECT_FALSE(s.doc.Contains(s.a));
             return s.doc.InsertEntry(s.a, Place::After, Named("N")) != kNoNode;
         },
         nullptr},
        {"delete the root", [](Sample& s) { return s.doc.Delete(EditorDocument::kRoot); }, nullptr},
        {"the same texts applied again",
         [](Sample& s) { return s.doc.ChangeTexts(s.c, Named("C")); }, kSample},
        {"texts of a deleted entry",
         [](Sample& s) {
             s.doc.Delete(s.a);
             return s.doc.ChangeTexts(s.a, Named("A2"));
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s;
        const bool done = c.change(s);
        EXPECT_EQ(done, c.after != nullptr);
        if (!c.after) {
            // Only what the case did itself before the refused change is there.
            const bool setUp = s.doc.CanUndo();
            EXPECT_EQ(CheckStructure(s.doc), setUp ? 5u : 6u);
            EXPECT_EQ(Describe(s.doc), setUp ? "B [C, D [E]], F" : kSample);
            EXPECT_FALSE(s.doc.CanRedo());
            continue;
        }
        EXPECT_EQ(Describe(s.doc), c.after);
        CheckStructure(s.doc);
        EXPECT_TRUE(s.doc.IsModified());
        EXPECT_NE(s.doc.Undo(), kNoNode);
        EXPECT_EQ(Describe(s.doc), kSample);
        EXPECT_EQ(CheckStructure(s.doc), 6u);
        EXPECT_FALSE(s.doc.IsModified());
        EXPECT_FALSE(s.doc.CanUndo());
        EXPECT_NE(s.doc.Redo(), kNoNode);
        EXPECT_EQ(Describe(s.doc), c.after);
        CheckStructure(s.doc);
        EXPECT_FALSE(s.doc.CanRedo());
        EXPECT_EQ(s.doc.Redo(), kNoNode);
    }
}

// A run of changes on the same nodes, each depending on the one before, is
// undone step by step through every state it passed, and redone the same way.
TEST(EditorDocument, AHistoryOfChangesWalksBackAndForthThroughEveryState) {
    Sample s;
    std::vector<std::string> states{Describe(s.doc)};
    const std::function<bool()> changes[] = {
        [&] { return s.doc.Move(s.e, s.a, Place::Before); },
        [&] { return s.doc.Copy(s.b, s.e, Place::After) != kNoNode; },
        [&] { return s.doc.ChangeTexts(s.d, Named("D2")); },
        [&] { return s.doc.Move(s.b, s.a, Place::Before); },
        [&] { return s.doc.Move(s.a, s.c, Place::After); },
        [&] { return s.doc.Delete(s.d); },
        [&] { return s.doc.InsertEntry(s.c, Place::Before, Named("N")) != kNoNode; },
        [&] { return s.doc.Move(s.f, s.c, Place::Before); },
    };
    for (const auto& change : changes) {
        ASSERT_TRUE(change());
        CheckStructure(s.doc);
        states.push_back(Describe(s.doc));
    }
    EXPECT_EQ(states.back(), "E, B [C, D], B [N, F, C, A]");
    for (size_t i = states.size() - 1; i > 0; --i) {
        s.doc.Undo();
        EXPECT_EQ(Describe(s.doc), states[i - 1]) << "undoing step " << i;
        CheckStructure(s.doc);
    }
    EXPECT_FALSE(s.doc.CanUndo());
    for (size_t i = 1; i < states.size(); ++i) {
        s.doc.Redo();
        EXPECT_EQ(Describe(s.doc), states[i]) << "redoing step " << i;
        CheckStructure(s.doc);
    }
}

// Unmodified exactly at the point last loaded or saved: saving keeps the
// history, and a new change made after undoing past the save point makes that
// point unreachable.
TEST(EditorDocument, ModifiedFollowsTheHistoryAroundTheSavePoint) {
    Sample s;
    s.doc.Move(s.a, s.f, Place::After);
    s.doc.Delete(s.c);
    EXPECT_TRUE(s.doc.IsModified());
    s.doc.MarkSaved();
    EXPECT_FALSE(s.doc.IsModified());
    EXPECT_TRUE(s.doc.CanUndo());
    s.doc.Undo();
    EXPECT_TRUE(s.doc.IsModified());
    s.doc.Redo();
    EXPECT_FALSE(s.doc.IsModified());
    s.doc.ChangeTexts(s.e, Named("E2"));
    EXPECT_TRUE(s.doc.IsModified());
    s.doc.Undo();
    EXPECT_FALSE(s.doc.IsModified());
    // Undone past the save, then changed otherwise: the saved tree is gone.
    s.doc.Undo();
    s.doc.ChangeTexts(s.e, Named("E3"));
    // As many changes from the load as at the save, but not the saved ones.
    EXPECT_TRUE(s.doc.IsModified());
    s.doc.Undo();
    EXPECT_TRUE(s.doc.IsModified());
    s.doc.Undo();
    EXPECT_TRUE(s.doc.IsModified());
    // Back at the load, the history's start: the file holds the saved tree,
    // not this one.
    EXPECT_FALSE(s.doc.CanUndo());
    EXPECT_EQ(Describe(s.doc), kSample);
    EXPECT_TRUE(s.doc.IsModified());
}

// A chain of submenus thousands deep moves, is copied and deleted, and all of
// it is undone and redone, without recursion and with every link intact.
TEST(EditorDocument, SubtreesThousandsDeepMoveCopyAndDeleteWithoutRecursion) {
    const int depth = 20000;
    EditorDocument doc;
    NodeId top, bottom, other;
    {
        EditorDocument::Loader load(doc);
        top = bottom = load.AddSubmenu(EditorDocument::kRoot, Named("L"));
        for (int i = 1; i < depth; ++i)
            bottom = load.AddSubmenu(bottom, Named("L"));
        load.AddEntry(bottom, Named("Bottom"));
        other = load.AddEntry(EditorDocument::kRoot, Named("Other"));
    }
    const std::string start = Describe(doc);
    // Into itself, at the very bottom: refused.
    EXPECT_FALSE(doc.Move(top, doc.FirstChild(bottom), Place::After));
    // Copied into its own bottom, then moved after the other entry, then the
    // original deleted.
    ASSERT_NE(doc.Copy(top, doc.FirstChild(bottom), Place::After), kNoNode);
    EXPECT_EQ(CheckStructure(doc), 2u * (depth + 1) + 1);
    ASSERT_TRUE(doc.Move(top, other, Place::After));
    ASSERT_TRUE(doc.Delete(other));
    const std::string end = Describe(doc);
    EXPECT_EQ(CheckStructure(doc), 2u * (depth + 1));
    EXPECT_EQ(end.substr(0, 6), "L [L [");
    while (doc.CanUndo())
        doc.Undo();
    EXPECT_EQ(Describe(doc), start);
    EXPECT_EQ(CheckStructure(doc), depth + 2u);
    while (doc.CanRedo())
        doc.Redo();
    EXPECT_EQ(Describe(doc), end);
    EXPECT_EQ(CheckStructure(doc), 2u * (depth + 1));
}

// The command file loads into the document and an edited document saves in
// the editor's layout; loading again starts a new history.
TEST(EditorDocument, LoadsAndSavesTheCommandFileAndALoadStartsAFreshHistory) {
    nbtest::TempDir dir;
    const TString path = dir / L"NBCmd.txt";
    ASSERT_TRUE(nbtest::WriteUtf16(path, kFixture));
    EditorDocument doc;
    const ItemTexts placeholder{L"[Display Name]", L"[Path To Target]", L""};
    {
        EditorDocument::Loader load(doc);
        EXPECT_EQ(LoadCommandTree(path, load, EditorDocument::kRoot, placeholder),
                  CommandFileState::Readable);
    }
    EXPECT_EQ(Describe(doc), "Notepad, Calc, , Title, Tools [Paint, Deep [Note Taker], *.txt], "
                             ", notebook");
    EXPECT_FALSE(doc.IsModified());
    const NodeId tools = FollowPath(doc, EditorDocument::kRoot, {4});
    ASSERT_TRUE(doc.Move(tools, doc.FirstChild(EditorDocument::kRoot), Place::Before));
    ASSERT_TRUE(SaveCommandTree(doc, EditorDocument::kRoot, path));
    EXPECT_EQ(nbtest::ReadUtf16(path), FixtureSavedWithToolsFirst());
    {
        EditorDocument::Loader load(doc);
        LoadCommandTree(path, load, EditorDocument::kRoot, placeholder);
    }
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(CheckStructure(doc), 11u);
}
