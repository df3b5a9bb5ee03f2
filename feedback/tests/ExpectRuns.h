#pragma once
// Compares a document's runs with a table, run by run, naming the first that differs.

#include "feedback/DocumentRuns.h"

#include <gtest/gtest.h>

namespace feedback::test {

inline void ExpectRuns(const DocumentRuns& actual, const DocumentRuns& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].style, expected[i].style) << "run " << i << ": " << expected[i].text.c_str();
        EXPECT_STREQ(actual[i].text.c_str(), expected[i].text.c_str()) << "run " << i;
    }
}

} // namespace feedback::test
