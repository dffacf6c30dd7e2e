#pragma once
// Custom icon texts: a file path, optionally followed by "," and the index of
// an icon in that file (1 or more; the first icon is the bare path).
#include <cstddef>
#include "TString.h"

// Position of the last ',' when everything after it is a digit (or nothing);
// npos otherwise. "a,b,12" gives 3, "app.exe," gives 7, "a,1x" gives npos.
size_t FindIndexComma(const TString& text);

// The decimal number after the comma at `comma`; false when there are no
// digits or the number does not fit an int.
bool ParseIconIndex(const TString& text, size_t comma, int& index);

// The path part of an icon text (before the index comma, blanks trimmed).
TString IconPathOf(const TString& text);

// The icon field without surrounding double quotes and blanks.
TString NormaliseIconField(const TString& text);

// The icon field after choosing icon `choice` of the file: the path, then
// ",choice" unless it is the first icon.
TString IconChoiceText(const TString& field, int choice);

// Which chooser entry the icon field names, for a chooser of `count` entries.
// `selection` is -1 for none; when the field names entry N > 0 the field is
// rewritten as "path,N" in `field`.
struct ChooserState {
    int selection = -1;
    TString field;
};
ChooserState ChooserSelection(const TString& field, int count);
