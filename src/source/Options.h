#pragma once
// The command-line options of both programs: arguments of the form
// --key=value, and the settings file they name.
#include <map>
#include <vector>
#include "TString.h"

using OptionTable = std::map<TString, TString>;

// The process-wide option table, filled once by ParseCommandLine.
OptionTable& Options();

// The value of an option; empty when it was not given.
TString Option(const TString& key);

// Stores every --key=value argument (the program name already removed) in
// `table`: the key is the text between "--" and the first "=", the value all
// after it. Arguments without "--", without "=" or with an empty key are
// ignored; a later argument replaces an earlier one with the same key.
void ParseArguments(const std::vector<TString>& arguments, OptionTable& table);

// Splits the process command line as CommandLineToArgvW does and fills Options().
void ParseCommandLine();

// The settings file for the "ini" option: the option itself, or "NB.ini" when
// it is empty. Relative paths resolve in the working folder.
TString SettingsPath(const TString& iniOption);
