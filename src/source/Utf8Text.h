#pragma once
// UTF-8 text as today's editors save it (Notepad's default), read into the
// UTF-16 code units the programs work in.
#include <cstddef>
#include "TString.h"

// The byte order mark some editors put before UTF-8 text.
constexpr unsigned char kUtf8Mark[3] = {0xEF, 0xBB, 0xBF};

// Appends the text of `bytes` to `units` when they are UTF-8 text: an
// optional byte order mark, then well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF, no sequence cut short) without NUL bytes,
// which a UTF-16 file without its mark is full of. False, and `units` as it
// was, for anything else.
bool DecodeUtf8Text(const unsigned char* bytes, size_t size, TString& units);
