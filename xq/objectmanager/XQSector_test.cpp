/*
 * Checks who deletes a model by counting destructor runs. Counting subclasses raise an outside
 * counter when destroyed, and the tests compare it after each replacement, removal and scope end.
 * The counters are declared before the objects that refer to them, so they outlive them.
 */
#include "xq/objectmanager/XQSector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQModel.h"

namespace {

class CountedModel : public XQModel {
 public:
  explicit CountedModel(int& deleted) : m_deleted(deleted) {}
  ~CountedModel() override { ++m_deleted; }
  // The overrides below are inert; only the destructor matters here.
  QyNodePtr GetEntity() override { return {}; }
  QyNodePtr GetSecondNode() override { return {}; }
  void SetLocalTransform(const XQMatrix4&, int) override {}

 private:
  int& m_deleted;
};

class CountedCollisionModel : public XQCollisionModel {
 public:
  explicit CountedCollisionModel(int& deleted) : m_deleted(deleted) {}
  ~CountedCollisionModel() override { ++m_deleted; }

 private:
  int& m_deleted;
};

TEST(XQSectorTest, ASectorOwnsItsModelsOtherObjectsDoNot) {
  int models = 0;
  int collisions = 0;
  {
    XQSector sector;
    EXPECT_EQ(sector.m_type, 3);
    sector.SetModel(new CountedModel(models));
    sector.SetModel(new CountedModel(models));  // the first is deleted
    EXPECT_EQ(models, 1);
    sector.SetCollisionModel(new CountedCollisionModel(collisions));
    sector.SetCollisionModel(new CountedCollisionModel(collisions));
    EXPECT_EQ(collisions, 1);
    sector.RemoveCollisionModel();
    EXPECT_EQ(collisions, 2);
    EXPECT_EQ(sector.GetCollisionModel(), nullptr);
    sector.SetCollisionModel(new CountedCollisionModel(collisions));
  }
  // One model went on replacement and the second with the scope; a collision model also went by
  // explicit removal, hence 2 and 3.
  EXPECT_EQ(models, 2);
  EXPECT_EQ(collisions, 3);

  // A placed object only refers to its model.
  CountedModel kept(models);
  {
    XQObject object;
    object.SetModel(&kept);
    object.SetModel(nullptr);
  }
  // Still 2: `kept` is a local that dies after this check.
  EXPECT_EQ(models, 2);
}

}  // namespace
