// The text store, the default table and the language file reader, on real
// UTF-16 files.
#include <gtest/gtest.h>

#include <cwctype>
#include <map>

#include "TestSupport.h"
#include "TextStore.h"

using nbtest::CurrentDir;
using nbtest::TempDir;

namespace {

// Every identifier has its English text except those in `changed`.
void ExpectTexts(const std::map<int, TString>& changed) {
    // Walks the whole table and not just the changed entries, so a text left over from an earlier
    // load fails as surely as one that was not set.
    for (const TextRecord& record : kTexts) {
        auto found = changed.find(record.id);
        TString expected = found == changed.end() ? TString(record.text) : found->second;
        EXPECT_EQ(GetText(record.id), expected) << record.name;
    }
}

} // namespace

// Pins the numbers as literals as well as by constant. A number that moved would otherwise go
// unnoticed, because the table and its constants would move together.
TEST(TextStore, IdentifiersAreNumberedInTableOrder) {
    EXPECT_TRUE(RegisterTextIds());
    // Registering a name that already has a number returns that number and hands out no new one,
    // so these calls are plain lookups.
    EXPECT_EQ(RegisterTextId(L"MENU_Exit"), 10001);
    EXPECT_EQ(RegisterTextId(L"MENU_Edit_Cmd"), 10002);
    EXPECT_EQ(RegisterTextId(L"STR_Failed"), STR_Failed);
    EXPECT_EQ(RegisterTextId(L"STR_Err_Del_Only_Child"), 10049);
    // The index of an entry is its identifier minus kFirstTextId. An entry inserted or moved
    // without renumbering breaks this for each entry it shifts.
    for (size_t i = 0; i < kTextIdCount; ++i)
        EXPECT_EQ(kTexts[i].id, kFirstTextId + static_cast<int>(i)) << i;

    // New names are numbered after the table. The exact number is left open and only the order is
    // checked: above the last table entry, the same on a second call, and one higher for the next
    // new name. The two names must not be registered anywhere else in the test program, or the
    // step of one would not hold.
    int fresh = RegisterTextId(L"TEST_Fresh_Identifier");
    EXPECT_GT(fresh, STR_Err_Del_Only_Child);
    EXPECT_EQ(RegisterTextId(L"TEST_Fresh_Identifier"), fresh);
    EXPECT_EQ(RegisterTextId(L"TEST_Another_Identifier"), fresh + 1);
}

// The texts are shared by the whole process, so the load comes first: another test may have left
// its own texts behind.
TEST(TextStore, DefaultsAndUnknownNumbers) {
    ASSERT_TRUE(LoadLanguage(L""));
    EXPECT_EQ(GetText(MENU_Exit), L"E&xit");
    EXPECT_EQ(GetText(MENU_Start_With_OS), L"Start With &Windows");
    EXPECT_EQ(GetText(STR_Failed), L"Failed:");
    EXPECT_EQ(GetText(STR_Failed_To_Exec), L"Failed To Execute:");
    EXPECT_EQ(GetText(STR_DlgTitle), L"Nimbar Command Editor");
    EXPECT_EQ(GetText(STC_IconPath), L"Use a custom icon:");
    EXPECT_EQ(GetText(STR_Invalid_NameOrFilter),
              L"Invalide input: '<', '>' and '=' are not allowed!");
    EXPECT_EQ(GetText(STR_Err_Del_Only_Child), L"Can't delete the only child!");
    // Numbers without a text give an empty string and no error, both below the table's range and
    // far above it.
    EXPECT_EQ(GetText(0), L"");
    EXPECT_EQ(GetText(STR_Err_Del_Only_Child + 1000), L"");

    // SetTexts replaces the whole set and does not merge into it. After this call only the two
    // identifiers given have a text, and STR_Failed reads as empty, not as its English default.
    const TextPair two[] = {{MENU_Exit, L"one"}, {STR_Run, L"two"}};
    SetTexts(two, 2);
    EXPECT_EQ(GetText(MENU_Exit), L"one");
    EXPECT_EQ(GetText(STR_Run), L"two");
    EXPECT_EQ(GetText(STR_Failed), L"") << "SetTexts removes the texts it does not set";
}

// Each case lists only the identifiers its file changes; ExpectTexts demands the English text for
// the rest. A line that should be ignored therefore has an empty map.
TEST(LanguageFile, TextLines) {
    struct Case {
        const char* name;
        TString body; // after the byte order mark
        std::map<int, TString> expected;
    };
    // A line is split at its first separator: "STR_Run ==> a ==> b" gives the name STR_Run and the
    // text "a ==> b". The 0xFFFF case matters because that code unit equals WEOF on Windows, so a
    // reader that compares characters with WEOF would stop there and lose STR_Run. In the last
    // case the c is written as \x0063 because a hex escape takes in each hex digit that follows
    // it, and a plain c would become part of \x00C9.
    const Case cases[] = {
        {"blanks around the separator", L"MENU_Exit ==> Beenden\r\n", {{MENU_Exit, L"Beenden"}}},
        {"no blanks", L"MENU_Exit==>Beenden\r\n", {{MENU_Exit, L"Beenden"}}},
        {"tabs", L"\tMENU_Exit\t==>\tBeenden\t\r\n", {{MENU_Exit, L"Beenden"}}},
        {"comment in the first column", L";MENU_Exit ==> x\r\n", {}},
        {"blank before the semicolon is no comment", L" ;MENU_Exit ==> x\r\n", {}},
        {"separator inside the text", L"STR_Run ==> a ==> b\r\n", {{STR_Run, L"a ==> b"}}},
        {"later line wins", L"STR_Run ==> first\r\nSTR_Run ==> second\r\n", {{STR_Run, L"second"}}},
        {"unknown identifier and no separator", L"NO_Such_Id ==> x\r\nMENU_Exit Beenden\r\n", {}},
        {"LF, lone CR and CR LF line ends",
         L"MENU_Exit ==> a\nMENU_About ==> b\rMENU_Run ==> c\r\nSTR_Run ==> d\r\n",
         {{MENU_Exit, L"a"}, {MENU_About, L"b"}, {MENU_Run, L"c"}, {STR_Run, L"d"}}},
        {"last line without a line break",
         L"MENU_Exit ==> a\r\nSTR_Run ==> last",
         {{MENU_Exit, L"a"}, {STR_Run, L"last"}}},
        {"last line after a lone CR",
         L"MENU_Exit ==> a\rSTR_Run ==> b",
         {{MENU_Exit, L"a"}, {STR_Run, L"b"}}},
        {"U+FFFF is text, reading goes on",
         TString(L"MENU_Exit ==> a") + wchar_t(0xFFFF) + L"b\r\nSTR_Run ==> c\r\n",
         {{MENU_Exit, TString(L"a") + wchar_t(0xFFFF) + L"b"}, {STR_Run, L"c"}}},
        {"non-ASCII text",
         L"STR_Failed ==> \x00C9\x0063hec\x00A0:\r\n",
         {{STR_Failed, L"\x00C9\x0063hec\x00A0:"}}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is rewritten for each case, so the result must come from the file's
        // present content and nothing of the preceding case may survive.
        TString path = dir / L"case.lng";
        ASSERT_TRUE(nbtest::WriteUtf16(path, c.body));
        // Lines that cannot be used do not make a load fail. A file with nothing but an unknown
        // identifier and a line without separator still returns true and leaves the defaults in
        // place.
        EXPECT_TRUE(LoadLanguage(path));
        ExpectTexts(c.expected);
    }
}

// Loads a file that sets every identifier, then one that sets a single one, then the defaults.
// Only this order shows leftovers, since the first load replaces each English text.
TEST(LanguageFile, SwitchingLanguagesLeavesNothingBehind) {
    TempDir dir;
    // Each text carries its own number, as in "full 10001" for MENU_Exit, so two identifiers that
    // were mixed up would show.
    TString full;
    for (const TextRecord& record : kTexts)
        full += TString(record.name) + L" ==> full " + std::to_wstring(record.id) + L"\r\n";
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"full.lng", full));
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"one.lng", L";Language: One\r\nMENU_Exit ==> Ende\r\n"));

    ASSERT_TRUE(LoadLanguage(dir / L"full.lng"));
    for (const TextRecord& record : kTexts)
        EXPECT_EQ(GetText(record.id), L"full " + std::to_wstring(record.id));

    // The identifiers missing from one.lng must fall back to English, not to the "full" texts
    // loaded just before.
    ASSERT_TRUE(LoadLanguage(dir / L"one.lng"));
    ExpectTexts({{MENU_Exit, L"Ende"}});

    ASSERT_TRUE(LoadLanguage(L""));
    ExpectTexts({});
}

// Covers three kinds of failure: UTF-16 without its mark, bytes in a single-byte code page, and a
// file that does not exist.
TEST(LanguageFile, UnreadableFilesKeepTheDefaults) {
    TempDir dir;
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"nobom.lng", L"MENU_Exit ==> x\r\n", false));
    // In UTF-8 the byte E9 opens a sequence of three bytes, but a carriage return follows it here,
    // so the content cannot pass as UTF-8 either.
    ASSERT_TRUE(nbtest::WriteBytes(dir / L"ansi.lng", std::string("MENU_Exit ==> caf\xE9\r\n")));
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"good.lng", L"MENU_Exit ==> good\r\n"));
    for (const wchar_t* name : {L"nobom.lng", L"ansi.lng", L"missing.lng"}) {
        SCOPED_TRACE(nbtest::Narrow(name));
        // The return value alone is not enough: after a refused load the complete default table
        // must be in place.
        EXPECT_FALSE(LoadLanguage(dir / name));
        ExpectTexts({});
    }

    // Bad reader arguments are refused before the file is touched.
    LoadLanguage(L"");
    // A later call accepts this same file, so both refusals come from the arguments: a separator
    // without characters, and a comment prefix that begins with a blank.
    EXPECT_FALSE(ParseLanguageFile(dir / L"good.lng", L"", L";"));
    EXPECT_FALSE(ParseLanguageFile(dir / L"good.lng", L"==>", L" ;"));
    ExpectTexts({});
    EXPECT_TRUE(ParseLanguageFile(dir / L"good.lng", L"==>", L""));
    ExpectTexts({{MENU_Exit, L"good"}});
    // Another separator and comment prefix.
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"other.lng", L"#STR_Run = no\r\nSTR_Run = yes\r\n"));
    // Separator and prefix belong to the call, not to the file format, so "STR_Run = yes" is split
    // at the equals sign here.
    EXPECT_TRUE(ParseLanguageFile(dir / L"other.lng", L"=", L"#"));
    EXPECT_EQ(GetText(STR_Run), L"yes");
}

TEST(LanguageFile, Utf8FilesAsNotepadSavesThemAreRead) {
    TempDir dir;
    // The literal is broken after \x9F because the e of "en" is a hex digit and would be read as
    // part of the escape. The bytes C3 9F decode to U+00DF: 3 shifted left by 6 is C0, plus 1F
    // gives DF.
    const std::string text = ";Language: Deutsch\r\nMENU_Exit ==> Schlie\xC3\x9F"
                             "en\r\n";
    // The same text runs once without and once with the UTF-8 mark. With it, the first line must
    // still be recognised as a property, so the mark may not stay in front of the semicolon.
    for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text}) {
        ASSERT_TRUE(nbtest::WriteBytes(dir / L"de.lng", bytes));
        ASSERT_TRUE(LoadLanguage(dir / L"de.lng"));
        ExpectTexts({{MENU_Exit, L"Schlie\u00DFen"}});
        EXPECT_EQ(GetLanguageFileProperty(dir / L"de.lng", L"Language"), L"Deutsch");
    }
    LoadLanguage(L"");
}

// The files hold different texts, so the text of MENU_Exit tells which one was read: xx.lng exists
// only in Lng, yy.lng both there and in the current folder.
TEST(LanguageFile, BareNamesAreLookedUpInTheLngFolder) {
    TempDir dir;
    ASSERT_TRUE(nbtest::MakeDirs(dir / L"Lng"));
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"Lng\\xx.lng", L"MENU_Exit ==> from Lng\r\n"));
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"Lng\\yy.lng", L"MENU_Exit ==> Lng yy\r\n"));
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"yy.lng", L"MENU_Exit ==> current folder yy\r\n"));
    // Bare names are resolved against the current folder. Being declared after dir, this object is
    // destroyed before it.
    CurrentDir cd(dir.Path());

    EXPECT_TRUE(LoadLanguage(L"xx.lng"));
    EXPECT_EQ(GetText(MENU_Exit), L"from Lng");
    // With both files present, the one in the current folder wins over the one in Lng.
    EXPECT_TRUE(LoadLanguage(L"yy.lng"));
    EXPECT_EQ(GetText(MENU_Exit), L"current folder yy");
    EXPECT_TRUE(LoadLanguage(dir / L"Lng\\yy.lng"));
    EXPECT_EQ(GetText(MENU_Exit), L"Lng yy");
    // A path with a backslash is used as it is, never looked up in Lng.
    EXPECT_FALSE(LoadLanguage(L"nowhere\\xx.lng"));
    // The failed load also dropped "Lng yy", the text set by the load before it.
    EXPECT_EQ(GetText(MENU_Exit), L"E&xit");

    // The path found is relative, so it holds only as long as the current folder stays the same.
    EXPECT_EQ(FindLanguageFile(L"xx.lng"), L".\\Lng\\xx.lng");
    EXPECT_EQ(GetLanguageFileProperty(L"xx.lng", L"Language"), L"");
}

// Property lines follow looser rules than comments in text lines: blanks and tabs may stand before
// the semicolon. None may stand between the semicolon and the name.
TEST(LanguageFile, HeaderProperties) {
    struct Case {
        const char* name;
        TString body;
        const wchar_t* property;
        const wchar_t* expected;
    };
    // Name and value are parted at the first colon and then trimmed: ";Language: a:b" gives "a:b",
    // and the Version line with tabs gives "1.2" without the blanks around it.
    const Case cases[] = {
        {"blank before the colon", L";Language : Deutsch\r\n", L"Language", L"Deutsch"},
        {"case-sensitive name", L";language: Deutsch\r\n", L"Language", L""},
        {"blanks and tabs around", L" \t;Version\t:\t 1.2 \r\n", L"Version", L"1.2"},
        {"first match wins", L";Version: 1\r\n;Version: 2\r\n", L"Version", L"1"},
        {"value holds a colon", L";Language: a:b\r\n", L"Language", L"a:b"},
        {"blank after the semicolon", L"; Language: x\r\n", L"Language", L""},
        {"last line without a line break", L"MENU_Exit ==> x\r\n;Language: Last", L"Language",
         L"Last"},
        {"second of two properties", L";Language: Deutsch\r\n;Version: 3\r\n", L"Version", L"3"},
        {"after a U+FFFF", TString(1, wchar_t(0xFFFF)) + L"\r\n;Version: 4\r\n", L"Version", L"4"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TString path = dir / L"props.lng";
        ASSERT_TRUE(nbtest::WriteUtf16(path, c.body));
        EXPECT_EQ(GetLanguageFileProperty(path, c.property), c.expected);
    }
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"nobom.lng", L";Language: x\r\n", false));
    // An unreadable file, a missing file and a missing property all give an empty string, so a
    // caller cannot tell them apart by the result.
    EXPECT_EQ(GetLanguageFileProperty(dir / L"nobom.lng", L"Language"), L"");
    EXPECT_EQ(GetLanguageFileProperty(dir / L"missing.lng", L"Language"), L"");
}

TEST(LanguageFile, ShippedTranslationsAreComplete) {
    // The entries of the launcher's own menu, which share one popup.
    const int menuEntries[] = {MENU_Edit_Cmd, MENU_Refresh,    MENU_Select_Skin,
                               MENU_Language, MENU_Use_MClick, MENU_Start_With_OS,
                               MENU_Run,      MENU_About,      MENU_Exit};
    for (const wchar_t* name : {L"de.lng", L"fr.lng"}) {
        SCOPED_TRACE(nbtest::Narrow(name));
        const TString path = nbtest::ProgramDir() + L"\\Lng\\" + name;
        EXPECT_NE(GetLanguageFileProperty(path, L"Language"), L"");
        EXPECT_NE(GetLanguageFileProperty(path, L"Version"), L"");

        // Every line break is CR LF.
        const auto bytes = nbtest::ReadBytes(path);
        ASSERT_GT(bytes.size(), 2u);
        // Starts at byte 2, behind the byte order mark, and joins two bytes at a time, low byte
        // first. For a CR at byte 10 the next unit, at byte 12, must be LF; when i reaches 12 the
        // check runs backwards. At the end of the file next is 0, so a final lone CR fails too.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            wchar_t c = wchar_t(bytes[i] | (bytes[i + 1] << 8));
            wchar_t prev = wchar_t(bytes[i - 2] | (bytes[i - 1] << 8));
            wchar_t next = i + 3 < bytes.size() ? wchar_t(bytes[i + 2] | (bytes[i + 3] << 8)) : 0;
            if (c == L'\n') {
                ASSERT_EQ(prev, L'\r') << "LF without CR at byte " << i;
            }
            if (c == L'\r') {
                ASSERT_EQ(next, L'\n') << "CR without LF at byte " << i;
            }
        }

        // Starting from no texts at all, the file alone gives every identifier one.
        SetTexts(nullptr, 0);
        // ParseLanguageFile puts its texts on top of those already set, whereas LoadLanguage would
        // fill gaps with the English defaults and hide a missing translation.
        ASSERT_TRUE(ParseLanguageFile(path, L"==>", L";"));
        for (const TextRecord& record : kTexts)
            EXPECT_NE(GetText(record.id), L"") << nbtest::Narrow(record.name);

        // One mnemonic per menu entry, and no two entries share one.
        TString keys;
        // For "E&xit" amp is 1 and the key is x. Keys are compared in lower case because Windows
        // menus ignore case when matching a mnemonic.
        for (int id : menuEntries) {
            const TString& text = GetText(id);
            size_t amp = text.find(L'&');
            ASSERT_NE(amp, TString::npos) << nbtest::Narrow(text);
            EXPECT_EQ(text.find(L'&', amp + 1), TString::npos) << nbtest::Narrow(text);
            // An ampersand at the very end has no letter after it, so this must stop the test
            // before text[amp + 1] is read.
            ASSERT_LT(amp + 1, text.size());
            wchar_t key = wchar_t(towlower(text[amp + 1]));
            EXPECT_EQ(keys.find(key), TString::npos)
                << "mnemonic used twice: " << nbtest::Narrow(text);
            keys += key;
        }
        EXPECT_NE(GetText(MENU_Exit), L"E&xit");
    }

    // Loaded by name from the program folder's Lng folder.
    CurrentDir cd(nbtest::ProgramDir());
    EXPECT_TRUE(LoadLanguage(L"de.lng"));
    EXPECT_EQ(GetText(STR_Failed), L"Fehlgeschlagen:");
    EXPECT_TRUE(LoadLanguage(L"fr.lng"));
    EXPECT_EQ(GetText(BTN_Cancel), L"Annuler");
    // The literal is split because the a of "ais" is a hex digit and would extend the escape
    // \x00E7.
    EXPECT_EQ(GetLanguageFileProperty(L"fr.lng", L"Language"), L"Fran\x00E7"
                                                               L"ais");
    LoadLanguage(L"");
}
