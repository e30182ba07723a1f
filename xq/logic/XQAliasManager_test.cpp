/*
 * Exercises the alias table through the manager of a ScriptLogic's core: link depth, case,
 * replacement, removal, pooling and capacity. Tests that expect a fatal error create a
 * ScopedThrowingFatalReporter first, so that the report arrives as a QyFatalException.
 */
#include "xq/logic/XQAliasManager.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ScriptFixture.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

TEST(XQAliasManagerTest, ChainOfThreeResolvesAndFourthLinkIsTooDeep) {
  ScopedThrowingFatalReporter reporter;
  ScriptLogic logic;
  XQAliasManager& aliases = *logic.Core().GetAliasManager();
  aliases.SetAlias("a", "b");
  aliases.SetAlias("b", "c");
  aliases.SetAlias("c", "d");
  const char* out = nullptr;
  EXPECT_TRUE(aliases.ResolveObjectName("a", out));
  EXPECT_STREQ(out, "d");
  // Makes a, b, c, d, e a chain of four links, one more than resolves.
  aliases.SetAlias("d", "e");
  try {
    aliases.ResolveObjectName("a", out);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Aliases nested too deeply looking up 'a' (maximum depth is 4)");
  }
}

TEST(XQAliasManagerTest, SelfAliasCaseAndReplacement) {
  ScriptLogic logic;
  XQAliasManager& aliases = *logic.Core().GetAliasManager();
  aliases.SetAlias("self", "self");
  const char* out = nullptr;
  // "SELF" has the hash of "self", and the entry leads back to its own index, so resolution stops
  // after one link and counts as a success.
  EXPECT_TRUE(aliases.ResolveObjectName("SELF", out));
  EXPECT_STREQ(out, "self");
  aliases.SetAlias("my", "one");
  // Hits the entry of "my" and replaces its target, so the count stays at two: "self" and "my".
  aliases.SetAlias("MY", "two");
  EXPECT_EQ(aliases.GetNumAliases(), 2u);
  EXPECT_TRUE(aliases.ResolveName("my", out));
  EXPECT_STREQ(out, "two");
  EXPECT_FALSE(aliases.ResolveName("nobody", out));
  EXPECT_EQ(out, nullptr);
  EXPECT_FALSE(aliases.ResolveObjectName("nobody", out));
  EXPECT_STREQ(out, "nobody");
}

TEST(XQAliasManagerTest, RemovingFromTheMiddleKeepsTheRestFindable) {
  ScriptLogic logic;
  XQAliasManager& aliases = *logic.Core().GetAliasManager();
  for (int i = 0; i < 10; ++i)
    aliases.SetAlias(("alias" + std::to_string(i)).c_str(), ("t" + std::to_string(i)).c_str());
  EXPECT_TRUE(aliases.RemoveAlias("alias5"));
  EXPECT_FALSE(aliases.RemoveAlias("alias5"));
  // The table is ordered by hash, not by number, so every name is looked up again to show that the
  // search still works on both sides of the closed gap.
  for (int i = 0; i < 10; ++i) {
    const char* out = nullptr;
    EXPECT_EQ(aliases.ResolveName(("alias" + std::to_string(i)).c_str(), out), i != 5);
    if (i != 5) {
      EXPECT_EQ(std::string(out), "t" + std::to_string(i));
    }
  }
}

TEST(XQAliasManagerTest, TargetsArePooledAndTheTableIsBounded) {
  ScopedThrowingFatalReporter reporter;
  ScriptLogic logic;
  XQAliasManager& aliases = *logic.Core().GetAliasManager();
  {
    std::string borrowed = "temporary";
    aliases.SetAlias("x", borrowed.c_str());
    // Changes the buffer, which then goes out of scope; a table that had kept the caller's pointer
    // would not give "temporary" below.
    borrowed = "overwritten";
  }
  const char* out = nullptr;
  aliases.ResolveName("x", out);
  EXPECT_STREQ(out, "temporary");
  const std::size_t pooled = logic.Core().GetPoolSize();
  aliases.SetAlias("y", "temporary");
  // The same text as the target of "x" is found in the pool, so nothing is added.
  EXPECT_EQ(logic.Core().GetPoolSize(), pooled);
  // Starts at the current count of 2 ("x" and "y") and adds 126 names, filling the table to
  // exactly 128.
  for (std::uint32_t i = aliases.GetNumAliases(); i < MAX_ALIASES; ++i) {
    aliases.SetAlias(("n" + std::to_string(i)).c_str(), "t");
  }
  EXPECT_THROW(aliases.SetAlias("one_more", "t"), QyFatalException);
}

}  // namespace
