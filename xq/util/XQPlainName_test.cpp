/*
 * Runs a table of accepted and refused names through the check, with null and the empty string
 * among the refused.
 */
#include "xq/util/XQPlainName.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
  const char* name;
  bool plain;
};

// Two dots in a row are refused even inside a name: "a..b" fails while "a.b" and "name." pass.
TEST(XQPlainNameTest, OnlyNamesWithoutSeparatorsDrivesOrParentStepsArePlain) {
  const NameCase cases[] = {
      {"section01", true}, {"a.b", true},    {".hidden", true}, {"name.", true},   {nullptr, false},
      {"", false},         {".", false},     {"..", false},     {"a/b", false},    {"a\\b", false},
      {"/abs", false},     {"\\abs", false}, {"c:", false},     {"c:name", false}, {"..\\up", false},
      {"a..b", false},     {"up..", false},  {"trail/", false},
  };
  for (const NameCase& c : cases) EXPECT_EQ(XQIsPlainName(c.name), c.plain) << (c.name ? c.name : "(null)");
}

}  // namespace
