// Starting with Windows: the Run key's value, and the quoting of the path
// stored there.
#include <gtest/gtest.h>

#include "Autostart.h"
#include "TestSupport.h"
#include "WinHandles.h"

using namespace nbtest;

namespace {

// Checks the launcher's autostart calls against the current user's real registry: each step goes
// through Autostart or AutostartFor, and the helpers read or write the same value directly, so
// neither side is checked only by itself. Both tests share the one value named Nimbar, so they
// must not run at the same time under one account, and each removes it at its end.
const wchar_t* const kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

bool ReadRunValue(TString& value) {
    wchar_t buffer[1024] = {};
    // One character is held back from the size, 2046 of the 2048 bytes, so the last element of the
    // zeroed buffer stays null. A longer value makes the read fail and counts as not there.
    DWORD bytes = sizeof buffer - sizeof(wchar_t);
    DWORD type = 0;
    // Any type is accepted here so that a value of the wrong type is still copied out; the return
    // line then reports it as false.
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Nimbar", RRF_RT_ANY, &type, buffer, &bytes) !=
        ERROR_SUCCESS)
        return false;
    value = buffer;
    return type == REG_SZ;
}

void WriteRunValue(const TString& value) {
    HKEY key = nullptr;
    // ASSERT_EQ needs a function returning void, and on failure it leaves only this helper, not
    // the test that called it.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    UniqueKey owned(key);
    // The size of a REG_SZ value is in bytes and includes the terminating null, hence the + 1.
    RegSetValueExW(key, L"Nimbar", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

TString ThisProgram() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

} // namespace

TEST(Autostart, SetQueryRemoveInTheRunKey) {
    // The answer is ignored: the value may or may not exist, and the test only needs it gone.
    Autostart(AutostartAction::Remove);
    EXPECT_EQ(Autostart(AutostartAction::Query), AutostartAnswer::Absent);

    ASSERT_EQ(Autostart(AutostartAction::Set), AutostartAnswer::Done);
    TString stored;
    ASSERT_TRUE(ReadRunValue(stored));
    EXPECT_EQ(stored, L"\"" + ThisProgram() + L"\"");
    EXPECT_EQ(Autostart(AutostartAction::Query), AutostartAnswer::ThisProgram);

    // Another program's path is not this one; the same path in other letters,
    // or without its quotes, is: paths compare as Windows compares them.
    WriteRunValue(L"\"C:\\Elsewhere\\Nimbar.exe\"");
    EXPECT_EQ(Autostart(AutostartAction::Query), AutostartAnswer::OtherProgram);
    TString upper = L"\"" + ThisProgram() + L"\"";
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(towupper(c));
    WriteRunValue(upper);
    EXPECT_EQ(Autostart(AutostartAction::Query), AutostartAnswer::ThisProgram);
    WriteRunValue(ThisProgram());
    EXPECT_EQ(Autostart(AutostartAction::Query), AutostartAnswer::ThisProgram);
    // One letter more before the closing quote: a comparison of the beginning alone would take
    // this for the same program.
    WriteRunValue(L"\"" + ThisProgram() + L"x\"");
    EXPECT_EQ(Autostart(AutostartAction::Query), AutostartAnswer::OtherProgram);

    EXPECT_EQ(Autostart(AutostartAction::Remove), AutostartAnswer::Done);
    EXPECT_FALSE(ReadRunValue(stored));
    EXPECT_EQ(Autostart(AutostartAction::Query), AutostartAnswer::Absent);
    EXPECT_EQ(Autostart(AutostartAction::Remove), AutostartAnswer::Done)
        << "removing an absent value";
}

TEST(Autostart, PathWithSpacesIsQuoted) {
    const TString program = L"C:\\Program Files\\Nimbar\\Nimbar.exe";
    ASSERT_EQ(AutostartFor(AutostartAction::Set, program), AutostartAnswer::Done);
    TString stored;
    ASSERT_TRUE(ReadRunValue(stored));
    EXPECT_EQ(stored, L"\"C:\\Program Files\\Nimbar\\Nimbar.exe\"");
    EXPECT_EQ(AutostartFor(AutostartAction::Query, program), AutostartAnswer::ThisProgram);
    EXPECT_EQ(AutostartFor(AutostartAction::Set, L""), AutostartAnswer::Failed)
        << "no module path, nothing written";
    AutostartFor(AutostartAction::Remove, program);
}
