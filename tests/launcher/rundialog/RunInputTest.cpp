// What Execute makes of the text: special texts, dropped files, elevation.
#include <gtest/gtest.h>

#include "RunInput.h"
#include "TestSupport.h"

TEST(RunInputRules, SpecialTextsAndDroppedFiles) {
    struct Row {
        const wchar_t* text;
        RunInput kind;
        bool properties;
    } rows[] = {
        {L"", RunInput::Close, false},         {L"-clear", RunInput::Clear, false},
        {L":clear", RunInput::Clear, false},   {L":exit", RunInput::Exit, true},
        {L":Exit", RunInput::Command, true},   {L" -clear", RunInput::Command, true},
        {L"notepad", RunInput::Command, true},
    };
    // The special texts match exactly: ":Exit" differs in case and " -clear" has a leading space,
    // so both are ordinary commands. Properties are refused for the empty text and the two clear
    // texts, but not for ":exit".
    for (const Row& row : rows) {
        EXPECT_EQ(ClassifyRunInput(row.text), row.kind) << nbtest::Narrow(row.text);
        EXPECT_EQ(HasProperties(row.text), row.properties) << nbtest::Narrow(row.text);
    }
    // A bare path gains quotes, which keep its space inside one argument; a quoted path must not
    // get a second pair.
    EXPECT_EQ(DroppedFileText(L"C:\\My Files\\a.txt"), L"\"C:\\My Files\\a.txt\"");
    EXPECT_EQ(DroppedFileText(L"\"C:\\a.txt\""), L"\"C:\\a.txt\"");
}

TEST(RunInputRules, CtrlElevatesProgramsFromVersionSixOn) {
    struct Row {
        const wchar_t* command;
        bool ctrl;
        unsigned long major;
        bool elevated;
    } rows[] = {
        {L"\"C:\\Tools\\x.exe\" -a", true, 10, true}, // Windows 10 and 11 report 10
        {L"\"C:\\Tools\\x.exe\" -a", true, 6, true},
        {L"\"C:\\Tools\\x.exe\" -a", true, 5, false},
        {L"\"C:\\Tools\\x.exe\" -a", false, 10, false},
        {L"\"C:\\Tools\\run.cmd\"", true, 10, true},
        {L"\"C:\\Data\\report.pdf\"", true, 10, false}, // a document: the default verb
    };
    for (const Row& row : rows) {
        // Elevation needs Ctrl, major version 6 or higher and a program such as .exe or .cmd. The
        // verb may be null, so that is tested before a TString is built from it.
        const wchar_t* verb = RunVerb(row.command, row.ctrl, row.major);
        EXPECT_EQ(verb != nullptr && TString(verb) == L"runas", row.elevated)
            << nbtest::Narrow(row.command) << " " << row.major;
    }
}
