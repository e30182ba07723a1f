#include "xq/objectmanager/XQObjectManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ThrowingFatalReporter.h"
#include "xq/objectmanager/XQObject.h"

namespace {

struct Objects {
  explicit Objects(std::vector<int> priorities) : all(priorities.size()) {
    for (std::size_t i = 0; i < all.size(); ++i) all[i].m_renderingPriority = priorities[i];
  }
  std::vector<XQObject> all;
};

TEST(XQObjectManagerTest, ObjectsStayInDescendingPriorityEqualOnesInArrivalOrder) {
  Objects o({5, 9, 5, 1});
  XQObjectManager manager;
  for (XQObject& object : o.all) manager.AddObject(&object);
  EXPECT_EQ(manager.GetObjects(), (std::vector<XQObject*>{&o.all[1], &o.all[0], &o.all[2], &o.all[3]}));
  EXPECT_EQ(o.all[0].GetObjectManager(), &manager);

  // A removed object leaves its slot empty; a fitting insertion fills it.
  manager.RemoveObject(&o.all[0]);
  EXPECT_EQ(o.all[0].GetObjectManager(), nullptr);
  EXPECT_EQ(manager.GetObjects(), (std::vector<XQObject*>{&o.all[1], nullptr, &o.all[2], &o.all[3]}));
  Objects more({9});
  manager.AddObject(&more.all[0]);
  EXPECT_EQ(manager.GetObjects(), (std::vector<XQObject*>{&o.all[1], &more.all[0], &o.all[2], &o.all[3]}));

  // A new priority re-sorts the object.
  o.all[3].m_renderingPriority = 7;
  manager.UpdateObjectPriority(&o.all[3]);
  EXPECT_EQ(manager.GetObjects(),
            (std::vector<XQObject*>{&o.all[1], &more.all[0], &o.all[3], &o.all[2], nullptr}));
  manager.RemoveObject(&o.all[0]);  // not there: nothing
  EXPECT_EQ(manager.GetObjects().size(), 5u);
}

TEST(XQObjectManagerTest, FlushRefusesWhileObjectsRemain) {
  ScopedThrowingFatalReporter reporter;
  Objects o({1});
  XQObjectManager manager;
  manager.AddObject(&o.all[0]);
  EXPECT_EQ(QyFatalTextOf([&] { manager.Flush(); }),
            "XQObjectManager::Flush() - Flush attempted when some objects are still in the objects array.");
  EXPECT_EQ(manager.GetObjects().size(), 1u);
  manager.RemoveObject(&o.all[0]);
  manager.Flush();
  EXPECT_TRUE(manager.GetObjects().empty());
}

}  // namespace
