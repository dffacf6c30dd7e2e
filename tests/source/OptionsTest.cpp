// Command-line options: only --key=value arguments count, the last one wins.
#include <gtest/gtest.h>

#include "Options.h"

// The first '=' splits, so --a=b=c gives a the value b=c. An empty value is kept, an empty key is
// not, and the hyphens must come first.
TEST(Options, KeepsOnlyDoubleHyphenKeyEqualsValue) {
    OptionTable table;
    ParseArguments({L"--sid=work", L"--ini=C:\\My Settings\\nb.ini", L"--a=b=c", L"-x=1",
                    L"--=empty", L"--noequals", L"plain", L"x--y=1", L"--empty=", L"--sid=home"},
                   table);
    OptionTable expected = {
        {L"sid", L"home"}, {L"ini", L"C:\\My Settings\\nb.ini"}, {L"a", L"b=c"}, {L"empty", L""}};
    EXPECT_EQ(table, expected);
}
