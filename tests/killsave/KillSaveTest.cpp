// Saves cut short by a kill: a process saving the settings file or the command
// file over and over is ended with TerminateProcess at a random moment, many
// times; after every kill the file holds exactly its old or its new bytes, and
// the temporary a kill leaves is recognised and removed. 1,000 kills per file
// (about a minute each here); NB_KILLSAVE_KILLS sets another number
// (scripts/killsave.sh).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <windows.h>
#include <gtest/gtest.h>

#include "AtomicFile.h"
#include "IniFile.h"
#include "LauncherHarness.h"
#include "MenuData.h"

using namespace nbtest;

namespace {

using Bytes = std::vector<unsigned char>;

int KillsPerFile() {
    const char* text = std::getenv("NB_KILLSAVE_KILLS");
    const int kills = text ? std::atoi(text) : 0;
    return kills > 0 ? kills : 1000;
}

TString ChildPath() {
    return ProgramDir() + L"\\savechild.exe";
}

// The files of a folder whose names start with `prefix`.
std::vector<TString> FilesIn(const TString& folder, const TString& pattern = L"*") {
    std::vector<TString> names;
    WIN32_FIND_DATAW found;
    UniqueFindHandle find(FindFirstFileW((folder + L"\\" + pattern).c_str(), &found));
    if (!find)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileW(find.get(), &found));
    return names;
}

struct KillFigures {
    int kills = 0;
    int oldBytes = 0, newBytes = 0, otherBytes = 0;
    int temporariesLeft = 0, temporariesRemoved = 0, strayFiles = 0;
    int notReady = 0;
    double seconds = 0;
};

// Waits a random time of up to `maxMicroseconds`, finer than Sleep can.
void WaitMicroseconds(long long microseconds) {
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const long long ticks = microseconds * frequency.QuadPart / 1000000;
    do {
        QueryPerformanceCounter(&now);
    } while (now.QuadPart - start.QuadPart < ticks);
}

// Starts the saving child `kills` times and kills it after a random delay;
// `a` and `b` are the two contents the file may hold (it holds `a` first).
KillFigures KillWhileSaving(const TString& folder, const TString& file, const TString& arguments,
                            const Bytes& a, const Bytes& b, int kills) {
    KillFigures figures;
    const unsigned seed = GetTickCount();
    std::mt19937 random(seed);
    // Saves take a few milliseconds; the delays cover many of them, and the
    // first ones.
    std::uniform_int_distribution<long long> delay(0, 15000);
    const TString path = folder + L"\\" + file;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kills; ++i) {
        const TString readyName = L"Local\\NBSaveReady-" + std::to_wstring(GetCurrentProcessId()) +
                                  L"-" + std::to_wstring(i);
        UniqueHandle ready(CreateEventW(nullptr, TRUE, FALSE, readyName.c_str()));
        // A start can fail now and then on a busy machine; a few tries tell
        // that from a program that cannot start at all.
        ChildProcess child;
        bool started = false;
        for (int attempt = 0; attempt < 5 && !started; ++attempt) {
            started =
                child.Launch(L"\"" + ChildPath() + L"\" " + arguments + L" " + readyName, folder);
            if (!started)
                Sleep(200);
        }
        if (!started) {
            ADD_FAILURE() << "savechild did not start";
            break;
        }
        HANDLE waits[] = {ready.get(), child.Handle()};
        if (WaitForMultipleObjects(2, waits, FALSE, 20000) != WAIT_OBJECT_0) {
            ++figures.notReady;
            continue;
        }
        WaitMicroseconds(delay(random));
        TerminateProcess(child.Handle(), 9);
        WaitForSingleObject(child.Handle(), 20000);
        ++figures.kills;

        const Bytes now = ReadBytes(path);
        if (now == a)
            ++figures.oldBytes;
        else if (now == b)
            ++figures.newBytes;
        else
            ++figures.otherBytes;
        const size_t left = FilesIn(folder, L"~NBsave-*").size();
        figures.temporariesLeft += static_cast<int>(left);
        figures.temporariesRemoved += static_cast<int>(RemoveLeftOverTemporaries(path));
        figures.strayFiles += static_cast<int>(FilesIn(folder).size()) - 1;
    }
    figures.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printf("  %d kills (seed %u) in %.1f s: file old %d, new %d, neither %d; kills within a "
           "save that left its temporary %d, removed %d; other files left %d; child not ready %d\n",
           figures.kills, seed, figures.seconds, figures.oldBytes, figures.newBytes,
           figures.otherBytes, figures.temporariesLeft, figures.temporariesRemoved,
           figures.strayFiles, figures.notReady);
    return figures;
}

void ExpectEveryKillLeftOldOrNew(const KillFigures& figures, int kills) {
    EXPECT_EQ(figures.kills, kills);
    EXPECT_EQ(figures.notReady, 0);
    EXPECT_EQ(figures.otherBytes, 0) << "a file neither old nor new";
    EXPECT_EQ(figures.oldBytes + figures.newBytes, figures.kills);
    EXPECT_EQ(figures.temporariesRemoved, figures.temporariesLeft);
    EXPECT_EQ(figures.strayFiles, 0) << "a file that is neither the saved one nor a temporary";
    // Kills landed inside saves, and between them: else the run shows nothing.
    EXPECT_GT(figures.temporariesLeft, 0);
    EXPECT_GT(figures.oldBytes, 0);
    EXPECT_GT(figures.newBytes, 0);
}

} // namespace

TEST(KillSave, TheSettingsFileHoldsItsOldOrItsNewBytes) {
    TempDir dir;
    const TString seed = dir / L"seed.ini", path = dir / L"NB.ini";
    // Large enough that a save takes a while: many keys, and the hand-written
    // lines a save keeps.
    TString text = L"; settings\r\n[general]\r\nvalue = a\r\n";
    for (int i = 0; i < 400; ++i)
        text += L"key" + std::to_wstring(i) + L" = some setting value number " +
                std::to_wstring(i) + (i % 20 == 0 ? L"\r\n; a note\r\n" : L"\r\n");
    ASSERT_TRUE(WriteUtf16(seed, text));
    const TString valueB(300, L'b');
    {
        CIniFile ini(seed, false);
        ASSERT_TRUE(ini.Save(path));
        ASSERT_TRUE(ini.Set(L"general", L"value", valueB, true));
        ASSERT_TRUE(ini.Save(dir / L"b.ini"));
    }
    const Bytes a = ReadBytes(path), b = ReadBytes(dir / L"b.ini");
    ASSERT_TRUE(DeleteFileW(seed.c_str()) && DeleteFileW((dir / L"b.ini").c_str()));
    ASSERT_GT(a.size(), 20000u);

    const int kills = KillsPerFile();
    const KillFigures figures =
        KillWhileSaving(dir.Path(), L"NB.ini", L"settings NB.ini a " + valueB, a, b, kills);
    ExpectEveryKillLeftOldOrNew(figures, kills);
}

// The editor saves through the same writer (CMenuData::Save), with its indent.
TEST(KillSave, TheCommandFileHoldsItsOldOrItsNewBytes) {
    TempDir dir;
    const TString seed = dir / L"seed.txt", path = dir / L"NBCmd.txt";
    TString text = L"First = notepad.exe\r\n";
    for (int i = 0; i < 100; ++i) {
        text += L">Menu " + std::to_wstring(i) + L"\r\n";
        for (int j = 0; j < 5; ++j)
            text += L"\tEntry " + std::to_wstring(j) + L" = C:\\Programs\\Tool" +
                    std::to_wstring(i) + L"\\tool.exe --option\r\n";
        text += L"<\r\n";
    }
    ASSERT_TRUE(WriteUtf16(seed, text));
    const TString nameB(300, L'B');
    {
        CMenuData root(L"root", L"", L"");
        ASSERT_GT(root.Load(seed), 0);
        ASSERT_TRUE(root.Save(path, L'\t', 0, 1));
        root.Item(0)->SetName(nameB);
        ASSERT_TRUE(root.Save(dir / L"b.txt", L'\t', 0, 1));
    }
    const Bytes a = ReadBytes(path), b = ReadBytes(dir / L"b.txt");
    ASSERT_TRUE(DeleteFileW(seed.c_str()) && DeleteFileW((dir / L"b.txt").c_str()));
    ASSERT_GT(a.size(), 20000u);

    const int kills = KillsPerFile();
    const KillFigures figures = KillWhileSaving(dir.Path(), L"NBCmd.txt",
                                                L"commands NBCmd.txt First " + nameB, a, b, kills);
    ExpectEveryKillLeftOldOrNew(figures, kills);
}
