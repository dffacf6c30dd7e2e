#pragma once
// The string type of both programs: UTF-16 code units (wchar_t is 16 bits on Windows).
#include <string>

using TString = std::wstring;
