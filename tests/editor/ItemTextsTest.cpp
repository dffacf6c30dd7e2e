// How command file entries become tree texts, what each entry is called
// and shows.
#include <vector>
#include <gtest/gtest.h>

#include "ItemTexts.h"
#include "TableTest.h"
#include "TestSupport.h"

using nbtest::Narrow;

// The text is cut at the first "|||", and only then are both halves trimmed. A target without the
// marker skips the trimming, so " notepad.exe " keeps its blanks.
TEST(EditorItemTexts, EntryTargetSplitsAtTheIconMarker) {
    // The entry's target text, then the target and the icon it gives.
    const nbtest::TwoPartRow rows[] = {
        {L"calc.exe|||C:\\icons\\a.ico,2", L"calc.exe", L"C:\\icons\\a.ico,2"},
        {L" calc.exe  |||  C:\\a.ico ", L"calc.exe", L"C:\\a.ico"},
        // A quoted icon keeps what lies between the quotes; an index after the
        // closing quote is lost.
        {L"x.exe|||\"C:\\My Icons\\a.ico\",3", L"x.exe", L"C:\\My Icons\\a.ico"},
        {L"x.exe|||\"C:\\unclosed.ico", L"x.exe", L"C:\\unclosed.ico"},
        {L"x.exe|||", L"x.exe", L""},
        // Only the first marker splits.
        {L"a|||b|||c", L"a", L"b|||c"},
        // Without the marker the target stays as read, blanks included.
        {L" notepad.exe ", L" notepad.exe ", L""},
        {L"", L"", L""},
    };
    // Each row holds only the two split parts, so the name, which has to pass through untouched,
    // is checked inside the callback.
    nbtest::ExpectTwoParts(rows, [](const TString& target) {
        ItemTexts texts = ItemTextsFromEntry(L"N", target);
        EXPECT_EQ(texts.name, L"N");
        return std::make_pair(texts.target, texts.icon);
    });
}

// A submenu's target stays empty in both cases, because the text after the header's name is its
// icon.
TEST(EditorItemTexts, SubmenuIconComesFromTheHeaderTarget) {
    EXPECT_EQ(ItemTextsFromMenu(L"Tools", L"shell32.dll,4", L""),
              (ItemTexts{L"Tools", L"", L"shell32.dll,4"}));
    // An icon passed as the third argument wins over the one in the header target.
    EXPECT_EQ(ItemTextsFromMenu(L"Tools", L"shell32.dll,4", L"own.ico"),
              (ItemTexts{L"Tools", L"", L"own.ico"}));
}

// Children decide the kind before the texts are looked at: three empty texts make a submenu with
// children and a separator without. Among childless nodes, an empty target gives a separator or a
// title only if the icon is empty too.
TEST(EditorItemTexts, KindsLabelsAndFallbackImages) {
    struct Case {
        bool children;
        ItemTexts texts;
        ItemKind kind;
        const wchar_t* label;
        FallbackImage image;
    } cases[] = {
        {true, {L"Tools", L"", L""}, ItemKind::Submenu, L"Tools", FallbackImage::Folder},
        {true, {L"", L"", L""}, ItemKind::Submenu, L"----------------", FallbackImage::Folder},
        {false,
         {L"", L"", L""},
         ItemKind::Separator,
         L"----------------",
         FallbackImage::Separator},
        {false, {L"Title", L"", L""}, ItemKind::Title, L"Title", FallbackImage::Title},
        {false,
         {L"", L"C:\\Games\\*", L""},
         ItemKind::FolderEntry,
         L"[* * *]",
         FallbackImage::Unknown},
        {false,
         {L"*.txt", L"C:\\Docs\\*", L""},
         ItemKind::FolderEntry,
         L"*.txt",
         FallbackImage::Unknown},
        {false, {L"", L"\\\\**", L""}, ItemKind::DriveList, L"*Computer*", FallbackImage::Unknown},
        {false,
         {L"Drives", L"\\\\**", L""},
         ItemKind::DriveList,
         L"Drives",
         FallbackImage::Unknown},
        {false, {L"", L"notepad.exe", L""}, ItemKind::Command, L"< ??? >", FallbackImage::Unknown},
        {false,
         {L"Edit", L"notepad.exe", L"a.ico"},
         ItemKind::Command,
         L"Edit",
         FallbackImage::Unknown},
        // An icon alone makes a command, not a title.
        {false, {L"", L"", L"a.ico"}, ItemKind::Command, L"< ??? >", FallbackImage::Unknown},
    };
    for (const Case& c : cases) {
        const std::string what = Narrow(c.texts.name + L"|" + c.texts.target + L"|" + c.texts.icon);
        EXPECT_EQ(KindOf(c.children, c.texts), c.kind) << what;
        // The label depends on the texts alone, so a nameless submenu shows the same dashes as a
        // separator. The second argument is the caption for a drive list without a name; one
        // called "Drives" keeps its own.
        EXPECT_EQ(ItemLabel(c.texts, L"*Computer*"), c.label) << what;
        // Folder entries, drive lists and commands share the Unknown image, even where the entry
        // has an icon of its own, as "Edit" does.
        EXPECT_EQ(FallbackImageOf(c.children, c.texts), c.image) << what;
    }
}

// The first argument says whether the node is a submenu, and it outweighs the empty target that is
// refused for a plain entry. Folder patterns and the drive list are refused as well, although
// their targets are not empty.
TEST(EditorItemTexts, IconIsAllowedForSubmenusAndPlainTargets) {
    EXPECT_TRUE(IconAllowed(true, L""));
    EXPECT_TRUE(IconAllowed(false, L"calc.exe"));
    EXPECT_FALSE(IconAllowed(false, L""));
    EXPECT_FALSE(IconAllowed(false, L"C:\\Games\\*"));
    EXPECT_FALSE(IconAllowed(false, L"\\\\**"));
}
