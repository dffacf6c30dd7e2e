/*
 * Collects the --key=value arguments of the process into one shared table, which Option then
 * searches without adding missing keys.
 */
#include "Options.h"

#include <windows.h>
#include <shellapi.h>

OptionTable& Options() {
    static OptionTable table;
    return table;
}

TString Option(const TString& key) {
    const OptionTable& table = Options();
    auto it = table.find(key);
    return it == table.end() ? TString() : it->second;
}

void ParseArguments(const std::vector<TString>& arguments, OptionTable& table) {
    for (const TString& argument : arguments) {
        size_t equals = argument.find(L'=');
        // An equals sign before position 3 leaves no room for a key: "--=x" has it at 2. In
        // "--ini=a.ini" it is at 5, giving the key "ini" and the value "a.ini".
        if (equals == TString::npos || equals < 3 || argument.compare(0, 2, L"--") != 0)
            continue;
        table[argument.substr(2, equals - 2)] = argument.substr(equals + 1);
    }
}

void ParseCommandLine() {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv)
        return;
    std::vector<TString> arguments;
    for (int i = 1; i < count; ++i)
        arguments.emplace_back(argv[i]);
    LocalFree(argv);
    ParseArguments(arguments, Options());
}

TString SettingsPath(const TString& iniOption) {
    return iniOption.empty() ? TString(L"NB.ini") : iniOption;
}
