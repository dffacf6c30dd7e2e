// What stands at the command file's path before it is written.
#include <gtest/gtest.h>

#include "CommandFileCheck.h"
#include "TestSupport.h"
#include "TextStore.h"
#include "WinHandles.h"

using nbtest::Narrow;

// Only a file that is there and was not read is kept from being written over.
TEST(EditorCommandFile, WhatStandsAtThePath) {
    ASSERT_TRUE(LoadLanguage(L""));
    nbtest::TempDir dir;
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"entries.txt", L"Notepad = notepad.exe\r\n"));
    // Holds the byte order mark and no text, while empty.txt below has no bytes at all.
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"mark-only.txt", L""));
    ASSERT_TRUE(nbtest::WriteBytes(dir / L"empty.txt", std::string()));
    // The byte E9 followed by a space is not valid UTF-8, so the file cannot pass as UTF-8 without
    // a mark.
    ASSERT_TRUE(nbtest::WriteBytes(dir / L"cp1252.txt", std::string("Caf\xE9 = notepad.exe\r\n")));
    // Same text as entries.txt; the last argument leaves out the mark, and that alone changes the
    // expected state.
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"nomark.txt", L"Notepad = notepad.exe\r\n", false));
    ASSERT_TRUE(nbtest::MakeDirs(dir / L"folder.txt"));
    ASSERT_TRUE(nbtest::WriteUtf16(dir / L"locked.txt", L"Notepad = notepad.exe\r\n"));
    // Share mode 0 makes further opens fail while this handle lives, so it must outlast the loop.
    // Declared after dir, it is closed before dir is destroyed.
    UniqueHandle lock(CreateFileW((dir / L"locked.txt").c_str(), GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(lock);
    struct Case {
        const wchar_t* name;
        CommandFileState state;
    } cases[] = {
        {L"entries.txt", CommandFileState::Readable},
        {L"mark-only.txt", CommandFileState::Readable},
        // Nothing in it can be lost.
        {L"empty.txt", CommandFileState::Readable},
        {L"missing.txt", CommandFileState::Missing},
        {L"no such folder\\NBCmd.txt", CommandFileState::Missing},
        {L"cp1252.txt", CommandFileState::NotUnicode},
        {L"nomark.txt", CommandFileState::NotUnicode},
        {L"folder.txt", CommandFileState::Folder},
        {L"locked.txt", CommandFileState::InUse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        const TString path = dir / c.name;
        const CommandFileState state = InspectCommandFile(path);
        EXPECT_EQ(state, c.state);
        // Taken from the expected state, not the returned one, so a wrong result cannot also shift
        // what the next checks expect.
        const bool free =
            c.state == CommandFileState::Readable || c.state == CommandFileState::Missing;
        EXPECT_EQ(MayReplaceFreely(state), free);
        // The message names the file, or there is none.
        const TString message = UnreadFileMessage(path, state);
        // For locked.txt free is false, so the path must be found; for missing.txt free is true,
        // so find must give npos, as it does on an empty message.
        EXPECT_EQ(message.find(path) != TString::npos, !free) << Narrow(message);
    }
    // Open errors the test folder cannot produce under Wine.
    EXPECT_EQ(StateForOpenError(ERROR_ACCESS_DENIED), CommandFileState::NoAccess);
    // locked.txt fails with a sharing violation; a locked byte range is a different error with the
    // same state.
    EXPECT_EQ(StateForOpenError(ERROR_LOCK_VIOLATION), CommandFileState::InUse);
    EXPECT_EQ(StateForOpenError(ERROR_INVALID_NAME), CommandFileState::NotOpened);
    // Each reason has its own text.
    const TString reasons[] = {
        UnreadFileMessage(L"f", CommandFileState::Folder),
        UnreadFileMessage(L"f", CommandFileState::InUse),
        UnreadFileMessage(L"f", CommandFileState::NoAccess),
        UnreadFileMessage(L"f", CommandFileState::NotOpened),
        UnreadFileMessage(L"f", CommandFileState::NotUnicode),
    };
    // Compares each pair once: five texts give 4 + 3 + 2 + 1 = 10 pairs. All were built with the
    // same path, so only the reason can tell them apart.
    for (size_t i = 0; i < std::size(reasons); ++i) {
        for (size_t j = i + 1; j < std::size(reasons); ++j)
            EXPECT_NE(reasons[i], reasons[j]) << i << " " << j;
    }
}
