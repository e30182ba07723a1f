#include "game/logic/ZORModelIds.h"

#include <gtest/gtest.h>

#include <string>

#include "game/logic/ZORLogicObject.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/animation/XQAnimationControllerEntry.h"
#include "xq/objectmanager/XQObject.h"

namespace {

class ZORModelIdsTest : public ::testing::Test {
 protected:
  ZORModelIdsTest() {
    Placed(10).XQObject::SetModel(&heroModel);
    Placed(11).XQObject::SetModel(&guardModel);
  }
  ~ZORModelIdsTest() override {
    Placed(10).XQObject::SetModel(nullptr);
    Placed(11).XQObject::SetModel(nullptr);
    XQSetModelIds(nullptr);
  }
  XQObject& Placed(std::uint32_t id) { return *w.Object(id).GetGraphicsObject(); }

  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{
      GameObjectBlock("hero", "\tS:\tloading_name_model = \"hero\"\r\n\tI:\tscene_status = 0\r\n") +
          GameObjectBlock("guard", "\tS:\tloading_name_model = \"guard\"\r\n") + GameObjectBlock("ctrl", ""),
      {{"hero", ZOR_LOBTYPE_PLAYER}, {"guard", 0xF0006}, {"ctrl", 0}}};
  FakeBoneModel heroModel;
  FakeBoneModel guardModel;
  FakeBoneModel strayModel;
  ZORModelIds ids{&w.Core()};
};

// A model is named by the placed object that carries it; an id from a saved
// game names that object's model, or nothing, never a fatal report.
TEST_F(ZORModelIdsTest, AModelIsNamedByTheLogicObjectWhosePlacedObjectCarriesIt) {
  EXPECT_EQ(ids.FindLogicObjectIdOfModel(&heroModel), 10);
  EXPECT_EQ(ids.FindLogicObjectIdOfModel(&guardModel), 11);
  EXPECT_EQ(ids.FindLogicObjectIdOfModel(&strayModel), -1);
  EXPECT_EQ(ids.FindLogicObjectIdOfModel(nullptr), -1);
  const struct {
    std::int32_t id;
    XQModel* model;
  } cases[] = {{10, &heroModel}, {11, &guardModel}, {12, nullptr} /* no position part */,
               {-1, nullptr},    {0, nullptr},      {100000, nullptr} /* beyond the processes */};
  for (const auto& c : cases) EXPECT_EQ(ids.GetModelOfLogicObjectId(c.id), c.model) << c.id;
}

// The animation controller's entries save their model by that id and find
// it again on load.
TEST_F(ZORModelIdsTest, AControllerEntryFindsItsModelAgainThroughTheIds) {
  XQSetModelIds(&ids);
  XQAnimationControllerEntry saved(&guardModel);
  const unsigned int id = saved.GetModelId();
  EXPECT_EQ(id, 11u);
  XQAnimationControllerEntry loaded(nullptr);
  loaded.SetModelId(id);
  EXPECT_EQ(loaded.GetModel(), &guardModel);
  loaded.SetModelId(0xFFFFFFFFu);
  EXPECT_EQ(loaded.GetModel(), nullptr);
}

}  // namespace
