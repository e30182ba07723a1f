#include "engine/core/QyClassRegistry.h"

#include <gtest/gtest.h>

#include "engine/core/QyClassDesc.h"

namespace {

TEST(QyClassRegistryTest, DestroyEmptiesTheRegistryAndRegisteringStartsANewOne) {
  QyClassDesc first;
  QyClassDesc second;
  QyClassRegistry::Add(&first);
  QyClassRegistry::Add(&second);
  EXPECT_EQ(QyClassRegistry::GetCount(), 2u);
  QyClassRegistry::Destroy();
  EXPECT_EQ(QyClassRegistry::GetCount(), 0u);
  QyClassRegistry::Destroy();  // nothing left to destroy
  QyClassRegistry::Add(&first);
  EXPECT_EQ(QyClassRegistry::GetCount(), 1u);
  QyClassRegistry::Destroy();
  EXPECT_EQ(first.GetManager(), nullptr);
}

}  // namespace
