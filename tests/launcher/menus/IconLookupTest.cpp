// Icon texts, icon files and libraries, shortcuts and environment variables.
#include <gtest/gtest.h>
#include <objbase.h>

#include "Canvas.h"
#include "FolderFixtures.h"
#include "IconCache.h"
#include "IconLookup.h"
#include "TestSupport.h"

using folderfix::Hue;
using folderfix::HueName;
using folderfix::HueOf;
using folderfix::IconCentreColor;

namespace {

// The suffix counts as an index only if it is one or more digits that fit an int; otherwise the
// whole text stays the path and the index is 0. In "C:\a,b\x.dll,12" the split is at the second
// comma, giving "C:\a,b\x.dll" and 12, while "C:\a,b\x.ico" stays whole because "b\x.ico" is not a
// number. A sign, a letter, an empty suffix and twenty nines all leave the comma in the path.
TEST(IconLocation, IndexOnlyAfterLastCommaWhenAllDigits) {
    struct Case {
        const wchar_t* text;
        const wchar_t* path;
        int index;
    };
    const Case cases[] = {
        {L"shell32.dll,4", L"shell32.dll", 4},
        {L"C:\\icons\\app.ico", L"C:\\icons\\app.ico", 0},
        {L"C:\\a,b\\x.ico", L"C:\\a,b\\x.ico", 0},
        {L"C:\\a,b\\x.dll,12", L"C:\\a,b\\x.dll", 12},
        {L"x.dll,1a2", L"x.dll,1a2", 0},
        {L"x.dll,-3", L"x.dll,-3", 0},
        {L"x.dll,", L"x.dll,", 0},
        {L"x.dll,99999999999999999999", L"x.dll,99999999999999999999", 0},
        {L"12", L"12", 0},
    };
    for (const Case& c : cases) {
        IconLocation loc = ParseIconLocation(c.text);
        EXPECT_EQ(loc.path, c.path) << nbtest::Narrow(c.text);
        EXPECT_EQ(loc.index, c.index) << nbtest::Narrow(c.text);
    }
}

class IconLookup : public ::testing::Test {
protected:
    // Reduces a look-up to the hue at the icon's centre, so tests can compare plain values. The
    // icon is owned by the local UniqueIcon and gone on return; a test that needs the handle
    // itself calls FindIconForPath directly.
    Hue HueFor(const TString& text, int index = 0, bool large = false) {
        UniqueIcon icon = FindIconForPath(text, index, large);
        return HueOf(IconCentreColor(icon.get()));
    }
    nbtest::TempDir dir;
};

TEST_F(IconLookup, LibraryIndexFromSuffixOrArgument) {
    const TString dll = folderfix::IconDllPath();
    struct Case {
        TString text;
        int index;
        Hue hue;
    };
    // The library holds red, green and blue at 0, 1 and 2, so the hue tells which index was used.
    // The last row asks for 2 by argument and 0 by suffix: red shows the suffix was taken, blue
    // would mean the argument was.
    const Case cases[] = {
        {dll, 0, Hue::Red},  {dll + L",1", 0, Hue::Green}, {dll + L",2", 0, Hue::Blue},
        {dll, 2, Hue::Blue}, {dll + L",0", 2, Hue::Red}, // the suffix wins over the argument
    };
    // The look-up in the message runs only when the comparison fails, as gtest evaluates the
    // streamed part on failure alone.
    for (const Case& c : cases)
        EXPECT_EQ(HueFor(c.text, c.index), c.hue) << nbtest::Narrow(c.text) << " index " << c.index
                                                  << " gave " << HueName(HueFor(c.text, c.index));
}

TEST_F(IconLookup, IconFileAndLargeSize) {
    EXPECT_EQ(HueFor(folderfix::IconFilePath(L"green.ico")), Hue::Green);
    UniqueIcon large = FindIconForPath(folderfix::IconFilePath(L"blue.ico"), 0, true);
    UniqueIcon small = FindIconForPath(folderfix::IconFilePath(L"blue.ico"), 0, false);
    ASSERT_TRUE(large && small);
    // The expected widths come from the system metrics rather than a fixed 32 and 16, so the test
    // holds at other display scales too.
    EXPECT_EQ(folderfix::IconWidth(large.get()), GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(folderfix::IconWidth(small.get()), GetSystemMetrics(SM_CXSMICON));
}

// Menus at 125 %, 150 % and 200 % ask for 20, 24 and 32 pixels: icon files,
// libraries, the shell's type icons and the system image lists give that size.
TEST_F(IconLookup, IconsAtTheSizesOfEveryScale) {
    const TString doc = dir / L"doc.txt";
    ASSERT_TRUE(nbtest::WriteBytes(doc, std::string("x")));
    // No image list is requested here: the system image lists share their indexes, so this one
    // index serves all four sizes drawn below.
    const int index = SystemImageIndex(doc, false, nullptr);
    ASSERT_GE(index, 0);
    for (int size : {16, 20, 24, 32}) {
        SCOPED_TRACE("size " + std::to_string(size));
        UniqueIcon file = FindSizedIconAt(folderfix::IconFilePath(L"green.ico"), 0, size, false);
        EXPECT_EQ(folderfix::IconWidth(file.get()), size);
        EXPECT_EQ(HueOf(IconCentreColor(file.get())), Hue::Green);
        UniqueIcon library = FindSizedIconAt(folderfix::IconDllPath(), 2, size, false);
        EXPECT_EQ(folderfix::IconWidth(library.get()), size);
        EXPECT_EQ(HueOf(IconCentreColor(library.get())), Hue::Blue);
        // The temporary icon lives until the end of the full expression, so its handle is still
        // valid while the width is measured.
        EXPECT_EQ(folderfix::IconWidth(SizedTypeIcon(doc, size).get()), size);

        // The image fills its square: something is painted in its last row and
        // column, nothing beyond.
        nbtest::Canvas canvas(40, 40, RGB(255, 255, 255));
        ASSERT_TRUE(canvas.Ready());
        ASSERT_TRUE(DrawSystemImage(index, canvas.dc(), 0, 0, size));
        // GDI may batch drawing calls; the flush completes them before the pixels are read.
        GdiFlush();
        int inside = 0, beyond = 0, edge = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                // White is the background, so a pixel counts as painted only if it differs from
                // white.
                if (canvas.At(x, y) == RGB(255, 255, 255))
                    continue;
                if (x < size && y < size)
                    ++inside;
                else
                    ++beyond;
                // The strip tested is the last quarter of the square, from 24 on for size 32. A 16
                // pixel picture placed in that square, whether in the corner (0 to 15) or centred
                // (8 to 23), never reaches it and leaves the count at 0.
                if (x >= size * 3 / 4 || y >= size * 3 / 4)
                    ++edge;
            }
        EXPECT_GT(inside, size);
        EXPECT_EQ(beyond, 0);
        EXPECT_GT(edge, 0) << "drawn smaller than asked for";
    }
}

TEST_F(IconLookup, EnvironmentVariablesExpanded) {
    folderfix::ScopedEnv var(L"NB_ICON_TEST_DIR", nbtest::ProgramDir());
    // Replacing the variable and reading the suffix have to work together: the ",2" behind the
    // expanded path still selects the third icon, blue.
    EXPECT_EQ(HueFor(L"%NB_ICON_TEST_DIR%\\nbtest_icons.dll,2"), Hue::Blue);
    EXPECT_EQ(HueFor(L"%NB_ICON_TEST_DIR%\\folders_icons\\green.ico"), Hue::Green);
}

TEST_F(IconLookup, SelfReferencingVariableEndsTheSearch) {
    // The value names the variable again; each expansion grows the text.
    folderfix::ScopedEnv var(L"NB_ICON_LOOP", L"%NB_ICON_LOOP%x");
    // One expansion gives "%NB_ICON_LOOP%x.ico", the next "%NB_ICON_LOOP%xx.ico", and so on. A
    // search that expanded until no variable was left would never return.
    UniqueIcon icon = FindIconForPath(L"C:\\none\\%NB_ICON_LOOP%.ico", 0, false);
    EXPECT_FALSE(icon);
}

TEST_F(IconLookup, ShortcutsShowTheirIconLocationElseTheirTarget) {
    const TString withIcon = dir / L"with.lnk";
    const TString plain = dir / L"plain.lnk";
    // Target and icon location have different colours on purpose: the target is red and library
    // icon 2 is blue, so blue can only come from the stored location.
    ASSERT_TRUE(folderfix::MakeShortcut(withIcon, folderfix::IconFilePath(L"red.ico"),
                                        folderfix::IconDllPath(), 2));
    ASSERT_TRUE(folderfix::MakeShortcut(plain, folderfix::IconFilePath(L"green.ico")));

    EXPECT_EQ(HueOf(IconCentreColor(FindShortcutIcon(withIcon, false).get())), Hue::Blue);
    EXPECT_EQ(HueOf(IconCentreColor(FindShortcutIcon(plain, false).get())), Hue::Green);
    // Reached through the path lookup as well, large and small.
    EXPECT_EQ(HueFor(withIcon), Hue::Blue);
    EXPECT_EQ(HueFor(plain, 0, true), Hue::Green);
}

TEST_F(IconLookup, ShortcutToMissingTarget) {
    nbtest::TempDir targets;
    const TString gone = targets / L"gone.ico";
    // The target has to exist while the links are made and is deleted afterwards, which leaves
    // links whose stored path leads nowhere.
    ASSERT_TRUE(nbtest::WriteBytes(gone, nbtest::ReadBytes(folderfix::IconFilePath(L"red.ico"))));
    const TString link = dir / L"gone.lnk";
    const TString linkWithIcon = dir / L"gone-icon.lnk";
    ASSERT_TRUE(folderfix::MakeShortcut(link, gone));
    ASSERT_TRUE(folderfix::MakeShortcut(linkWithIcon, gone, folderfix::IconDllPath(), 1));
    ASSERT_TRUE(DeleteFileW(gone.c_str()));

    // Nothing left to show but a stored icon location.
    EXPECT_FALSE(FindShortcutIcon(link, false));
    // Green is library icon 1. The deleted target was red, so the stored location still works
    // without it.
    EXPECT_EQ(HueOf(IconCentreColor(FindShortcutIcon(linkWithIcon, false).get())), Hue::Green);
    // Nor does the whole look-up fall back to the shell's picture of a
    // shortcut file: the menu shows its generic icon instead.
    EXPECT_FALSE(FindIconForPath(link, 0, false));
    EXPECT_EQ(HueFor(linkWithIcon), Hue::Green);
}

TEST(IconPaths, DriveRootsAreNotLookedForOnDisk) {
    // A drive without a medium has no root to find, yet the shell knows its
    // icon: it is asked like any folder.
    for (const wchar_t* root : {L"Q:\\", L"c:\\"}) {
        EXPECT_EQ(ClassifyIconPath(root), IconPathKind::Folder) << nbtest::Narrow(root);
        EXPECT_FALSE(IconCacheKey(root, 0, 16, ClassifyIconPath(root)).empty());
    }
    nbtest::TempDir dir;
    EXPECT_EQ(ClassifyIconPath(dir / L"gone"), IconPathKind::Missing) << "other paths are checked";
    // Only the root itself is exempt from the check: a path below the same drive is looked up and
    // reported missing.
    EXPECT_EQ(ClassifyIconPath(L"Q:\\gone"), IconPathKind::Missing);
}

TEST(IconPaths, OnlyMarkedFoldersAreAskedForAnIconOfTheirOwn) {
    // The shell reads a folder's desktop.ini only when the folder is marked
    // read-only or system; every other folder shows the common folder icon.
    struct Case {
        DWORD attributes;
        IconPathKind kind;
    } cases[] = {
        {FILE_ATTRIBUTE_DIRECTORY, IconPathKind::PlainFolder},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE,
         IconPathKind::PlainFolder},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY, IconPathKind::Folder},
        {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM, IconPathKind::Folder},
        {FILE_ATTRIBUTE_NORMAL, IconPathKind::File},
        {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM, IconPathKind::File},
        {INVALID_FILE_ATTRIBUTES, IconPathKind::Missing},
    };
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory, read-only and system bits among
    // them. It must be recognised before any single bit is tested, or a missing path would pass
    // for a marked folder. The read-only and system bits matter only together with the directory
    // bit, as the file rows show.
    for (const Case& c : cases)
        EXPECT_EQ(IconPathKindOf(c.attributes), c.kind) << std::hex << c.attributes;
}

TEST(IconPaths, PlainFoldersShareTheFolderIconTheShellGivesThem) {
    nbtest::TempDir dir;
    const TString first = dir / L"First", second = dir / L"Second";
    ASSERT_TRUE(folderfix::MakeFolder(first));
    ASSERT_TRUE(folderfix::MakeFolder(second));
    ASSERT_EQ(ClassifyIconPath(first), IconPathKind::PlainFolder);
    const IconKey key = IconCacheKey(first, 0, 16, IconPathKind::PlainFolder);
    EXPECT_TRUE(key.IsType());
    // The paths differ but the keys are equal, so both folders share one cache entry.
    EXPECT_TRUE(key == IconCacheKey(second, 0, 16, ClassifyIconPath(second)));
    // An index names an icon in a file: such a text is still asked as a path.
    EXPECT_FALSE(IconCacheKey(first, 3, 16, IconPathKind::PlainFolder).IsType());

    // The shared icon is the picture the shell draws for the folder itself.
    UniqueIcon shared = SizedFolderIcon(16);
    // This icon is looked up through the folder's own path, to be compared with the shared one.
    UniqueIcon own = FindSizedIconAt(first, 0, 16, false);
    ASSERT_TRUE(shared);
    ASSERT_TRUE(own);
    // Both canvases start with the same background, so pixels the icons leave transparent compare
    // equal, and magenta shows where nothing was drawn.
    nbtest::Canvas a(16, 16, RGB(255, 0, 255)), b(16, 16, RGB(255, 0, 255));
    ASSERT_TRUE(a.Ready() && b.Ready());
    DrawIconEx(a.dc(), 0, 0, shared.get(), 16, 16, 0, nullptr, DI_NORMAL);
    DrawIconEx(b.dc(), 0, 0, own.get(), 16, 16, 0, nullptr, DI_NORMAL);
    GdiFlush();
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            differing += a.At(x, y) != b.At(x, y);
    EXPECT_EQ(differing, 0);
    // Two empty canvases would also show no difference; fewer than 256 magenta pixels rules that
    // out.
    EXPECT_NE(a.Count(RGB(255, 0, 255), RECT{0, 0, 16, 16}), 16 * 16) << "something was drawn";
}

TEST(IconPaths, TheCacheKnowsAKindWithoutTheDiskOnlyWhereNoLookIsNeededOrOneWasKept) {
    CIconCache cache;
    // File is an answer none of the calls below should give, so each later check of the kind
    // proves that the cache wrote it.
    IconPathKind kind = IconPathKind::File;
    const TString tool = L"C:\\Tools\\Tool.exe";
    EXPECT_FALSE(cache.KnownKind(tool, kind)) << "an absolute path needs a look on disk";
    ASSERT_TRUE(cache.KnownKind(L"tool.exe", kind));
    EXPECT_EQ(kind, IconPathKind::NotAbsolute);
    ASSERT_TRUE(cache.KnownKind(L"S:\\", kind)) << "a drive's root is never looked at";
    EXPECT_EQ(kind, IconPathKind::Folder);
    // From here the same path that was unknown above has an answer, without the disk being asked.
    cache.KeepKind(tool, IconPathKind::Missing);
    // Asked again in another case: the kept answer.
    ASSERT_TRUE(cache.KnownKind(L"c:\\TOOLS\\TOOL.EXE", kind));
    EXPECT_EQ(kind, IconPathKind::Missing);
    cache.Clear();
    // Clearing drops the kept kinds too: the path needs a look on disk again.
    EXPECT_FALSE(cache.KnownKind(tool, kind));
}

TEST_F(IconLookup, ShortcutNamingItselfEndsTheSearch) {
    const TString link = dir / L"loop.lnk";
    // The icon location is the link itself, so following it leads back to the same file each time;
    // the red target is there to reveal a fallback to it.
    ASSERT_TRUE(folderfix::MakeShortcut(link, folderfix::IconFilePath(L"red.ico"), link, 0));
    // The lookup comes back; the stored icon location, not the target, decides.
    UniqueIcon icon = FindIconForPath(link, 0, false);
    // Only red is ruled out; which picture comes back, if any, is left open.
    EXPECT_NE(HueOf(IconCentreColor(icon.get())), Hue::Red);
}

TEST_F(IconLookup, NothingForEmptyOrMissing) {
    EXPECT_FALSE(FindIconForPath(L"", 0, false));
    EXPECT_FALSE(FindIconForPath(dir / L"missing\\tool.exe", 0, false));
    // Neither an index suffix nor the large size turns a missing file into an icon.
    EXPECT_FALSE(FindIconForPath(dir / L"missing\\tool.exe,2", 0, true));
}

TEST_F(IconLookup, SystemImageListDrawsAFileIcon) {
    const TString file = dir / L"doc.txt";
    ASSERT_TRUE(nbtest::WriteBytes(file, std::string("x")));
    HIMAGELIST list = nullptr;
    // The index is a position in the list returned with it, so the two are used together in the
    // drawing call. The list belongs to the system and must not be destroyed here.
    int index = SystemImageIndex(file, false, &list);
    ASSERT_GE(index, 0);
    ASSERT_NE(list, nullptr);
    // A name that does not exist is found through its attributes only.
    EXPECT_GE(SystemImageIndex(dir / L"missing.txt", true, nullptr), 0);

    nbtest::Canvas canvas(16, 16, RGB(255, 255, 255));
    ASSERT_TRUE(canvas.Ready());
    ASSERT_TRUE(DrawSystemImage(list, index, canvas.dc(), 0, 0));
    GdiFlush();
    // The canvas has 16 by 16, that is 256 pixels; those no longer white were painted by the icon.
    const int painted = 256 - canvas.Count(RGB(255, 255, 255), RECT{0, 0, 16, 16});
    EXPECT_GT(painted, 10);
}

} // namespace

namespace {

// A shortcut that only answers for its stored data and notes whether anyone
// asked it to resolve itself (which may wait for seconds on a missing share).
class StoredLink : public IShellLinkW {
public:
    // Set only by Resolve, and read by the test once the data has been read.
    bool resolved = false;
    // Refuses every interface, so a reader can use nothing but the IShellLinkW methods of this
    // object.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The count is fixed because the object lives on the test's stack: Release must never delete
    // it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetPath(LPWSTR path, int size, WIN32_FIND_DATAW*, DWORD) override {
        // The variable is handed out unexpanded so the test can see whether it arrives unchanged.
        // wcsncpy adds a terminator only if the buffer is larger than the 24 characters of the
        // text.
        wcsncpy(path, L"%SystemRoot%\\notepad.exe", static_cast<size_t>(size));
        return S_OK;
    }
    // The methods that answer E_NOTIMPL hold nothing the reader may depend on: path and icon
    // location alone have to be enough.
    HRESULT STDMETHODCALLTYPE GetIDList(LPITEMIDLIST*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetIDList(LPCITEMIDLIST) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetArguments(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetHotkey(WORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHotkey(WORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetShowCmd(int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetShowCmd(int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR path, int size, int* index) override {
        wcsncpy(path, L"\\\\gone\\share\\icons.dll", static_cast<size_t>(size));
        *index = 7;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetIconLocation(LPCWSTR, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetRelativePath(LPCWSTR, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Resolve(HWND, DWORD) override {
        // Reports success as well, so a reader that resolves carries on and is caught by the flag.
        resolved = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR) override { return E_NOTIMPL; }
};

TEST(ShortcutData, ReadAsStoredWithoutResolving) {
    StoredLink link;
    ShortcutData data;
    ASSERT_TRUE(ReadShortcutData(&link, data));
    EXPECT_FALSE(link.resolved);
    // The variable is still in the text: the target is passed on as stored, and expanding it is
    // left to whoever uses it.
    EXPECT_EQ(data.target, L"%SystemRoot%\\notepad.exe");
    EXPECT_EQ(data.iconPath, L"\\\\gone\\share\\icons.dll");
    EXPECT_EQ(data.iconIndex, 7);
}

} // namespace
