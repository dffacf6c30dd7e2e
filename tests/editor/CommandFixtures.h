#pragma once
// A command file that holds every kind of entry, as people write it by hand
// and as the editor writes it back.
#include "TString.h"

// Indented the way people write by hand; the editor writes its own layout.
const wchar_t* const kFixture = L"Notepad = notepad.exe\r\n"
                                L"Calc = calc.exe ||| C:\\icons\\a.ico,2\r\n"
                                L"\r\n"
                                L"Title =\r\n"
                                L"> Tools = shell32.dll,4\r\n"
                                L"    Paint = mspaint.exe\r\n"
                                L"    > Deep\r\n"
                                L"        Note Taker = notepad.exe\r\n"
                                L"    <\r\n"
                                L"    *.txt = C:\\Docs\\*\r\n"
                                L"<\r\n"
                                L" = \\\\**\r\n"
                                L"notebook = \"C:\\Program Files\\nb.exe\" -x\r\n";

// The same tree in the editor's layout: tab indents, submenu icons in the header.
const wchar_t* const kFixtureSaved = L"\xFEFF"
                                     L"Notepad = notepad.exe\r\n"
                                     L"Calc = calc.exe|||C:\\icons\\a.ico,2\r\n"
                                     L"\r\n"
                                     L"Title = \r\n"
                                     L">\tTools = shell32.dll,4\r\n"
                                     L"\tPaint = mspaint.exe\r\n"
                                     L"\t>\tDeep = \r\n"
                                     L"\t\tNote Taker = notepad.exe\r\n"
                                     L"\t<\r\n"
                                     L"\t*.txt = C:\\Docs\\*\r\n"
                                     L"<\r\n"
                                     L" = \\\\**\r\n"
                                     L"notebook = \"C:\\Program Files\\nb.exe\" -x\r\n";

// kFixtureSaved with the Tools submenu moved to the top, as the editor saves
// it after that move.
inline TString FixtureSavedWithToolsFirst() {
    TString saved = kFixtureSaved;
    const size_t begin = saved.find(L">\tTools");
    const size_t end = saved.find(L"\r\n<\r\n", begin) + 5;
    const TString block = saved.substr(begin, end - begin);
    saved.erase(begin, end - begin);
    // After the byte order mark.
    saved.insert(1, block);
    return saved;
}
