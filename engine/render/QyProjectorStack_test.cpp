/*
 * Checks that QyProjectorStack::Find reaches the live projector manager and that sections
 * submitted through that interface arrive there.
 */
#include "engine/draw/QyProjectorStack.h"

#include <gtest/gtest.h>

#include "engine/draw/QyDeferredSection.h"
#include "engine/render/QyProjectorManager.h"
#include "tests/support/RecordingProjectorManager.h"

namespace {

TEST(QyProjectorStackTest, FindAnswersTheFirstProjectorManagerWhileItLives) {
  {
    QyProjectorManager first;
    // A second manager alive at the same time must not take the first one's place; both end with
    // this scope, before the null check.
    const QyProjectorManager second;
    EXPECT_EQ(QyProjectorStack::Find(), static_cast<QyProjectorStack*>(&first));
    EXPECT_EQ(QyProjectorManager::Find(), &first);
  }
  EXPECT_EQ(QyProjectorStack::Find(), nullptr);
}

TEST(QyProjectorStackTest, SectionsOfferedThroughItReachTheProjectorManager) {
  RecordingProjectorManager projectors;
  QyProjectorStack* stack = QyProjectorStack::Find();
  ASSERT_EQ(stack, static_cast<QyProjectorStack*>(&projectors));
  const QyDeferredSection section;
  stack->SubmitProjectedSections(section);
  EXPECT_EQ(projectors.offered.size(), 1u);
}

}  // namespace
