#pragma once
// Table tests of functions that read two texts out of one (a target and its
// icon, a program and its arguments): the rows and the loop over them.
#include <cstddef>
#include <utility>
#include <gtest/gtest.h>

#include "TString.h"
#include "TestSupport.h"

namespace nbtest {

// One row: the input and the two parts it should give.
struct TwoPartRow {
    const wchar_t* input;
    const wchar_t* first;
    const wchar_t* second;
};

// Checks `parts`, which turns an input into a std::pair<TString, TString>,
// against every row; a failure names the part and the row's input.
template <std::size_t N, typename Parts>
void ExpectTwoParts(const TwoPartRow (&rows)[N], Parts parts) {
    for (const TwoPartRow& row : rows) {
        const std::pair<TString, TString> got = parts(TString(row.input));
        EXPECT_EQ(got.first, row.first) << "first part of " << Narrow(row.input);
        EXPECT_EQ(got.second, row.second) << "second part of " << Narrow(row.input);
    }
}

} // namespace nbtest
