// The icon texts of the icon field and the icon chooser.
#include <gtest/gtest.h>

#include "IconText.h"
#include "TestSupport.h"

using nbtest::Narrow;

// The index comma is the last comma with nothing but digits, or nothing at all, behind it. In
// "a,b,12" that is position 3, while "a,1x" has none. Finding the comma doesn't mean there is a
// usable index: "app.exe," and "big.dll,99999999999" both give position 7, yet neither parses.
TEST(EditorIconText, IndexCommaAndIndex) {
    struct Case {
        const wchar_t* text;
        size_t comma;
        bool parses;
        int index;
    } cases[] = {
        {L"a,b,12", 3, true, 12},
        {L"app.exe,", 7, false, 0},
        {L"a,1x", TString::npos, false, 0},
        {L"no comma", TString::npos, false, 0},
        {L"file.dll,0", 8, true, 0},
        {L"C:\\x,y\\shell32.dll,4", 18, true, 4},
        {L"big.dll,99999999999", 7, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindIndexComma(c.text), c.comma) << Narrow(c.text);
        // Starts at -1, which no row expects, so a parse that reports success without storing a
        // number fails the comparison below.
        int index = -1;
        // Rows without an index comma pass npos on to the parser, which has to refuse it.
        EXPECT_EQ(ParseIconIndex(c.text, c.comma, index), c.parses) << Narrow(c.text);
        if (c.parses) {
            EXPECT_EQ(index, c.index) << Narrow(c.text);
        }
    }
}

// Quotes come off the field first and then the blanks inside them, so a field of two quotes ends
// up empty.
TEST(EditorIconText, FieldNormalisingAndChoices) {
    EXPECT_EQ(NormaliseIconField(L"\" C:\\x.ico \""), L"C:\\x.ico");
    EXPECT_EQ(NormaliseIconField(L"\"\""), L"");
    EXPECT_EQ(NormaliseIconField(L"C:\\x.ico"), L"C:\\x.ico");

    EXPECT_EQ(IconPathOf(L" C:\\three.ico ,2"), L"C:\\three.ico");
    // Choosing the first icon writes the bare path, any other one its index.
    EXPECT_EQ(IconChoiceText(L"C:\\three.ico", 2), L"C:\\three.ico,2");
    // An index already in the text is dropped before the chosen one is added; otherwise choosing 0
    // here would leave ",2" standing.
    EXPECT_EQ(IconChoiceText(L"C:\\three.ico,2", 0), L"C:\\three.ico");
    EXPECT_EQ(IconChoiceText(L"C:\\three.ico,1", 1), L"C:\\three.ico,1");
}

// A selection of -1 means no icon is chosen, and the field then comes back exactly as typed. With
// 3 icons the valid indexes end at 2, so ",3" selects nothing. A field that does match is
// rewritten in the chooser's own form, which removes the blank before ",2".
TEST(EditorIconText, ChooserSelectionForTheField) {
    struct Case {
        const wchar_t* field;
        int count;
        int selection;
        const wchar_t* newField;
    } cases[] = {
        {L"C:\\three.ico", 3, 0, L"C:\\three.ico"},
        {L"C:\\three.ico,2", 3, 2, L"C:\\three.ico,2"},
        {L"C:\\three.ico ,2", 3, 2, L"C:\\three.ico,2"},
        // Index 0 is written as the bare path, so ",0" selects nothing.
        {L"C:\\three.ico,0", 3, -1, L"C:\\three.ico,0"},
        {L"C:\\three.ico,3", 3, -1, L"C:\\three.ico,3"},
        {L"C:\\three.ico,", 3, -1, L"C:\\three.ico,"},
        // Files with fewer than two icons leave the chooser off.
        {L"C:\\one.ico", 1, -1, L"C:\\one.ico"},
        {L"C:\\one.ico,1", 0, -1, L"C:\\one.ico,1"},
    };
    for (const Case& c : cases) {
        ChooserState state = ChooserSelection(c.field, c.count);
        EXPECT_EQ(state.selection, c.selection) << Narrow(c.field);
        EXPECT_EQ(state.field, c.newField) << Narrow(c.field);
    }
}
