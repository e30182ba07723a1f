#include "game/objectmanager/ZORObjectManagerForSets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORPathFinder.h"
#include "game/logic/ZORAnimCutsceneLoader.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/SetLoadingPlatform.h"
#include "xq/objectmanager/XQObject.h"

namespace {

TEST(ZORObjectManagerForSetsTest, PathFilesLieBesideTheSetFile) {
  const struct {
    const char* set;
    const char* walk;
    const char* fly;
  } cases[] = {
      {"data\\sets\\x.set", "data\\sets\\x.path", "data\\sets\\x_fly.path"},
      {"c:/sets/x.y.set", "c:/sets/x.y.path", "c:/sets/x.y_fly.path"},
      {"x.set", "x.path", "x_fly.path"},
      {"sets.d/x", "sets.d/x.path", "sets.d/x_fly.path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    EXPECT_EQ(ZORObjectManagerForSets::WalkPathFile(c.set), c.walk);
    EXPECT_EQ(ZORObjectManagerForSets::FlightPathFile(c.set), c.fly);
  }
}

TEST(ZORObjectManagerForSetsTest, LoadSetLoadsPathsThenTheSetThenPuzzlesAndRoamPoints) {
  SetLoadingPlatform platform;
  platform.files["sets/x.set"] = SetImageBuilder::Minimal().Build();
  ZORObjectManagerForSets objects;
  objects.LoadSet("x", "sets/x.set");
  EXPECT_EQ(ZORPathFinder::Instance().GetWalkPathFile(), "sets/x.path");
  EXPECT_FLOAT_EQ(ZORPathFinder::Instance().GetNodeRadius(), 0.15f);
  EXPECT_EQ(objects.GetBirdManager().GetFlightPathFile(), "sets/x_fly.path");
  ASSERT_TRUE(objects.IsSetReady());
  EXPECT_EQ(objects.GetBoxPuzzleManager().GetSet(), &objects.GetSetImage());
  EXPECT_EQ(objects.GetBoxPuzzleManager().GetObjectManager(), &objects);
  EXPECT_EQ(objects.GetRoamPointList().GetSet(), &objects.GetSetImage());

  const float cutscenes = ZORAnimCutsceneLoader::Instance().GetUpdatedTime();
  objects.Update(0.25f, XQVector3(0, 0, 0));
  EXPECT_FLOAT_EQ(objects.GetBirdManager().GetUpdatedTime(), 0.25f);
  EXPECT_FLOAT_EQ(ZORAnimCutsceneLoader::Instance().GetUpdatedTime(), cutscenes + 0.25f);

  objects.DeleteSet();
  EXPECT_FALSE(objects.HasSetData());
  EXPECT_EQ(objects.GetBoxPuzzleManager().GetSet(), nullptr);
  EXPECT_EQ(objects.GetRoamPointList().GetSet(), nullptr);
}

class NamedObject : public XQObject {
 public:
  NamedObject(std::vector<std::string>& log, std::string name, int priority)
      : m_log(log), m_name(std::move(name)) {
    m_renderingPriority = priority;
  }
  void Render(XQRenderer*) override { m_log.push_back(m_name); }

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

TEST(ZORObjectManagerForSetsTest, RenderObjectsDrawsTwoRangesAndNoSectors) {
  SetLoadingPlatform platform;
  platform.files["sets/x.set"] = SetImageBuilder::Minimal().Build();
  ZORObjectManagerForSets objects;
  objects.LoadSet("x", "sets/x.set");
  NamedObject low(platform.log, "low", -10000000);
  NamedObject minus(platform.log, "minus", -5);
  NamedObject mid(platform.log, "mid", 999);
  NamedObject high(platform.log, "high", 1000);
  NamedObject top(platform.log, "top", 10000000);
  for (XQObject* o : std::initializer_list<XQObject*>{&low, &minus, &mid, &high, &top}) objects.AddObject(o);
  platform.log.clear();
  objects.RenderObjects(nullptr);
  EXPECT_EQ(platform.log, (std::vector<std::string>{"minus", "mid", "high"}));
  for (XQObject* o : std::initializer_list<XQObject*>{&low, &minus, &mid, &high, &top})
    objects.RemoveObject(o);
}

}  // namespace
