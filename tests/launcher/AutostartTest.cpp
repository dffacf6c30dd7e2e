// Starting with Windows: the Run key's value, and the quoting of the path
// stored there.
#include <gtest/gtest.h>

#include "Autostart.h"
#include "TestSupport.h"
#include "WinHandles.h"

using namespace nbtest;

namespace {

const wchar_t* const kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

bool ReadRunValue(TString& value) {
    wchar_t buffer[1024] = {};
    DWORD bytes = sizeof buffer - sizeof(wchar_t);
    DWORD type = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Nimbar", RRF_RT_ANY, &type, buffer, &bytes) !=
        ERROR_SUCCESS)
        return false;
    value = buffer;
    return type == REG_SZ;
}

void WriteRunValue(const TString& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    UniqueKey owned(key);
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
    Autostart(AUTOSTART_REMOVE);
    EXPECT_EQ(Autostart(AUTOSTART_QUERY), 0);

    ASSERT_EQ(Autostart(AUTOSTART_SET), 1);
    TString stored;
    ASSERT_TRUE(ReadRunValue(stored));
    EXPECT_EQ(stored, L"\"" + ThisProgram() + L"\"");
    EXPECT_EQ(Autostart(AUTOSTART_QUERY), 1);

    // Another program's path is not this one; the same path in other letters,
    // or without its quotes, is: paths compare as Windows compares them.
    WriteRunValue(L"\"C:\\Elsewhere\\Nimbar.exe\"");
    EXPECT_EQ(Autostart(AUTOSTART_QUERY), 2);
    TString upper = L"\"" + ThisProgram() + L"\"";
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(towupper(c));
    WriteRunValue(upper);
    EXPECT_EQ(Autostart(AUTOSTART_QUERY), 1);
    WriteRunValue(ThisProgram());
    EXPECT_EQ(Autostart(AUTOSTART_QUERY), 1);
    WriteRunValue(L"\"" + ThisProgram() + L"x\"");
    EXPECT_EQ(Autostart(AUTOSTART_QUERY), 2);

    EXPECT_EQ(Autostart(AUTOSTART_REMOVE), 0);
    EXPECT_FALSE(ReadRunValue(stored));
    EXPECT_EQ(Autostart(AUTOSTART_QUERY), 0);
    EXPECT_EQ(Autostart(AUTOSTART_REMOVE), 0) << "removing an absent value";
}

TEST(Autostart, PathWithSpacesIsQuoted) {
    const TString program = L"C:\\Program Files\\Nimbar\\Nimbar.exe";
    ASSERT_EQ(AutostartFor(AUTOSTART_SET, program), 1);
    TString stored;
    ASSERT_TRUE(ReadRunValue(stored));
    EXPECT_EQ(stored, L"\"C:\\Program Files\\Nimbar\\Nimbar.exe\"");
    EXPECT_EQ(AutostartFor(AUTOSTART_QUERY, program), 1);
    EXPECT_EQ(AutostartFor(AUTOSTART_SET, L""), 0) << "no module path, nothing written";
    AutostartFor(AUTOSTART_REMOVE, program);
}

TEST(QuoteText, AddsMissingQuotesOnly) {
    const struct {
        const wchar_t* in;
        bool quoteEmpty;
        const wchar_t* out;
    } cases[] = {
        {L"C:\\Program Files\\Nimbar\\Nimbar.exe", false,
         L"\"C:\\Program Files\\Nimbar\\Nimbar.exe\""},
        {L"\"a b\"", false, L"\"a b\""},
        {L"\"a b", false, L"\"a b\""},
        {L"a b\"", false, L"\"a b\""},
        {L"", false, L""},
        {L"", true, L"\"\""},
        // A lone quote is not a quoted text: it gets its partner.
        {L"\"", false, L"\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteText(c.in, L'"', c.quoteEmpty), c.out) << Narrow(c.in);
    EXPECT_EQ(QuoteText(L"x", L'\'', false), L"'x'");
}
