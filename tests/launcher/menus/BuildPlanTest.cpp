// The build steps of the main menu, in the order of the command file.
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "BuildPlan.h"

namespace {

// The build steps in short: "name=target" for a command, "T:name" for a title,
// "-" for a separator, "F:name=target" for a folder entry, "[" and
// "](name=target)" around a submenu, "^" for one too deep.
std::wstring DescribePlan(const std::vector<BuildStep>& steps) {
    std::wstring out;
    for (const BuildStep& step : steps) {
        if (!out.empty())
            out += L" ";
        switch (step.kind) {
        case BuildStep::Kind::Open:
            out += L"[";
            break;
        case BuildStep::Kind::Close:
            out += L"](" + step.name + L"=" + step.target + L")";
            break;
        case BuildStep::Kind::Overflow:
            out += L"^";
            break;
        case BuildStep::Kind::Entry:
            switch (step.entry) {
            case EntryKind::Command:
                out += step.name + L"=" + step.target;
                break;
            case EntryKind::Title:
                out += L"T:" + step.name + step.target;
                break;
            case EntryKind::Separator:
                out += L"-" + step.name + step.target;
                break;
            case EntryKind::Folder:
                out += L"F:" + step.name + L"=" + step.target;
                break;
            default:
                out += L"?";
            }
        }
    }
    return out;
}

TEST(BuildPlanRules, StepsFollowTheFileInOrder) {
    struct Case {
        const char* name;
        const wchar_t* file;
        size_t maxDepth;
        const wchar_t* steps;
    };
    const Case cases[] = {
        {"entries of each kind", L"a = x.exe\r\n\r\nHeading = -\r\nDocs = C:\\Docs\\*\r\n", 25,
         L"a=x.exe - T:Heading F:Docs=C:\\Docs\\*"},
        {"a skipped entry makes no step", L"a = x.exe\r\nb = \\server\\share\r\nc = y.exe", 25,
         L"a=x.exe c=y.exe"},
        {"submenus end with their header's texts",
         L">Tools = tools.ico\r\nb = y.exe\r\n>Inner\r\n<\r\n<\r\nc = z.exe\r\n", 25,
         L"[ b=y.exe [ ](Inner=) ](Tools=tools.ico) c=z.exe"},
        {"a level too deep is one overflow step, without its entries",
         L">A\r\n>B\r\n>C\r\nc = z.exe\r\n<\r\nb = y.exe\r\n<\r\n<\r\nd = w.exe\r\n", 2,
         L"[ [ ^ b=y.exe ](B=) ](A=) d=w.exe"},
        {"an unclosed submenu ends with the file", L">A\r\na = x.exe\r\n", 25, L"[ a=x.exe ](A=)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMenuData model(L"root", L"", L"");
        model.Parse(c.file);
        std::vector<BuildStep> steps = PlanBuild(model, c.maxDepth);
        model.Clear(); // the steps keep their own texts
        EXPECT_EQ(DescribePlan(steps), c.steps);
    }
}

} // namespace
