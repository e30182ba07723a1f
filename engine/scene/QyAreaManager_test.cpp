#include "engine/scene/QyAreaManager.h"

#include <gtest/gtest.h>

#include "engine/scene/QyDefAreaNode.h"

namespace {

QyDefAreaNode* Area(QyAreaManager& manager, const QyVector3& minimum, const QyVector3& maximum) {
  auto* area = new QyDefAreaNode;
  area->GetBounds().AddPoint(minimum);
  area->GetBounds().AddPoint(maximum);
  manager.AppendDefNode(area);
  return area;
}

TEST(QyAreaManagerTest, FindsTheFirstListedAreaHoldingThePoint) {
  QyAreaManager manager;
  EXPECT_EQ(QyAreaManager::Find(), &manager);
  EXPECT_STREQ(manager.QyNodeBase::GetName(), "QyAreaManager");
  QyDefAreaNode* skipped = Area(manager, QyVector3(0, 0, 0), QyVector3(10, 10, 10));
  skipped->SetBaseFlags(skipped->GetBaseFlags() | 0x10000000);
  QyDefAreaNode* first = Area(manager, QyVector3(0, 0, 0), QyVector3(5, 5, 5));
  QyDefAreaNode* second = Area(manager, QyVector3(0, 0, 0), QyVector3(10, 10, 10));
  manager.AppendDefNode(new QyDefNode);  // not an area

  EXPECT_EQ(manager.FindDefAreaAtPoint(QyVector3(1, 1, 1)), first);
  EXPECT_EQ(manager.FindDefAreaAtPoint(QyVector3(5, 5, 5)), first);  // ends included
  EXPECT_EQ(manager.FindDefAreaAtPoint(QyVector3(5, 5, 5.5f)), second);
  EXPECT_EQ(manager.FindDefAreaAtPoint(QyVector3(-1, 0, 0)), nullptr);
  EXPECT_EQ(second->GetRefCount(), 1);  // the handles it gave are gone
}

}  // namespace
