/*
 * Checks how typed parts are saved: the size and parent of their field lists, a round trip through
 * a save image, and the refusal of chunks that are absent or of the wrong size. The parts are
 * built directly on one plain owner, so the tests choose the chunk instances themselves. Wait
 * targets depend on the global logic clock, which the round trip changes between saving and
 * loading.
 */
#include "xq/logic/XQLogicObjectBase.h"

#include <gtest/gtest.h>

#include "tests/support/FakeLogic.h"
#include "tests/support/SavedRecords.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectSceneManager.h"
#include "xq/logic/XQLogicObjectNoPosition.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkId.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

using namespace savedrecords;

const char* const kTyped = XQLogicObjectBase::GetTypedChunkId();

TEST(XQLogicObjectSaveTest, ListsAndSizes) {
  FakeLogic logic;
  XQLogicObject& owner = logic.Core().AddPlainProcess();
  EXPECT_STREQ(kTyped, "TYPEDLOB");
  XQLogicObjectNoPosition plain(&owner);
  XQLogicForChaptersForSetsObjectSceneManager scene(&owner);
  EXPECT_EQ(plain.GetSaveItems().TotalBytes(), 0u);
  EXPECT_FALSE(plain.GetSaveItems().HasItems());
  // Compares addresses: a plain part adds no fields and so hands out the base's own list object.
  EXPECT_EQ(&plain.GetSaveItems(), &XQLogicObjectBase::GetBaseSaveItems());
  EXPECT_EQ(scene.GetSaveItems().TotalBytes(), 4u);
  EXPECT_EQ(scene.GetSaveItems().GetParent(), &XQLogicObjectBase::GetBaseSaveItems());
  XQLogicForChaptersObjectSceneManager chapterScene(&owner);
  EXPECT_EQ(&chapterScene.GetSaveItems(), &scene.GetSaveItems());
}

// The game writes one typed chunk per logic object, in id order, with the id
// as instance; id 0 is found with instance 0, which matches any instance, so
// it relies on its chunk being the first of them.
TEST(XQLogicObjectSaveTest, TypedChunksPerLogicObjectRoundTrip) {
  FakeLogic logic;
  XQLogicObject& owner = logic.Core().AddPlainProcess();
  g_logicClock = 100.0f;
  XQLogicObjectNoPosition first(&owner);
  XQLogicForChaptersForSetsObjectSceneManager scene(&owner);
  scene.m_sceneTimeToWaitUntil = 105.0f;  // 5 s ahead
  XQLogicForChaptersObjectSceneManager past(&owner);
  past.m_sceneTimeToWaitUntil = 98.0f;  // already over
  XQLogicObjectBase* parts[] = {&first, &scene, &past};

  XQSaveGame save(20);
  for (std::uint32_t id = 0; id < 3; ++id) Save(save, parts[id]->GetSaveItems(), parts[id], kTyped, id);
  XQSaveGameImage image(save);
  // The typed chunks of ids 0 to 2 are read at indexes 1 to 3; the plain part's chunk exists but
  // holds no bytes.
  EXPECT_EQ(Data(image, 1).size(), 0u);
  // Targets are stored relative to the clock: 105 - 100 = 5, and 98 - 100 = -2 for the wait that
  // is over.
  EXPECT_EQ(FloatAt(Data(image, 2), 0), 5.0f);
  EXPECT_EQ(FloatAt(Data(image, 3), 0), -2.0f);

  g_logicClock = 0.0f;  // the clock was reset in between
  XQLogicObjectNoPosition firstLoaded(&owner);
  XQLogicForChaptersForSetsObjectSceneManager sceneLoaded(&owner);
  XQLogicForChaptersObjectSceneManager pastLoaded(&owner);
  XQLogicObjectBase* loaded[] = {&firstLoaded, &sceneLoaded, &pastLoaded};
  for (std::uint32_t id = 0; id < 3; ++id)
    EXPECT_EQ(Load(image, loaded[id]->GetSaveItems(), loaded[id], kTyped, 0, id), XQSaveItems::kLoadOk) << id;
  // Loading adds the current clock, now 0, so the distances 5 and -2 come back as the targets
  // themselves.
  EXPECT_EQ(sceneLoaded.m_sceneTimeToWaitUntil, 5.0f);
  EXPECT_EQ(pastLoaded.m_sceneTimeToWaitUntil, -2.0f);
  // Instance 0 matches any chunk of this identifier, so getting id 0 back shows that its chunk
  // comes first.
  EXPECT_EQ(image.FindChunk(nullptr, XQSaveGameChunkId(kTyped, 0, 0), 0)->GetInstance(), 0u);
}

TEST(XQLogicObjectSaveTest, MissingOrMalformedTypedChunkIsRefused) {
  FakeLogic logic;
  XQLogicObject& owner = logic.Core().AddPlainProcess();
  XQSaveGame save(20);
  XQLogicObjectNoPosition plain(&owner);
  Save(save, plain.GetSaveItems(), &plain, kTyped, 1);
  XQSaveGameImage image(save);

  XQLogicForChaptersObjectSceneManager scene(&owner);
  // The only typed chunk was saved with instance 1, so asking for 7 finds none.
  EXPECT_EQ(Load(image, scene.GetSaveItems(), &scene, kTyped, 0, 7), XQSaveItems::kLoadNoChunk);
  // The empty record of a plain typed part does not fit the scene's list.
  EXPECT_EQ(Load(image, scene.GetSaveItems(), &scene, kTyped, 0, 1), XQSaveItems::kLoadSizeMismatch);
}

}  // namespace
