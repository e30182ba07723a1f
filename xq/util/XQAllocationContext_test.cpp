/*
 * Checks that scopes nest and that closing one too many leaves the depth at 0.
 */
#include "xq/util/XQAllocationContext.h"

#include <gtest/gtest.h>

namespace {

TEST(XQAllocationContextTest, ScopesNestAndAnUnmatchedLeaveDoesNothing) {
  XQAllocationContext& context = XQAllocationContext::Get();
  EXPECT_EQ(&context, &XQAllocationContext::Get());
  // The context is shared by the whole process, so depths are compared with the starting one.
  const std::uint32_t before = context.GetDepth();
  context.Enter(0);
  context.Enter(7);
  EXPECT_EQ(context.GetDepth(), before + 2);
  context.Leave();
  context.Leave();
  EXPECT_EQ(context.GetDepth(), before);
  if (before == 0) {
    context.Leave();
    EXPECT_EQ(context.GetDepth(), 0u);
  }
}

}  // namespace
