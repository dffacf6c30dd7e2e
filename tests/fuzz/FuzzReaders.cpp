/*
 * Supplies seeds and words for three text readers, and judges one input by a round trip through
 * its reader. CheckInput writes the input to a file in the work folder and passes the path to the
 * check for that reader. Each check loads the file, writes out what was understood, loads that
 * again and compares the two results. The input itself is not compared, since a reader may drop or
 * tidy what it finds. The files have fixed names, so two checks must not use one work folder at
 * the same time.
 */
#include "FuzzReaders.h"

#include <windows.h>

#include "IniFile.h"
#include "MenuData.h"
#include "TestSupport.h"
#include "TextStore.h"

namespace nbfuzz {

namespace {

// Put in front of text that is to become a UTF-16 file; the settings seeds below leave it out, and
// ReaderCorpus adds it.
const wchar_t kMark = 0xFEFF;

// The settings file as the launcher leaves it after its first start and a few
// runs of the run box, and one with the forms the reader also accepts.
const wchar_t* const kSettingsSeeds[] = {
    L"\r\n[general]\r\ncommand = .\\NBCmd.txt\r\nlanguage = de.lng\r\nmidclick = 0\r\n"
    L"runicon = .\\NBRun.ico\r\nrunposx = 300\r\nrunposy = 400\r\nshowhidden = 0\r\n"
    L"skin = Graphite\r\ntrayicon = .\\NBTray.ico\r\n\r\n[hotkey]\r\nRunDialog = Ctrl + LWin\r\n"
    L"ShowContextMenu = Alt + RWin\r\nShowContextMenu_alt = Ctrl + Alt + LWin\r\n"
    L"ShowMenu = Alt + LWin\r\nShowMenuAtMouse = Shift + LWin\r\n\r\n[history]\r\n"
    L"01 = notepad C:\\a b\\c.txt\r\n02 = %windir%\\system32\r\n03 = cmd /k echo a=b\r\n\r\n",
    L"top = 1\n[ general ] trailing\n  key  =  value  \nkey = again\n=skipped\n[general\n"
    L"#c = x\n;d = y\n[general]\ndup = 1\nZeta = z\nalpha = a\nempty =\r[editor]\r"
    L"last = no break",
};

// Single signs, whole lines and halves of a construct, so that a mutation can open something
// without closing it or close what was not opened.
const wchar_t* const kCommandTokens[] = {
    L">",
    L"<",
    L"{",
    L"}",
    L"=",
    L" = ",
    L";",
    L"|||",
    L"\\\\**",
    L"\\*.*",
    L"\\**",
    L"\\*+*",
    L"\\*",
    L"*.txt|*.ini",
    L"\"",
    L"%windir%",
    L"shell32.dll,3",
    L"> Sub =\r\n",
    L"<\r\n",
    L"\r\n",
};
const wchar_t* const kSettingsTokens[] = {
    L"[",        L"]",   L"[]",   L"[general]", L"[hotkey]", L"[history]",
    L"=",        L" = ", L"\r\n", L"language",  L"skin",     L"command",
    L"midclick", L"1",   L"true", L";",         L"#",
};
const wchar_t* const kLanguageTokens[] = {
    L"==>",       L" ==> ",     L";",     L";Language:", L";Version:", L":",  L"MENU_Exit",
    L"STR_Empty", L"BTN_Apply", L"E&xit", L"\r\n",       L"==",        L"=>",
};

// The array length is deduced as N, so a word added to a table is picked up with no count to keep
// in step.
template <size_t N> std::vector<TString> Words(const wchar_t* const (&words)[N]) {
    return std::vector<TString>(words, words + N);
}

Bytes ShippedFile(const TString& relative) {
    std::vector<unsigned char> bytes = nbtest::ReadBytes(nbtest::ProgramDir() + L"\\" + relative);
    return Bytes(bytes.begin(), bytes.end());
}

// The same text in UTF-8, as today's Notepad saves it, with or without the
// UTF-8 mark; `utf16` starts with the UTF-16 mark.
Bytes Utf8Form(const Bytes& utf16, bool mark) {
    // The first two bytes are taken to be the UTF-16 mark and dropped without a look. The size
    // test is needed because substr throws when its start lies past the end.
    const TString units = ToUnits(utf16.size() >= 2 ? utf16.substr(2) : Bytes());
    return (mark ? Bytes("\xEF\xBB\xBF") : Bytes()) + nbtest::Narrow(units);
}

Bytes FileBytes(const TString& path) {
    std::vector<unsigned char> bytes = nbtest::ReadBytes(path);
    return Bytes(bytes.begin(), bytes.end());
}

bool WriteInput(const TString& path, const Bytes& bytes) {
    return nbtest::WriteBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

Verdict Fail(const std::string& what) {
    return Verdict{false, what};
}

// When one file is a prefix of the other, the position reported is the length of the shorter one.
Verdict SameBytes(const Bytes& first, const Bytes& second) {
    if (first == second)
        return Verdict();
    size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at])
        ++at;
    // The excerpt starts about 40 bytes before the difference, on an even byte so that Describe
    // sees whole units: a difference at byte 101 gives 61, rounded down to 60. The start never
    // passes the end of either file, as both are at least `at` bytes long.
    size_t from = at > 40 ? (at - 40) & ~size_t(1) : 0;
    return Fail("the second save differs from the first at byte " + std::to_string(at) +
                "\n  first:  " + Describe(first.substr(from, 160)) +
                "\n  second: " + Describe(second.substr(from, 160)));
}

Verdict CheckCommands(const TString& input, const TString& dir) {
    const TString first = dir + L"\\first.txt", second = dir + L"\\second.txt";
    CMenuData menu(L"root", L"", L"");
    // The result of Load is left aside, as an input may hold nothing usable. What counts is that
    // whatever was loaded can be saved.
    menu.Load(input);
    if (!menu.Save(first, L'\t', 0, 1))
        return Fail("Save failed");
    // A new object, so that nothing from the first load can hide something lost in the file.
    CMenuData again(L"root", L"", L"");
    again.Load(first);
    if (!again.Save(second, L'\t', 0, 1))
        return Fail("the second Save failed");
    return SameBytes(FileBytes(first), FileBytes(second));
}

// A piece of the input: what a user or a file could hand to the settings.
TString Piece(const TString& units, Random& random) {
    // With no units to cut from, or one time in six, the piece is either empty or one unit of any
    // value from 0 to 0xFFFF, which takes in zero and lone surrogates.
    if (units.empty() || random.OneIn(6))
        return random.OneIn(2) ? TString()
                               : TString(1, static_cast<wchar_t>(random.Below(0x10000)));
    size_t at = random.Below(units.size());
    // The length is 0 to 23 units, and substr shortens it at the end of the text: from place 95 of
    // 100 at most 5 units come back.
    return units.substr(at, random.Below(24));
}

// Turns the content into a seed for ChangeSettings. The multiplication wraps modulo 2^64, which is
// well defined for unsigned numbers, and the cast keeps bytes from 0x80 up from being widened as
// negative values.
uint64_t Hash(const Bytes& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (char c : bytes)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// Changes as the programs make them, with names, keys and values taken from
// the input itself (so they hold whatever the input holds).
void ChangeSettings(CIniFile& ini, const Bytes& bytes, Random& random) {
    const TString units = ToUnits(bytes);
    static const wchar_t* const known[] = {L"", L"general", L"hotkey", L"history"};
    // Makes zero to four changes. Of the four cases one adds a section, one clears one, and the
    // other two share the default branch and set a key.
    for (size_t i = random.Below(5); i > 0; --i) {
        TString section = random.OneIn(2) ? TString(known[random.Below(4)]) : Piece(units, random);
        switch (random.Below(4)) {
        case 0:
            ini.AddSection(section);
            break;
        case 1:
            ini.ClearSection(section);
            break;
        default:
            // Added first so that the section is there when Set is called, also when its name is a
            // piece nobody has used before.
            ini.AddSection(section);
            ini.Set(section, Piece(units, random), Piece(units, random), !random.OneIn(4));
            break;
        }
    }
}

Verdict CheckSettings(const TString& input, const Bytes& bytes, const TString& dir) {
    const TString first = dir + L"\\first.ini", second = dir + L"\\second.ini";
    {
        CIniFile ini(input, false);
        // Seeded from the content and not from the run, so a kept input meets the same changes
        // when it is checked alone. A shortened candidate from Minimise has another hash and gets
        // changes of its own.
        Random random(Hash(bytes));
        ChangeSettings(ini, bytes, random);
        if (!ini.Save(first))
            return Fail("Save failed");
    }
    {
        // The first object is gone by now, so this one knows only what the saved file tells it.
        CIniFile again(first, false);
        if (!again.Save(second))
            return Fail("the second Save failed");
    }
    return SameBytes(FileBytes(first), FileBytes(second));
}

struct LanguageState {
    std::vector<TString> texts;
    TString language, version;
};

// The texts come from what is loaded at the moment, the two properties from the file at `path`; so
// `path` must be the file given to LoadLanguage last.
LanguageState CurrentLanguage(const TString& path) {
    LanguageState state;
    for (size_t i = 0; i < kTextIdCount; ++i)
        state.texts.push_back(GetText(kFirstTextId + static_cast<int>(i)));
    state.language = GetLanguageFileProperty(path, L"Language");
    state.version = GetLanguageFileProperty(path, L"Version");
    return state;
}

Verdict CheckLanguage(const TString& input, const TString& dir) {
    // A refusal is no failure here: the texts in force afterwards, whatever they are, become the
    // state that must survive being written and read.
    LoadLanguage(input);
    const LanguageState loaded = CurrentLanguage(input);

    TString file(1, kMark);
    file += L";Language: " + loaded.language + L"\r\n;Version: " + loaded.version + L"\r\n";
    // Index i stands for the same text here as in CurrentLanguage, where it is added to
    // kFirstTextId; kTexts must keep the order of the ids.
    for (size_t i = 0; i < kTextIdCount; ++i)
        file += TString(kTexts[i].name) + L" ==> " + loaded.texts[i] + L"\r\n";
    const TString written = dir + L"\\written.lng";
    if (!nbtest::WriteUtf16(written, file, false))
        return Fail("cannot write the language file");
    // Unlike the mutated input, this file is well formed by construction, so here a refusal does
    // count.
    if (!LoadLanguage(written))
        return Fail("the written language file was refused");
    // Must be taken before the next call, which replaces the loaded texts.
    const LanguageState again = CurrentLanguage(written);
    // Loaded texts belong to the whole process, so the check goes back to English and uses one
    // known text to see that this worked.
    LoadLanguage(L"");
    if (GetText(MENU_Exit) != L"E&xit")
        return Fail("the English texts did not come back");
    if (again.language != loaded.language || again.version != loaded.version)
        return Fail("header properties changed: " + Describe(ToBytes(loaded.language)) + " -> " +
                    Describe(ToBytes(again.language)));
    for (size_t i = 0; i < kTextIdCount; ++i) {
        if (again.texts[i] != loaded.texts[i])
            return Fail(nbtest::Narrow(kTexts[i].name) +
                        " changed: " + Describe(ToBytes(loaded.texts[i])) + " -> " +
                        Describe(ToBytes(again.texts[i])));
    }
    return Verdict();
}

} // namespace

// The names also become parts of file names and of test names, so they should stay plain letters.
const char* ReaderName(Reader reader) {
    switch (reader) {
    case Reader::Commands:
        return "commands";
    case Reader::Settings:
        return "settings";
    default:
        return "language";
    }
}

bool ParseReader(const std::string& name, Reader& reader) {
    // Compares with ReaderName itself, so both directions share one list of names. An unknown name
    // leaves `reader` as it was.
    for (Reader r : {Reader::Commands, Reader::Settings, Reader::Language}) {
        if (name == ReaderName(r)) {
            reader = r;
            return true;
        }
    }
    return false;
}

Corpus ReaderCorpus(Reader reader) {
    Corpus corpus;
    // Each seed also in UTF-8, with and without its mark.
    auto add = [&corpus](const Bytes& bytes) {
        // An empty file adds nothing, so a corpus without seeds tells the caller that no file
        // could be used.
        if (bytes.empty())
            return;
        corpus.seeds.push_back(bytes);
        corpus.seeds.push_back(Utf8Form(bytes, true));
        corpus.seeds.push_back(Utf8Form(bytes, false));
    };
    switch (reader) {
    case Reader::Commands:
        add(ShippedFile(L"nbcmd.example"));
        corpus.tokens = Words(kCommandTokens);
        break;
    case Reader::Settings:
        // Two texts in three forms make six seeds. The mark must be in front, because Utf8Form
        // cuts off the first two bytes.
        for (const wchar_t* seed : kSettingsSeeds)
            add(ToBytes(TString(1, kMark) + seed));
        corpus.tokens = Words(kSettingsTokens);
        break;
    case Reader::Language:
        add(ShippedFile(L"Lng\\de.lng"));
        add(ShippedFile(L"Lng\\fr.lng"));
        corpus.tokens = Words(kLanguageTokens);
        break;
    }
    return corpus;
}

Verdict CheckInput(Reader reader, const Bytes& input, const TString& workDir) {
    // RunFuzz builds the same path for the watch, which copies this file after a hang or a crash;
    // the two names must stay equal.
    const TString path = workDir + L"\\input.txt";
    if (!WriteInput(path, input))
        return Fail("cannot write the input file");
    switch (reader) {
    case Reader::Commands:
        return CheckCommands(path, workDir);
    case Reader::Settings:
        return CheckSettings(path, input, workDir);
    default:
        return CheckLanguage(path, workDir);
    }
}

} // namespace nbfuzz
