// The settings file on real UTF-16 files: reading, lookups, changes and the
// checked, atomic save.
#include <functional>

#include <gtest/gtest.h>

#include "AtomicFile.h"
#include "IniFile.h"
#include "TestSupport.h"
#include "WinHandles.h"

using nbtest::TempDir;

namespace {

// ReadUtf16 returns the mark as the first character of its text, so every exact comparison with a
// saved file starts with this one-character string.
const TString kBom(1, wchar_t(0xFEFF));

struct Entry {
    TString section, key, value;
};

// Sections come out in the order the caller lists them and the keys of each in the order
// GetSectionEntries returns them, so an expected list must follow both. Names and values are
// paired by index; the check on the count catches a return value that disagrees with the list of
// keys.
std::vector<Entry> Entries(const CIniFile& ini, const std::vector<TString>& sections) {
    std::vector<Entry> all;
    for (const TString& section : sections) {
        std::vector<TString> keys, values;
        size_t count = ini.GetSectionEntries(section, keys, values);
        EXPECT_EQ(count, keys.size());
        for (size_t i = 0; i < keys.size(); ++i)
            all.push_back({section, keys[i], values[i]});
    }
    return all;
}

// Comparing two vectors of Entry needs this operator. It is found through the namespace of Entry,
// so the two have to stay together.
bool operator==(const Entry& a, const Entry& b) {
    return a.section == b.section && a.key == b.key && a.value == b.value;
}

// GoogleTest finds this by its name and the type's namespace and uses it to print an Entry when a
// comparison fails. The quotes make stray blanks around a key or value visible.
void PrintTo(const Entry& e, std::ostream* os) {
    *os << "[" << nbtest::Narrow(e.section) << "] '" << nbtest::Narrow(e.key) << "' = '"
        << nbtest::Narrow(e.value) << "'";
}

} // namespace

// Keys are looked up and listed in key order; the file is written back in its
// own order with every line that is not a key (comments, blank lines inside a
// section, lines the format does not know) where it stood.
TEST(IniFile, ReadsAndWritesBackWithEveryOtherLine) {
    TempDir dir;
    const TString path = dir / L"NB.ini";
    // The text mixes \r\n, a lone \n and a lone \r, and each of them must end a line. The last
    // line has no ending at all and must still be read as a key.
    ASSERT_TRUE(nbtest::WriteUtf16(path, L"; my settings\r\n"
                                         L"top=1\r\n"
                                         L"[ general ] trailing\r\n"
                                         L"key=value\r\n"
                                         L"  spaced  =  value  \r\n"
                                         L"  # note, indented \r\n"
                                         L"a = b = c\r\n"
                                         L"=x\r\n"
                                         L"empty =\r\n"
                                         L" \t \r\n"
                                         L"no equals sign\r\n"
                                         L"[broken\r\n"
                                         L"alpha = 1\n"
                                         L"Zeta = 2\r"
                                         L";semi = colon\r\n"
                                         L"dup = first\r\n"
                                         L"dup = last\r\n"
                                         L"\r\n"
                                         L"\r\n"
                                         L"[hotkey]\r\n"
                                         L"ShowMenu = x\r\n"
                                         L"[general]\r\n"
                                         L"second = copy\r\n"
                                         L"[tail]\r\n"
                                         L"last = no line break"));
    CIniFile ini(path, false);
    EXPECT_FALSE(ini.IsModified());
    // Key order goes by character code: ';' (0x3B) comes before 'Z' (0x5A), which comes before 'a'
    // (0x61). A line is split at its first equals sign, so "a = b = c" gives the key "a" with the
    // value "b = c". ";semi = colon" counts as a key because it has an equals sign and a name
    // before it, while "=x" has no name and is not listed. Of the two "dup" lines the last one
    // gives the value.
    const std::vector<Entry> expected = {
        {L"", L"top", L"1"},
        {L"general", L";semi", L"colon"},
        {L"general", L"Zeta", L"2"},
        {L"general", L"a", L"b = c"},
        {L"general", L"alpha", L"1"},
        {L"general", L"dup", L"last"},
        {L"general", L"empty", L""},
        {L"general", L"key", L"value"},
        {L"general", L"spaced", L"value"},
        {L"hotkey", L"ShowMenu", L"x"},
        {L"tail", L"last", L"no line break"},
    };
    EXPECT_EQ(Entries(ini, {L"", L"general", L"hotkey", L"tail"}), expected);

    // The variable starts with old text to show that a failed Get empties it. A caller cannot keep
    // a default in it across a failed lookup.
    TString value = L"stale";
    EXPECT_FALSE(ini.Get(L"general", L"second", value)) << "only the first [general] is seen";
    EXPECT_EQ(value, L"");
    EXPECT_FALSE(ini.Get(L"General", L"key", value)) << "section names are case-sensitive";
    EXPECT_FALSE(ini.Get(L"general", L"KEY", value)) << "keys are case-sensitive";
    // "[broken" has no closing bracket, so it opens no section, and "alpha" below it still belongs
    // to [general].
    EXPECT_FALSE(ini.Get(L"broken", L"alpha", value));
    EXPECT_TRUE(ini.Get(L"general", L"empty", value));
    EXPECT_EQ(value, L"");

    // Saving evens out the layout: one blank around the equals sign, \r\n after every line, "[
    // general ] trailing" cut down to "[general]", and one blank line closing each section however
    // many stood there. The line of blanks and a tab inside [general] becomes an empty line. "dup"
    // is written once, with its last value. The second [general] is written back although lookups
    // do not reach it.
    ASSERT_TRUE(ini.Save(dir / L"copy.ini"));
    EXPECT_EQ(nbtest::ReadUtf16(dir / L"copy.ini"), kBom + L"; my settings\r\n"
                                                           L"top = 1\r\n"
                                                           L"\r\n"
                                                           L"[general]\r\n"
                                                           L"key = value\r\n"
                                                           L"spaced = value\r\n"
                                                           L"  # note, indented \r\n"
                                                           L"a = b = c\r\n"
                                                           L"=x\r\n"
                                                           L"empty = \r\n"
                                                           L"\r\n"
                                                           L"no equals sign\r\n"
                                                           L"[broken\r\n"
                                                           L"alpha = 1\r\n"
                                                           L"Zeta = 2\r\n"
                                                           L";semi = colon\r\n"
                                                           L"dup = last\r\n"
                                                           L"\r\n"
                                                           L"[hotkey]\r\n"
                                                           L"ShowMenu = x\r\n"
                                                           L"\r\n"
                                                           L"[general]\r\n"
                                                           L"second = copy\r\n"
                                                           L"\r\n"
                                                           L"[tail]\r\n"
                                                           L"last = no line break\r\n"
                                                           L"\r\n");
    // A successful save under another name moves the object to that file; later saves without a
    // path go there.
    EXPECT_EQ(ini.Path(), dir / L"copy.ini");
}

TEST(IniFile, SetAddAndClear) {
    TempDir dir;
    const TString path = dir / L"NB.ini";
    ASSERT_TRUE(nbtest::WriteUtf16(path, L"[general]\r\nlanguage = de.lng\r\n"));
    struct Step {
        const char* name;
        const wchar_t *key, *value;
        bool add, result, modified;
    };
    // Each row sets one key in a freshly read file. An unchanged value with add set leaves the
    // file unmodified, but the same value without add marks it as changed. A new key with an empty
    // value is held in memory and can be looked up, yet does not by itself cause a save.
    const Step steps[] = {
        {"same value with add: no change", L"language", L"de.lng", true, true, false},
        {"new key with empty value: no change", L"fresh", L"", true, true, false},
        {"missing key without add", L"missing", L"x", false, false, false},
        {"same value without add still counts", L"language", L"de.lng", false, true, true},
        {"new value with add", L"language", L"fr.lng", true, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The object lives for one round only, so its destructor has written any change before the
        // next round reads the file. The order of the rows matters: the fourth writes de.lng
        // again, and only the last one leaves another value behind.
        CIniFile ini(path, false);
        EXPECT_EQ(ini.Set(L"general", s.key, s.value, s.add), s.result);
        EXPECT_EQ(ini.IsModified(), s.modified);
        TString value;
        // The key is found if it was there before or has just been added; only the row for the
        // missing key without add expects nothing.
        EXPECT_EQ(ini.Get(L"general", s.key, value), s.result || s.add);
        if (s.result) {
            EXPECT_EQ(value, s.value);
        }
        // SaveIfModified returns false when there is nothing to save as well, so its result alone
        // does not tell a failure from an unchanged file.
        if (!s.modified) {
            EXPECT_FALSE(ini.SaveIfModified());
        }
    }
    // The last step's change was saved by the destructor.
    CIniFile ini(path, false);
    TString value;
    EXPECT_TRUE(ini.Get(L"general", L"language", value));
    EXPECT_EQ(value, L"fr.lng");

    EXPECT_FALSE(ini.Set(L"nosuch", L"k", L"v", true)) << "Set never creates a section";
    // Adding a section that exists is refused and, like the failed Set before it, leaves the
    // modified flag alone.
    EXPECT_FALSE(ini.AddSection(L"general"));
    EXPECT_FALSE(ini.IsModified());
    EXPECT_TRUE(ini.AddSection(L"hotkey"));
    EXPECT_TRUE(ini.IsModified());
    EXPECT_TRUE(ini.Set(L"hotkey", L"ShowMenu", L"Alt+LWin", true));
    // Clearing takes the keys away, and the lookup of "language" below then fails. A section that
    // does not exist gives false.
    EXPECT_TRUE(ini.ClearSection(L"general"));
    EXPECT_FALSE(ini.ClearSection(L"nosuch"));
    EXPECT_FALSE(ini.Get(L"general", L"language", value));

    // Reload discards unsaved changes and keeps the modified flag.
    EXPECT_TRUE(ini.Reload());
    EXPECT_TRUE(ini.IsModified());
    EXPECT_TRUE(ini.Get(L"general", L"language", value));
    // [hotkey] was only in memory, so reading the file again drops it. The flag is still set,
    // which is why the SaveIfModified that follows goes ahead.
    EXPECT_FALSE(ini.Get(L"hotkey", L"ShowMenu", value));
    ASSERT_TRUE(ini.SaveIfModified());
    EXPECT_FALSE(ini.IsModified());
}

TEST(IniFile, MissingAndForeignFiles) {
    TempDir dir;
    {
        // With false as the second argument a missing file is not created, neither here nor by the
        // destructor. The block ends the object's life before the file is looked for.
        CIniFile ini(dir / L"absent.ini", false);
        TString value;
        EXPECT_FALSE(ini.Get(L"", L"x", value));
        EXPECT_FALSE(ini.Set(L"", L"x", L"1", true)) << "not even the nameless section";
    }
    EXPECT_EQ(GetFileAttributesW((dir / L"absent.ini").c_str()), INVALID_FILE_ATTRIBUTES);

    {
        // With true the missing file is created at once, holding nothing but the byte order mark.
        CIniFile ini(dir / L"created.ini", true);
        EXPECT_EQ(nbtest::ReadUtf16(dir / L"created.ini"), kBom);
        EXPECT_TRUE(ini.AddSection(L"general"));
        // A new key with an empty value does not mark the file as changed, but the added section
        // did. The destructor therefore saves, and the key goes out as "language = ".
        EXPECT_TRUE(ini.Set(L"general", L"language", L"", true));
    }
    // The nameless section comes first, here empty, as it does in every file
    // read back, so that the next save writes the same bytes.
    EXPECT_EQ(nbtest::ReadUtf16(dir / L"created.ini"),
              kBom + L"\r\n[general]\r\nlanguage = \r\n\r\n");

    // Without the byte order mark nothing is read; the nameless section exists.
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"nobom.ini", L"[general]\r\nkey = v\r\n", false));
    // Unlike a missing file, one that exists but has no mark leaves the nameless section in place,
    // so a key can be set in it below.
    CIniFile nobom(dir / L"nobom.ini", false);
    TString value;
    EXPECT_FALSE(nobom.Get(L"general", L"key", value));
    EXPECT_FALSE(nobom.Reload());
    EXPECT_TRUE(nobom.Set(L"", L"top", L"1", true));
    // A Save with an explicit path writes even over the file that was not understood. The old
    // [general] is gone afterwards and only the key set in memory is there.
    nobom.Save(dir / L"nobom.ini");
    EXPECT_EQ(nbtest::ReadUtf16(dir / L"nobom.ini"), kBom + L"top = 1\r\n\r\n");
}

// Saved, read back and saved again, the file keeps its bytes: what the fuzz
// run found (a later section named "[]", values holding line breaks, a first
// file written from no file) and U+FFFF, which once ended reading.
TEST(IniFile, WhatIsSavedReadsBackAndSavesTheSame) {
    TempDir dir;
    // An empty file text means that no input file is written for the case, and an empty change
    // function means that the file is saved just as it was read.
    struct Case {
        const char* name;
        TString file;
        std::function<void(CIniFile&)> change;
    };
    // The order counts in one place: first.ini keeps the result of the last case, and a check
    // after the loop reads the key "k]" from it. A new case belongs before that one.
    const Case cases[] = {
        {"a nameless section after others", L"[a]\r\nk = 1\r\n[]\r\nx = 2\r\n", nullptr},
        {"two nameless sections", L"top = 1\r\n[]\r\n[ ]\r\nx = 2\r\n", nullptr},
        {"U+FFFF inside", TString(L"[a]\r\nk = 1") + wchar_t(0xFFFF) + L"2\r\n[b]\r\nx = y\r\n",
         nullptr},
        {"no file before", L"",
         [](CIniFile& ini) {
             // With no file read there is no section at all, and Set does not create one, so
             // AddSection has to come first.
             ini.AddSection(L"general");
             ini.Set(L"general", L"language", L"de.lng", true);
         }},
        {"comments and blank lines, a section cleared and set",
         L"; top\r\n\r\n[a]\r\n# c\r\n\r\nk = 1\r\n\r\n\r\n; end\r\n \r\n\r\n[b]\r\n  "
         L"\r\nx=1\r\n\r\n",
         [](CIniFile& ini) {
             // [a] is emptied and filled again while [b] is emptied and left so. Both have blank
             // lines around them, which must not grow or shrink from one save to the next.
             ini.ClearSection(L"a");
             ini.Set(L"a", L"new", L"2", true);
             ini.ClearSection(L"b");
         }},
        {"a value with line breaks", L"[general]\r\n[hotkey]\r\nShowMenu = Alt + LWin\r\n",
         [](CIniFile& ini) {
             // Written as it stands, this value would spread over several lines, and reading them
             // back would give a second [hotkey] section with a ShowMenu key of its own.
             ini.Set(L"general", L"history", L" run\r\n[hotkey]\r\nShowMenu = evil\n", true);
         }},
        {"unwritable names and keys are refused", L"[general]\r\n",
         [](CIniFile& ini) {
             // A section name is refused if it would read back differently: a closing bracket ends
             // the name early, blanks at either end are trimmed, and a line break splits the line.
             for (const wchar_t* name : {L"a]b", L" pad", L"pad ", L"x\ny", L"\r"})
                 EXPECT_FALSE(ini.AddSection(name)) << nbtest::Narrow(name);
             // The same goes for keys: an empty one reads back as a line that is no key, "a=b"
             // would be split into "a" and "b", and "[k" starts like a section line. Outer blanks
             // and line breaks would be lost or would split the line.
             for (const wchar_t* key : {L"", L"a=b", L"[k", L" k", L"k\t", L"k\r\nx"})
                 EXPECT_FALSE(ini.Set(L"general", key, L"v", true)) << nbtest::Narrow(key);
             EXPECT_FALSE(ini.AddSection(L"")) << "the nameless section is there";
             // A closing bracket is allowed in a key, since the line does not start like a section
             // line.
             EXPECT_TRUE(ini.Set(L"", L"k]", L"v", true));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TString path = dir / L"in.ini", first = dir / L"first.ini",
                      second = dir / L"second.ini";
        // All cases share one folder, so the input of the case before has to go. Otherwise the
        // case that wants no file would read its predecessor's.
        DeleteFileW(path.c_str());
        if (!c.file.empty()) {
            ASSERT_TRUE(nbtest::WriteUtf16(path, c.file));
        }
        {
            CIniFile ini(path, false);
            if (c.change)
                c.change(ini);
            ASSERT_TRUE(ini.Save(first));
        }
        {
            CIniFile again(first, false);
            ASSERT_TRUE(again.Save(second));
        }
        // The second save is compared with the first and not with the input, because the first
        // save may tidy the spacing and line ends of what was read.
        EXPECT_EQ(nbtest::ReadUtf16(second), nbtest::ReadUtf16(first));
    }

    // What the cases above read back as.
    CIniFile nameless(dir / L"first.ini", false);
    TString value;
    EXPECT_TRUE(nameless.Get(L"", L"k]", value));
    {
        // If the later nameless section were written without its "[]" line, x would come directly
        // after the keys of [a] and be read as one of them.
        ASSERT_TRUE(nbtest::WriteUtf16(dir / L"in.ini", L"[a]\r\nk = 1\r\n[]\r\nx = 2\r\n"));
        CIniFile ini(dir / L"in.ini", false);
        ASSERT_TRUE(ini.Save(dir / L"first.ini"));
        CIniFile again(dir / L"first.ini", false);
        EXPECT_FALSE(again.Get(L"a", L"x", value)) << "x stays out of [a]";
    }
    {
        // 0xFFFF is also the value of WEOF on Windows, so a reader that compares characters with
        // it would stop in the middle of the value. Then k would be "1" and [b] would be missing.
        ASSERT_TRUE(nbtest::WriteUtf16(dir / L"in.ini", TString(L"[a]\r\nk = 1") + wchar_t(0xFFFF) +
                                                            L"2\r\n[b]\r\nx = y"));
        CIniFile ini(dir / L"in.ini", false);
        EXPECT_TRUE(ini.Get(L"a", L"k", value));
        EXPECT_EQ(value, TString(L"1") + wchar_t(0xFFFF) + L"2");
        EXPECT_TRUE(ini.Get(L"b", L"x", value)) << "reading goes on past U+FFFF";
        EXPECT_EQ(value, L"y");
    }
    {
        ASSERT_TRUE(nbtest::WriteUtf16(dir / L"in.ini",
                                       L"[general]\r\n[hotkey]\r\nShowMenu = Alt + LWin\r\n"));
        CIniFile ini(dir / L"in.ini", false);
        // Each \r and each \n becomes a blank and the ends are trimmed. So "\r\n" leaves two
        // blanks in the value read back, and the leading blank and the final "\n" vanish.
        ini.Set(L"general", L"history", L" run\r\n[hotkey]\r\nShowMenu = evil\n", true);
        ASSERT_TRUE(ini.Save(dir / L"first.ini"));
        CIniFile again(dir / L"first.ini", false);
        EXPECT_TRUE(again.Get(L"general", L"history", value));
        EXPECT_EQ(value, L"run  [hotkey]  ShowMenu = evil") << "one line, nothing injected";
        EXPECT_TRUE(again.Get(L"hotkey", L"ShowMenu", value));
        EXPECT_EQ(value, L"Alt + LWin");
    }
}

TEST(IniFile, AnExistingFileThatCannotBeReadIsNeverReplaced) {
    TempDir dir;
    const TString path = dir / L"locked.ini";
    ASSERT_TRUE(nbtest::WriteUtf16(path, L"[general]\r\nkeep = me\r\n"));
    const auto before = nbtest::ReadBytes(path);
    {
        // Another program holds the file open for writing and lets others write
        // but not read: it cannot be read, yet it could be truncated.
        UniqueHandle lock(CreateFileW(path.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(lock);
        // True asks for a missing file to be created, and this one must not be taken for missing
        // just because it cannot be opened. The object is declared after the lock and so is
        // destroyed before it: the destructor, too, runs while the file is unreadable.
        CIniFile ini(path, true);
        EXPECT_FALSE(ini.IsModified());
    }
    EXPECT_EQ(nbtest::ReadBytes(path), before);
}

TEST(IniFile, FailedSaveKeepsTheOldFileAndThePendingChange) {
    TempDir dir;
    const TString path = dir / L"NB.ini";
    ASSERT_TRUE(nbtest::WriteUtf16(path, L"[general]\r\nlanguage = de.lng\r\n"));
    const auto before = nbtest::ReadBytes(path);
    CIniFile ini(path, false);
    // The new text comes to 120 bytes with its mark and the old file has 62, so each fault in the
    // loop strikes before the whole text is written.
    ASSERT_TRUE(ini.Set(L"general", L"language", L"a much longer value than before", true));

    // The faults strike before the first byte, inside the two-byte mark and twice further on. The
    // flag has to survive each round: if it were dropped, the next SaveIfModified would return
    // false merely because nothing was pending, and the round would prove nothing.
    for (long long fault : {0LL, 1LL, 10LL, 40LL}) {
        SetWriteFaultForTesting(fault);
        EXPECT_FALSE(ini.SaveIfModified()) << "fault after " << fault << " bytes";
        EXPECT_TRUE(ini.IsModified());
        EXPECT_EQ(nbtest::ReadBytes(path), before);
    }
    // The fault stays set until it is changed, so it is switched off here; the successful save
    // further down depends on that.
    SetWriteFaultForTesting(-1);

    EXPECT_FALSE(ini.Save(dir / L"no such folder\\NB.ini"));
    EXPECT_TRUE(ini.IsModified());
    EXPECT_EQ(ini.Path(), path) << "a failed save keeps the path";

    // Nothing is written when nothing changed.
    ASSERT_TRUE(ini.SaveIfModified());
    EXPECT_FALSE(ini.IsModified());
    // The file is deleted so that any write would show: a save with nothing pending must not bring
    // it back.
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    EXPECT_FALSE(ini.SaveIfModified());
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(IniFile, AFileThatExistsButCouldNotBeReadIsNeverSavedOver) {
    struct Case {
        const char* name;
        std::string bytes; // the file's contents; "<folder>" makes a folder
        bool lock;         // held open by another program, sharing nothing
        bool readFailed;
    };
    const std::string utf16NoMark("[\0g\0]\0\r\0\n\0k\0=\0v\0", 18);
    // The byte 0xE9 announces two more bytes in UTF-8, and 0xC3 one more. Followed by "." or by
    // the end of the file they are invalid, so the text is not accepted as UTF-8. Plain ASCII is
    // valid UTF-8 and is read without any mark. The locked file starts with a proper UTF-16 mark,
    // so only the lock stands in the way.
    const Case cases[] = {
        {"Windows-1252 text", "[general]\r\nlanguage = caf\xE9.lng\r\n", false, true},
        {"UTF-8 with its mark, cut in a character", "\xEF\xBB\xBF[general]\r\nk = \xC3", false,
         true},
        {"UTF-8 text, as Notepad saves it", "[general]\r\nlanguage = de.lng\r\n", false, false},
        {"UTF-16 without the mark", utf16NoMark, false, true},
        {"locked", std::string("\xFF\xFE[\0g\0]\0", 8), true, true},
        {"a folder", "<folder>", false, true},
        {"empty: nothing to lose", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const TString path = dir / L"NB.ini";
        if (c.bytes == "<folder>")
            ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
        else
            ASSERT_TRUE(nbtest::WriteBytes(path, c.bytes));
        // Declared outside the block below so that the lock is still held when the destructor of
        // the settings object runs.
        UniqueHandle lock;
        if (c.lock) {
            // A share mode of 0 makes every other attempt to open the file for reading or writing
            // fail while this handle is open.
            lock.reset(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_TRUE(lock);
        }
        {
            CIniFile ini(path, true);
            EXPECT_EQ(ini.ReadFailed(), c.readFailed);
            // The result is not checked, because in the UTF-8 case [general] has been read from
            // the file and adding it again gives false.
            ini.AddSection(L"general");
            // A failed read does not stop changes in memory. Only writing is held back, so the
            // result of the save below depends on nothing but ReadFailed.
            ASSERT_TRUE(ini.Set(L"general", L"language", L"fr.lng", true));
            EXPECT_EQ(ini.SaveIfModified(), !c.readFailed);
        }
        // The lock has to go before the file can be read for the comparison.
        lock.reset();
        if (c.bytes == "<folder>") {
            EXPECT_NE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
        } else if (c.readFailed) {
            EXPECT_EQ(nbtest::ReadBytes(path),
                      std::vector<unsigned char>(c.bytes.begin(), c.bytes.end()))
                << "neither the save nor the destructor wrote";
        } else {
            // A file read as UTF-8 is converted by the save: it now starts with FF FE, the mark
            // U+FEFF in little-endian order. The size is asserted first because the two bytes are
            // read by index.
            const std::vector<unsigned char> written = nbtest::ReadBytes(path);
            ASSERT_GE(written.size(), 2u);
            EXPECT_TRUE(written[0] == 0xFF && written[1] == 0xFE) << "written as UTF-16 LE";
            CIniFile saved(path, false);
            TString value;
            EXPECT_TRUE(saved.Get(L"general", L"language", value));
            EXPECT_EQ(value, L"fr.lng");
        }
    }

    // A missing file is no read failure; a later successful read clears one.
    TempDir dir;
    const TString path = dir / L"NB.ini";
    // The temporary object is gone at the end of this statement, so it no longer takes part when
    // the file is overwritten on the next line.
    EXPECT_FALSE(CIniFile(path, true).ReadFailed());
    ASSERT_TRUE(nbtest::WriteBytes(path, std::string("no mark, no UTF-8 \xE9")));
    CIniFile ini(path, false);
    EXPECT_TRUE(ini.ReadFailed());
    ASSERT_TRUE(nbtest::WriteUtf16(path, L"[general]\r\nlanguage = de.lng\r\n"));
    // A good read lifts the block on saving, and the SaveIfModified at the end succeeds on the
    // same object that could not have written before.
    EXPECT_TRUE(ini.Reload());
    EXPECT_FALSE(ini.ReadFailed());
    ASSERT_TRUE(ini.Set(L"general", L"language", L"fr.lng", true));
    EXPECT_TRUE(ini.SaveIfModified());
}

// A file edited by hand while it is held: the save reads it again and applies
// only what was changed here since, so the hand edit and the change both land.
TEST(IniFile, HandEditsMadeSinceTheFileWasReadAreKept) {
    // The common starting point of every case. What the user changed and what the program changed
    // are both measured against this text.
    const TString read = L"[general]\r\nlanguage = de.lng\r\nmidclick = 0\r\n"
                         L"[history]\r\n01 = old\r\n";
    struct Expect {
        const wchar_t *section, *key, *value; // value nullptr: absent
    };
    struct Case {
        const char* name;
        std::function<void(CIniFile&)> change;
        TString handEdit; // the whole file as the user saved it
        std::vector<Expect> expected;
    };
    // The hand edit: after [general], a changed key and a new one; a key added
    // to [history]; a new section.
    // Comments written by hand stay, also in a section cleared here.
    const TString noteInGeneral = L"; a note by hand", noteInHistory = L"# runs";
    // Kept apart from the "[general]" line so that one case can put a key of its own directly
    // below it. ";remark = kept" has an equals sign and is a key named ";remark", while the note
    // has none and is a plain comment line.
    const TString editedAfterGeneral = L"language = fr.lng\r\n;remark = kept\r\n" + noteInGeneral +
                                       L"\r\nmidclick = 0\r\n"
                                       L"[history]\r\n" +
                                       noteInHistory +
                                       L"\r\n01 = old\r\n02 = by hand\r\n"
                                       L"[mine]\r\nnote = by hand\r\n";
    const TString edited = L"[general]\r\n" + editedAfterGeneral;
    // A key that was in the file when it was read and is set here wins over the hand edit. A key
    // that was not there yields to one of the same name added by hand: runposx stays 1 and not
    // 300, while runposy, which only the program added, goes in as 400.
    const Case cases[] = {
        {"a key set here, others edited by hand",
         [](CIniFile& ini) { ini.Set(L"general", L"midclick", L"1", true); },
         edited,
         {{L"general", L"midclick", L"1"},
          {L"general", L"language", L"fr.lng"},
          {L"general", L";remark", L"kept"},
          {L"history", L"02", L"by hand"},
          {L"mine", L"note", L"by hand"}}},
        {"the same key set here and by hand: the one set here",
         [](CIniFile& ini) { ini.Set(L"general", L"language", L"it.lng", true); },
         edited,
         {{L"general", L"language", L"it.lng"}, {L"mine", L"note", L"by hand"}}},
        {"a key added here and by hand: the hand's; one added here only: added",
         [](CIniFile& ini) {
             ini.Set(L"general", L"runposx", L"300", true);
             ini.Set(L"general", L"runposy", L"400", true);
         },
         L"[general]\r\nrunposx = 1\r\n" + editedAfterGeneral,
         {{L"general", L"runposx", L"1"},
          {L"general", L"runposy", L"400"},
          {L"mine", L"note", L"by hand"}}},
        {"a section cleared here loses what the hand added to it",
         [](CIniFile& ini) {
             // The clearing is applied to the file as it is read again, so "02", which this object
             // had never seen, goes as well. The "01" set afterwards is put in after the clearing
             // and stays.
             ini.ClearSection(L"history");
             ini.Set(L"history", L"01", L"new", true);
         },
         edited,
         {{L"history", L"01", L"new"},
          {L"history", L"02", nullptr},
          {L"general", L"language", L"fr.lng"}}},
        {"a section removed by hand comes back with the key set here only",
         [](CIniFile& ini) { ini.Set(L"general", L"midclick", L"1", true); },
         L"[mine]\r\nnote = by hand\r\n",
         {{L"general", L"midclick", L"1"},
          {L"general", L"language", nullptr},
          {L"history", L"01", nullptr},
          {L"mine", L"note", L"by hand"}}},
        {"a section added here",
         [](CIniFile& ini) {
             ini.AddSection(L"hotkey");
             ini.Set(L"hotkey", L"ShowMenu", L"Alt + LWin", true);
         },
         edited,
         {{L"hotkey", L"ShowMenu", L"Alt + LWin"}, {L"mine", L"note", L"by hand"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const TString path = dir / L"NB.ini";
        ASSERT_TRUE(nbtest::WriteUtf16(path, read));
        // The order is the point of the test: the file is read and changed in memory first, and
        // only then does the hand edit replace it on disk. The save meets a file that differs from
        // what was read.
        CIniFile ini(path, false);
        c.change(ini);
        ASSERT_TRUE(nbtest::WriteUtf16(path, c.handEdit));
        ASSERT_TRUE(ini.SaveIfModified());
        const TString saved = nbtest::ReadUtf16(path);
        // A note is only looked for if the case's hand edit holds it; the one that removes
        // [general] and [history] has none. The line breaks around the search text make sure that
        // the note stands on a line of its own.
        for (const TString& note : {noteInGeneral, noteInHistory}) {
            if (c.handEdit.find(note) != TString::npos) {
                EXPECT_NE(saved.find(L"\n" + note + L"\r\n"), TString::npos)
                    << nbtest::Narrow(note);
            }
        }
        // Two passes over the same expectations: first the object that saved, which must have
        // taken over the hand edits, then, for the null pointer, a fresh reading of the file.
        for (const CIniFile* seen :
             {static_cast<const CIniFile*>(&ini), static_cast<const CIniFile*>(nullptr)}) {
            CIniFile onDisk(path, false);
            const CIniFile& check = seen ? *seen : onDisk;
            for (const Expect& e : c.expected) {
                TString value;
                const bool present = check.Get(e.section, e.key, value);
                EXPECT_EQ(present, e.value != nullptr)
                    << (seen ? "in memory: " : "on disk: ") << nbtest::Narrow(e.key);
                if (present && e.value) {
                    EXPECT_EQ(value, e.value) << nbtest::Narrow(e.key);
                }
            }
        }
    }

    // Once saved, the change is in the file: a later hand edit of that key
    // stands, and only the next change is applied over it.
    TempDir dir;
    const TString path = dir / L"NB.ini";
    ASSERT_TRUE(nbtest::WriteUtf16(path, read));
    CIniFile ini(path, false);
    ini.Set(L"general", L"midclick", L"1", true);
    ASSERT_TRUE(ini.SaveIfModified());
    // The hand sets midclick back to 0 after the program's 1 was saved. If the object still
    // carried that change, the next save would bring the 1 back.
    ASSERT_TRUE(nbtest::WriteUtf16(path, L"[general]\r\nmidclick = 0\r\nlanguage = de.lng\r\n"));
    ini.Set(L"general", L"language", L"fr.lng", true);
    ASSERT_TRUE(ini.SaveIfModified());
    EXPECT_EQ(nbtest::ReadUtf16(path),
              kBom + L"\r\n[general]\r\nmidclick = 0\r\nlanguage = fr.lng\r\n\r\n");
}

// The file as the save finds it: gone (written whole again), or there but
// unreadable (never written, the change kept until it can be read again).
TEST(IniFile, ASaveFindsTheFileGoneOrUnreadable) {
    TempDir dir;
    const TString path = dir / L"NB.ini";
    ASSERT_TRUE(nbtest::WriteUtf16(path, L"[general]\r\nlanguage = de.lng\r\n"));
    CIniFile ini(path, false);
    ini.Set(L"general", L"midclick", L"1", true);

    // Saved meanwhile in an encoding the reader does not take.
    const std::string ansi = "[general]\r\nlanguage = caf\xE9.lng\r\n";
    // This time the first reading went well and only the one made during the save fails. That must
    // stop the write just the same and leave midclick pending.
    ASSERT_TRUE(nbtest::WriteBytes(path, ansi));
    EXPECT_FALSE(ini.SaveIfModified());
    EXPECT_TRUE(ini.IsModified());
    EXPECT_EQ(nbtest::ReadBytes(path), std::vector<unsigned char>(ansi.begin(), ansi.end()));

    // The retry starts from the new text on disk: language takes the hand's fr.lng, and midclick,
    // still pending, is added at the end of the section.
    ASSERT_TRUE(nbtest::WriteUtf16(path, L"[general]\r\nlanguage = fr.lng\r\n"));
    ASSERT_TRUE(ini.SaveIfModified()) << "readable again";
    EXPECT_EQ(nbtest::ReadUtf16(path),
              kBom + L"\r\n[general]\r\nlanguage = fr.lng\r\nmidclick = 1\r\n\r\n");

    ini.Set(L"general", L"midclick", L"0", true);
    // With the file gone there is nothing to merge with, so everything in memory is written. That
    // includes fr.lng, which came into memory with the save before and was never set here.
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    ASSERT_TRUE(ini.SaveIfModified());
    EXPECT_EQ(nbtest::ReadUtf16(path),
              kBom + L"\r\n[general]\r\nlanguage = fr.lng\r\nmidclick = 0\r\n\r\n");
}
