// A character's collision after its model is loaded: the model's polygonal
// unit when the loader makes one, and always the character's own sphere.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/characters/ZORActorAgile.h"
#include "game/logic/ZORLogicObjectActor.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/SetsWorld.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionLevelPolygonal.h"
#include "xq/collision/XQCollisionUnitMathematicalSphere.h"
#include "xq/objectmanager/XQCollisionModel.h"

namespace {

// A loader whose models have no polygonal collision unit, or that refuses
// every model file.
class ChoosyLoader : public RecordingLoaderQy {
 public:
  ChoosyLoader(bool units, bool models) : m_units(units), m_models(models) {}
  XQModel* LoadModel(const char* /*file*/, const char* /*modelName*/, XQLogicObject* /*owner*/,
                     const void* /*extra*/) override {
    if (!m_models) return nullptr;
    // A walking character's model has its toes.
    auto* model = new FakeBoneModel;
    model->AddBone(ZOR_BONE_LEFT_TOE, XQVector3(-0.1f, 0.0f, 0.1f));
    model->AddBone(ZOR_BONE_RIGHT_TOE, XQVector3(0.1f, 0.0f, 0.1f));
    return model;
  }
  XQCollisionUnitPolygonalQyDynamic* CreateDynamicCollisionUnit() override {
    return m_units ? RecordingLoaderQy::CreateDynamicCollisionUnit() : nullptr;
  }

 private:
  bool m_units;
  bool m_models;
};

// Every character ends up with a collision model holding its sphere level
// (the sphere standing on its feet, 0.1 wider than its radius, and the walking
// body's line sensor), whether or
// not the loader gave the model a polygonal unit, and even when the model
// did not load: a character that is there collides and is collided with.
TEST(ZORLogicObjectActorModelTest, EveryCharacterGetsItsSphereLevelWithOrWithoutAPolygonalUnit) {
  const struct {
    const char* what;
    bool units;
    bool models;
    bool model;
    std::uint32_t polygonalUnits;
  } cases[] = {
      {"a model with its polygonal unit", true, true, true, 1},
      {"a model without a polygonal unit", false, true, true, 0},
      {"a model the loader refused", true, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedThrowingFatalReporter reporter;
    GameLogicWorld world{
        GameObjectBlock(
            "guard", PositionedObjectVariables(
                         0, "\tF:\tcolli_sphere_radius = 0.3\r\n\tS:\tloading_name_model = \"guard\"\r\n")),
        {{"guard", 0xF0006}}};
    world.Platform().SetLoader(std::make_unique<ChoosyLoader>(c.units, c.models));
    world.files = {"data/paris/graphics/objects/guard/guard.qpc"};
    auto& typed = dynamic_cast<ZORLogicObjectActor&>(*world.Object(10).GetTypedObject());
    typed.LoadModel("guard", "");

    auto& body = dynamic_cast<ZORActorAgile&>(*typed.GetGraphicObject());
    EXPECT_EQ(body.GetModel() != nullptr, c.model);
    XQCollisionModel* collision = body.GetCollisionModel();
    ASSERT_NE(collision, nullptr);
    const auto* polygonal =
        dynamic_cast<const XQCollisionLevelPolygonal*>(collision->GetLevel(XQCollisionModel::kPolygonalBit));
    EXPECT_EQ(polygonal ? polygonal->GetNumUnits() : 0u, c.polygonalUnits);
    const XQCollisionLevel* spheres = collision->GetLevel(0);
    ASSERT_NE(spheres, nullptr);
    ASSERT_EQ(spheres->GetNumUnits(), 2u);  // the sphere, then the agile body's line sensor
    const auto* sphere = dynamic_cast<const XQCollisionUnitMathematicalSphere*>(spheres->GetUnit(0));
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->m_localRadius, 0.4f);
    EXPECT_FLOAT_EQ(sphere->m_localCentre.y, 0.3f);
  }
}

}  // namespace
