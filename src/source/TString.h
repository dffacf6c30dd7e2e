#pragma once
// The string type of both programs: UTF-16 code units (wchar_t is 16 bits on Windows).
#include <string>
#include <string_view>

using TString = std::wstring;
using TStringView = std::wstring_view;
