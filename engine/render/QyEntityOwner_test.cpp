/*
 * Checks that the first of two live entity managers answers both lookups, and that the owner
 * lookup is null after both are destroyed.
 */
#include "engine/scene/QyEntityOwner.h"

#include <gtest/gtest.h>

#include "engine/render/QyEntityManager.h"

namespace {

TEST(QyEntityOwnerTest, TheFirstEntityManagerOwnsTheEntityClassesWhileItLives) {
  {
    QyEntityManager first;
    const QyEntityManager second;
    EXPECT_EQ(QyEntityOwner::Find(), static_cast<QyManagerBase*>(&first));
    EXPECT_EQ(QyEntityManager::Find(), &first);
  }
  EXPECT_EQ(QyEntityOwner::Find(), nullptr);
}

}  // namespace
