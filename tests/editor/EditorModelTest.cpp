// The editor's model without a window: the command file loaded into a plain
// tree and saved back, with the kinds, the submenu icons, the placeholder of
// an empty file and the order in which submenus are reported finished.
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "CommandFixtures.h"
#include "CommandTree.h"
#include "TestSupport.h"

using nbtest::Narrow;

namespace {

// A tree as a table: node 0 is the root, every other node has a parent and
// the children of a node follow in table order. It records which nodes were
// reported finished, and whether they had children then.
struct PlainTree {
    struct Node {
        int parent;
        std::optional<ItemTexts> texts;
    };
    std::vector<Node> nodes{{-1, std::nullopt}};
    std::vector<std::pair<int, bool>> finished;

    bool Valid(int node) const { return node >= 0 && node < static_cast<int>(nodes.size()); }
    int Parent(int node) const { return Valid(node) ? nodes[node].parent : -1; }
    int FirstChild(int node) const {
        for (int i = node + 1; Valid(node) && i < static_cast<int>(nodes.size()); ++i) {
            if (nodes[i].parent == node)
                return i;
        }
        return -1;
    }
    int NextSibling(int node) const {
        for (int i = node + 1; Valid(node) && i < static_cast<int>(nodes.size()); ++i) {
            if (nodes[i].parent == nodes[node].parent)
                return i;
        }
        return -1;
    }
    const ItemTexts* Texts(int node) const {
        return Valid(node) && nodes[node].texts ? &*nodes[node].texts : nullptr;
    }
    void SetTexts(int node, const ItemTexts& texts) { nodes[node].texts = texts; }
    int Add(int parent, std::optional<ItemTexts> texts) {
        nodes.push_back(Node{parent, std::move(texts)});
        return static_cast<int>(nodes.size()) - 1;
    }
    int AddEntry(int parent, const ItemTexts& texts) { return Add(parent, texts); }
    int AddSubmenu(int parent, const ItemTexts& texts) { return Add(parent, texts); }
    void SubmenuDone(int node) { finished.emplace_back(node, Valid(FirstChild(node))); }

    // The tree as text: "name|target|icon" per node, submenus in brackets.
    std::string Describe(int parent = 0) const {
        std::string out;
        for (int node = FirstChild(parent); Valid(node); node = NextSibling(node)) {
            if (!out.empty())
                out += ", ";
            const ItemTexts* texts = Texts(node);
            out += texts ? Narrow(texts->name + L"|" + texts->target + L"|" + texts->icon)
                         : std::string("(none)");
            if (Valid(FirstChild(node)))
                out += " [" + Describe(node) + "]";
        }
        return out;
    }
};

const ItemTexts kPlaceholder{L"[Display Name]", L"[Path To Target]", L""};

// Loads `path` into a new tree.
PlainTree Load(const TString& path, CommandFileState* state = nullptr) {
    PlainTree tree;
    const CommandFileState loaded = LoadCommandTree(path, tree, 0, kPlaceholder);
    if (state)
        *state = loaded;
    return tree;
}

} // namespace

TEST(EditorModel, FixtureLoadsEveryKindAndSavesInTheEditorsLayout) {
    nbtest::TempDir dir;
    const TString path = dir / L"NBCmd.txt", saved = dir / L"saved.txt";
    ASSERT_TRUE(nbtest::WriteUtf16(path, kFixture));
    CommandFileState state = CommandFileState::Missing;
    const PlainTree tree = Load(path, &state);
    EXPECT_EQ(state, CommandFileState::Readable);
    // The icon is split off the target; a submenu's icon comes from its header
    // and its target stays empty; separators have three empty texts.
    EXPECT_EQ(tree.Describe(), "Notepad|notepad.exe|, Calc|calc.exe|C:\\icons\\a.ico,2, ||, "
                               "Title||, Tools||shell32.dll,4 [Paint|mspaint.exe|, Deep|| "
                               "[Note Taker|notepad.exe|], *.txt|C:\\Docs\\*|], |\\\\**|, "
                               "notebook|\"C:\\Program Files\\nb.exe\" -x|");
    ASSERT_NE(tree.Texts(0), nullptr);
    EXPECT_EQ(*tree.Texts(0), (ItemTexts{L"root", L"", L""}));

    ASSERT_TRUE(SaveCommandTree(tree, 0, saved));
    EXPECT_EQ(nbtest::ReadUtf16(saved), kFixtureSaved);
    // The editor's own layout comes back unchanged, and so does its tree.
    const PlainTree again = Load(saved);
    EXPECT_EQ(again.Describe(), tree.Describe());
    ASSERT_TRUE(SaveCommandTree(again, 0, path));
    EXPECT_EQ(nbtest::ReadBytes(path), nbtest::ReadBytes(saved));
}

TEST(EditorModel, ExampleCommandFileSurvivesARoundTrip) {
    const TString example = nbtest::ProgramDir() + L"\\nbcmd.example";
    const PlainTree tree = Load(example);
    ASSERT_GT(tree.nodes.size(), 10u) << "the example did not load";
    ASSERT_NE(tree.Describe().find(" ["), std::string::npos) << "it has submenus";
    nbtest::TempDir dir;
    const TString first = dir / L"first.txt", second = dir / L"second.txt";
    ASSERT_TRUE(SaveCommandTree(tree, 0, first));
    const PlainTree again = Load(first);
    EXPECT_EQ(again.Describe(), tree.Describe());
    ASSERT_TRUE(SaveCommandTree(again, 0, second));
    EXPECT_EQ(nbtest::ReadBytes(second), nbtest::ReadBytes(first));
}

TEST(EditorModel, SubmenusAreReportedFinishedAfterTheirChildren) {
    nbtest::TempDir dir;
    const TString path = dir / L"NBCmd.txt";
    ASSERT_TRUE(nbtest::WriteUtf16(path, L">A\r\n>B\r\nx = x.exe\r\n<\r\ny = y.exe\r\n<\r\n"));
    const PlainTree tree = Load(path);
    // B (node 2) before A (node 1) before the root; each had its children then.
    EXPECT_EQ(tree.finished, (std::vector<std::pair<int, bool>>{{2, true}, {1, true}, {0, true}}));
}

TEST(EditorModel, AFileWithoutEntriesOpensWithThePlaceholder) {
    nbtest::TempDir dir;
    const struct Case {
        const char* name;
        const wchar_t* content; // null: no file
        CommandFileState state;
    } cases[] = {
        {"missing", nullptr, CommandFileState::Missing},
        {"empty", L"", CommandFileState::Readable},
        {"only a comment", L"; nothing here\r\n", CommandFileState::Readable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TString path = dir / L"NBCmd.txt";
        DeleteFileW(path.c_str());
        if (c.content) {
            ASSERT_TRUE(nbtest::WriteUtf16(path, c.content));
        }
        CommandFileState state = CommandFileState::Folder;
        const PlainTree tree = Load(path, &state);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(tree.Describe(), "[Display Name]|[Path To Target]|");
    }
}

TEST(EditorModel, KindsAreDecidedByTheTreeWhenSaved) {
    // A submenu that lost its children is written as an entry, a node without
    // texts as a separator, and a submenu's icon goes into its header.
    PlainTree tree;
    tree.SetTexts(0, ItemTexts{L"root", L"", L""});
    tree.AddSubmenu(0, ItemTexts{L"Empty", L"", L"e.ico"});
    tree.Add(0, std::nullopt);
    const int menu = tree.AddSubmenu(0, ItemTexts{L"Menu", L"ignored", L"m.ico"});
    tree.AddEntry(menu, ItemTexts{L"Calc", L"calc.exe", L"c.ico"});
    nbtest::TempDir dir;
    const TString path = dir / L"NBCmd.txt";
    ASSERT_TRUE(SaveCommandTree(tree, 0, path));
    EXPECT_EQ(nbtest::ReadUtf16(path), L"\xFEFF"
                                       L"Empty = |||e.ico\r\n"
                                       L"\r\n"
                                       L">\tMenu = m.ico\r\n"
                                       L"\tCalc = calc.exe|||c.ico\r\n"
                                       L"<\r\n");
    // A save that cannot create its file says so.
    EXPECT_FALSE(SaveCommandTree(tree, 0, dir / L"no such folder\\NBCmd.txt"));
}
