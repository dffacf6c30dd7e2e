/*
 * Filters structure characters out of names and proposes a name from a target's command line.
 */
#include "NameRule.h"

#include "FileStrFnc.h"
#include "Launch.h"

namespace {
bool IsStructureChar(wchar_t c) {
    return c == L'<' || c == L'>' || c == L'=';
}
} // namespace

NameCheck CheckName(const TString& text) {
    NameCheck check;
    check.cleaned.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsStructureChar(text[i])) {
            check.cleaned += text[i];
        } else if (check.valid) {
            check.valid = false;
            // Everything before the first hit is kept, so this index fits both texts: `a<b=c`
            // gives 1 and `abc`.
            check.firstInvalid = i;
        }
    }
    return check;
}

TString NameFromTarget(const TString& target) {
    TString program, arguments;
    SplitCommandLine(target, program, arguments);
    const size_t slash = program.rfind(L'\\');
    TString name = slash == TString::npos ? program : program.substr(slash + 1);
    // `app.exe` becomes `app`; the size test keeps the unsigned subtraction from wrapping.
    if (IsExecutableFile(name) && name.size() >= 4)
        name.erase(name.size() - 4);
    return name;
}
