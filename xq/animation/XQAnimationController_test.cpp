#include "xq/animation/XQAnimationController.h"

#include <gtest/gtest.h>

#include "tests/support/FakeAnimation.h"
#include "tests/support/SavedRecords.h"
#include "xq/animation/XQAnimationControllerEntry.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

using namespace savedrecords;

XQAnimationControllerEntry* Add(XQAnimationController& c, XQAnimation* animation) {
  XQAnimationControllerEntry* entry = c.NewEntry();
  entry->m_animation = animation;
  c.AddEntry(entry);
  return entry;
}

class XQAnimationControllerSaveTest : public ::testing::Test {
 protected:
  // Two entries: the first with an instance (time 1.5) on the model of logic
  // object 4, the second of a tagged animation without an instance.
  std::uint32_t SaveTwoEntries(XQSaveGame& save) {
    FakeAnimation* walk = m_platform.Animations().Add("walk");
    FakeAnimation* tagged = m_platform.Animations().Add("people$wave");
    XQAnimationControllerEntry* first = Add(m_controller, walk);
    first->m_startTimeDelay = 0.25f;
    first->m_startAsLooping = 1;
    auto* instance = new FakeAnimationInstance(walk, &m_model);
    instance->m_time = 1.5f;
    first->SetInstance(instance);
    Add(m_controller, tagged)->SetModelId(0xFFFFFFFFu);  // no model
    m_controller.m_paused = 1;
    m_controller.m_timeIncrementAtLastEvaluate = 0.04f;
    return Save(save, m_controller.GetSaveItems(), &m_controller, XQAnimationController::GetSaveId());
  }

  AnimationTestPlatform m_platform;
  RecordingModelIds m_ids;
  FakeModel m_model{false};
  XQAnimationControllerSkeleton m_controller{&m_model, 4};
};

TEST_F(XQAnimationControllerSaveTest, RecordsAndChunkOrder) {
  m_ids.m_models[4] = &m_model;
  EXPECT_EQ(m_controller.GetSaveItems().TotalBytes(), 20u);
  XQAnimationControllerEntry probe(nullptr);
  EXPECT_EQ(probe.GetSaveItems().TotalBytes(), 24u);
  EXPECT_STREQ(probe.GetSaveId(), "ACE_____");

  XQSaveGame save(20);
  const std::uint32_t number = SaveTwoEntries(save);
  XQSaveGameImage image(save);
  EXPECT_EQ(Idents(image),
            (std::vector<std::string>{"ANIMINST", "ACE_____", "ACE_____", "HPA_____", "ANIMCTRL"}));
  EXPECT_EQ(number, 5u);
  const Bytes ctrl = Data(image, 5);
  ASSERT_EQ(ctrl.size(), 20u);
  EXPECT_EQ(U32At(ctrl, 0), 2u);
  EXPECT_EQ(U32At(ctrl, 4), 4u);  // the "HPA_____" chunk
  EXPECT_EQ(U32At(ctrl, 8), 1u);
  EXPECT_EQ(U32At(ctrl, 12), 3u);
  EXPECT_EQ(Data(image, 4), (Bytes{2, 0, 0, 0, 3, 0, 0, 0}));
  const Bytes entry = Data(image, 2);
  ASSERT_EQ(entry.size(), 24u);
  EXPECT_STREQ(Chunk(image, 2)->GetString(U32At(entry, 0)), "walk");
  EXPECT_EQ(FloatAt(entry, 4), 0.25f);
  EXPECT_EQ(U32At(entry, 12), 1u);                    // handle
  EXPECT_EQ(U32At(entry, 16), 4u);                    // model of logic object 4
  EXPECT_EQ(U32At(entry, 20), 1u);                    // its instance's chunk
  EXPECT_EQ(U32At(Data(image, 3), 16), 0xFFFFFFFFu);  // the second entry has no model id
  EXPECT_EQ(U32At(Data(image, 3), 20), 0u);
}

TEST_F(XQAnimationControllerSaveTest, RoundTripReplacesEntries) {
  m_ids.m_models[4] = &m_model;
  XQSaveGame save(20);
  const std::uint32_t number = SaveTwoEntries(save);
  XQSaveGameImage image(save);

  XQAnimationControllerSkeleton loaded(nullptr, 4);
  Add(loaded, nullptr);
  Add(loaded, nullptr);
  Add(loaded, nullptr);  // three stale entries, replaced by two
  ASSERT_EQ(Load(image, loaded.GetSaveItems(), &loaded, "ANIMCTRL", number), XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_numberOfEntries, 2u);
  EXPECT_EQ(loaded.GetEntry(2), nullptr);
  EXPECT_EQ(loaded.m_handleAssigner, 3u);
  EXPECT_EQ(loaded.m_paused, 1u);
  EXPECT_EQ(loaded.m_timeIncrementAtLastEvaluate, 0.04f);
  XQAnimationControllerEntry* first = loaded.GetEntry(0);
  EXPECT_STREQ(first->m_animation->GetName(), "walk");
  EXPECT_EQ(first->GetModel(), &m_model);
  EXPECT_EQ(first->m_handle, 1u);
  auto* instance = static_cast<FakeAnimationInstance*>(first->GetInstance());
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->m_time, 1.5f);
  EXPECT_EQ(instance->m_resyncCalls, 1);
  XQAnimationControllerEntry* second = loaded.GetEntry(1);
  EXPECT_STREQ(second->m_animation->GetName(), "people$wave");
  EXPECT_EQ(second->GetInstance(), nullptr);
  EXPECT_EQ(second->GetModel(), nullptr);
  EXPECT_EQ(second->m_handle, 2u);
  // The file part of a tagged name is loaded first; a plain name loads itself.
  EXPECT_EQ(m_platform.Animations().m_filesLoaded, (std::vector<std::string>{"walk", "people"}));
}

TEST_F(XQAnimationControllerSaveTest, EmptyControllerClearsEntries) {
  XQSaveGame save(20);
  const std::uint32_t number = Save(save, m_controller.GetSaveItems(), &m_controller, "ANIMCTRL");
  XQSaveGameImage image(save);
  EXPECT_EQ(Idents(image), (std::vector<std::string>{"HPA_____", "ANIMCTRL"}));
  EXPECT_EQ(Data(image, 1).size(), 0u);
  XQAnimationControllerSkeleton loaded(nullptr, 2);
  Add(loaded, nullptr);
  ASSERT_EQ(Load(image, loaded.GetSaveItems(), &loaded, "ANIMCTRL", number), XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_numberOfEntries, 0u);
  EXPECT_EQ(loaded.GetEntry(0), nullptr);
}

TEST_F(XQAnimationControllerSaveTest, NameWithDollarAtIndexOneLoadsFilePart) {
  m_platform.Animations().Add("a$tag");
  Add(m_controller, m_platform.Animations().GetAnimation("a$tag"));
  XQSaveGame save(20);
  const std::uint32_t number = Save(save, m_controller.GetSaveItems(), &m_controller, "ANIMCTRL");
  XQSaveGameImage image(save);
  XQAnimationControllerSkeleton loaded(nullptr, 1);
  ASSERT_EQ(Load(image, loaded.GetSaveItems(), &loaded, "ANIMCTRL", number), XQSaveItems::kLoadOk);
  EXPECT_EQ(m_platform.Animations().m_filesLoaded, (std::vector<std::string>{"a"}));
}

TEST_F(XQAnimationControllerSaveTest, MalformedRecordsAreRefused) {
  XQSaveGame save(20);
  const std::uint32_t number = SaveTwoEntries(save);
  XQSaveGameImage image(save);

  // A count above the capacity fails before the entries are touched.
  XQAnimationControllerSkeleton small(nullptr, 1);
  XQAnimationControllerEntry* kept = Add(small, nullptr);
  EXPECT_EQ(Load(image, small.GetSaveItems(), &small, "ANIMCTRL", number), XQSaveItems::kLoadFailed);
  EXPECT_EQ(small.m_numberOfEntries, 1u);
  EXPECT_EQ(small.GetEntry(0), kept);

  // The entry list's size must match the count read.
  std::vector<std::uint8_t> bytes(image.GetData(), image.GetData() + image.GetSize());
  const XQSaveGameChunkHeader* ctrl = Chunk(image, number);
  Bytes record = Data(image, number);
  record[0] = 1;  // one entry, but the list holds two
  std::copy(record.begin(), record.end(), bytes.begin() + ctrl->GetOffset() + 32);
  XQSaveGameImage tampered(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  ASSERT_TRUE(tampered.IsValid());
  XQAnimationControllerSkeleton loaded(nullptr, 4);
  EXPECT_EQ(Load(tampered, loaded.GetSaveItems(), &loaded, "ANIMCTRL", number), XQSaveItems::kLoadFailed);
}

}  // namespace
