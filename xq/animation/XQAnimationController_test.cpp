/*
 * Checks the animation controllers from two sides: how they are saved and loaded, and how they run
 * entries, handles and fades. The save tests write a controller into an XQSaveGame, read it back
 * through an XQSaveGameImage and load it into a second controller, sometimes after altering the
 * bytes. The run tests drive Update with chosen steps and look at entries, weights and return
 * values. Tests that start instances set g_logicClock to 0 first, since it is global and would
 * carry over from one test to the next.
 */
#include "xq/animation/XQAnimationController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/QySgAnimStreamNode.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/animation/XQAnimationControllerEntry.h"
#include "xq/animation/XQAnimationControllerEntryBlend.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/animation/XQAnimationControllerSkeletonRWBlendManual.h"
#include "xq/animation/XQAnimationInstanceQy.h"
#include "xq/logic/XQLogic.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

using namespace savedrecords;

// Goes through NewEntry, so the entry has the type its controller expects. No instance is made,
// unlike with AddAnimation, and a null animation is accepted, which the load tests use for stale
// entries.
XQAnimationControllerEntry* Add(XQAnimationController& c, XQAnimation* animation) {
  XQAnimationControllerEntry* entry = c.NewEntry();
  entry->m_animation = animation;
  c.AddEntry(entry);
  return entry;
}

// Supplies a model, a table of model ids and a controller with room for 4 entries. The controller
// is declared last and so destroyed first, while the model and the animations that its entries
// refer to still exist.
class XQAnimationControllerSaveTest : public ::testing::Test {
 protected:
  // Two entries: the first with an instance (time 1.5) on the model of logic
  // object 4, the second of a tagged animation without an instance.
  std::uint32_t SaveTwoEntries(XQSaveGame& save) {
    FakeAnimation* walk = m_platform.Animations().Add("walk");
    // The part before the dollar sign names the file to load, the whole string the animation.
    FakeAnimation* tagged = m_platform.Animations().Add("people$wave");
    XQAnimationControllerEntry* first = Add(m_controller, walk);
    first->m_startTimeDelay = 0.25f;
    first->m_startAsLooping = 1;
    auto* instance = new FakeAnimationInstance(walk, &m_model);
    instance->m_time = 1.5f;
    // The instance is attached after AddEntry, so its time of 1.5 is exactly what the save has to
    // carry.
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

// Pins the binary layout of the records, so a reordered or resized save item shows up here before
// it makes existing saves unreadable.
TEST_F(XQAnimationControllerSaveTest, RecordsAndChunkOrder) {
  // Registers the model under id 4; the first entry's record stores that id in place of a pointer.
  m_ids.m_models[4] = &m_model;
  EXPECT_EQ(m_controller.GetSaveItems().TotalBytes(), 20u);
  XQAnimationControllerEntry probe(nullptr);
  EXPECT_EQ(probe.GetSaveItems().TotalBytes(), 24u);
  EXPECT_STREQ(probe.GetSaveId(), "ACE_____");

  XQSaveGame save(20);
  const std::uint32_t number = SaveTwoEntries(save);
  XQSaveGameImage image(save);
  // What a record refers to is written before the record itself. Chunk numbers count from 1: the
  // instance is 1, the entries 2 and 3, the entry list 4 and the controller 5.
  EXPECT_EQ(Idents(image),
            (std::vector<std::string>{"ANIMINST", "ACE_____", "ACE_____", "HPA_____", "ANIMCTRL"}));
  EXPECT_EQ(number, 5u);
  const Bytes ctrl = Data(image, 5);
  ASSERT_EQ(ctrl.size(), 20u);
  // The record starts with the entry count, the list's chunk number, the paused flag and the next
  // handle. Two entries took handles 1 and 2, so the next is 3.
  EXPECT_EQ(U32At(ctrl, 0), 2u);
  EXPECT_EQ(U32At(ctrl, 4), 4u);  // the "HPA_____" chunk
  EXPECT_EQ(U32At(ctrl, 8), 1u);
  EXPECT_EQ(U32At(ctrl, 12), 3u);
  // The list is nothing but the entries' chunk numbers, 2 and 3, as 32-bit little-endian values.
  EXPECT_EQ(Data(image, 4), (Bytes{2, 0, 0, 0, 3, 0, 0, 0}));
  const Bytes entry = Data(image, 2);
  ASSERT_EQ(entry.size(), 24u);
  // The name is not stored inline: the field is a reference that the chunk's GetString resolves.
  EXPECT_STREQ(Chunk(image, 2)->GetString(U32At(entry, 0)), "walk");
  EXPECT_EQ(FloatAt(entry, 4), 0.25f);
  EXPECT_EQ(U32At(entry, 12), 1u);                    // handle
  EXPECT_EQ(U32At(entry, 16), 4u);                    // model of logic object 4
  EXPECT_EQ(U32At(entry, 20), 1u);                    // its instance's chunk
  EXPECT_EQ(U32At(Data(image, 3), 16), 0xFFFFFFFFu);  // the second entry has no model id
  // Chunk numbers start at 1, which leaves 0 free to say that the entry has no instance.
  EXPECT_EQ(U32At(Data(image, 3), 20), 0u);
}

TEST_F(XQAnimationControllerSaveTest, RoundTripReplacesEntries) {
  m_ids.m_models[4] = &m_model;
  XQSaveGame save(20);
  const std::uint32_t number = SaveTwoEntries(save);
  XQSaveGameImage image(save);

  // Built without a model, so the model found on the first entry further down can only come from
  // the saved id.
  XQAnimationControllerSkeleton loaded(nullptr, 4);
  Add(loaded, nullptr);
  Add(loaded, nullptr);
  Add(loaded, nullptr);  // three stale entries, replaced by two
  ASSERT_EQ(Load(image, loaded.GetSaveItems(), &loaded, "ANIMCTRL", number), XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_numberOfEntries, 2u);
  // Index 2 held a stale entry before the load and must read as empty now, not as a leftover
  // pointer.
  EXPECT_EQ(loaded.GetEntry(2), nullptr);
  // Adding the three stale entries had moved this to 4; the load sets it back to the saved 3, so
  // new handles continue from the saved ones.
  EXPECT_EQ(loaded.m_handleAssigner, 3u);
  EXPECT_EQ(loaded.m_paused, 1u);
  // The float goes through the save bit for bit, so an exact comparison holds.
  EXPECT_EQ(loaded.m_timeIncrementAtLastEvaluate, 0.04f);
  XQAnimationControllerEntry* first = loaded.GetEntry(0);
  EXPECT_STREQ(first->m_animation->GetName(), "walk");
  EXPECT_EQ(first->GetModel(), &m_model);
  EXPECT_EQ(first->m_handle, 1u);
  auto* instance = static_cast<FakeAnimationInstance*>(first->GetInstance());
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->m_time, 1.5f);
  // The load resyncs a restored instance once.
  EXPECT_EQ(instance->m_resyncCalls, 1);
  XQAnimationControllerEntry* second = loaded.GetEntry(1);
  EXPECT_STREQ(second->m_animation->GetName(), "people$wave");
  EXPECT_EQ(second->GetInstance(), nullptr);
  EXPECT_EQ(second->GetModel(), nullptr);
  EXPECT_EQ(second->m_handle, 2u);
  // The file part of a tagged name is loaded first; a plain name loads itself.
  EXPECT_EQ(m_platform.Animations().m_filesLoaded, (std::vector<std::string>{"walk", "people"}));
}

// An empty controller still writes its list chunk, with 0 bytes of data. Loading it must remove
// what the target holds, not leave it alone because there is nothing to read.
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

// Edge case of the name split: the dollar sign at index 1 leaves a file part of a single letter,
// which still has to be loaded as the file.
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
  // The save holds 2 entries and this controller has room for 1.
  EXPECT_EQ(Load(image, small.GetSaveItems(), &small, "ANIMCTRL", number), XQSaveItems::kLoadFailed);
  EXPECT_EQ(small.m_numberOfEntries, 1u);
  // Comparing the pointer shows that the old entry itself survived, not just that the count is
  // unchanged.
  EXPECT_EQ(small.GetEntry(0), kept);

  // The entry list's size must match the count read.
  std::vector<std::uint8_t> bytes(image.GetData(), image.GetData() + image.GetSize());
  const XQSaveGameChunkHeader* ctrl = Chunk(image, number);
  Bytes record = Data(image, number);
  // This is the lowest byte of the count, which goes from 2 to 1. The list chunk keeps its 8 bytes
  // where one entry needs 4.
  record[0] = 1;  // one entry, but the list holds two
  // The chunk's data begins 32 bytes after its offset, so the changed record lands exactly over
  // the old one.
  std::copy(record.begin(), record.end(), bytes.begin() + ctrl->GetOffset() + 32);
  XQSaveGameImage tampered(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  // The image as a whole still passes, so the refusal below comes from loading the record.
  ASSERT_TRUE(tampered.IsValid());
  // With room for 4 entries the capacity check cannot be what refuses this load.
  XQAnimationControllerSkeleton loaded(nullptr, 4);
  EXPECT_EQ(Load(tampered, loaded.GetSaveItems(), &loaded, "ANIMCTRL", number), XQSaveItems::kLoadFailed);
}

TEST_F(XQAnimationControllerSaveTest, AnInstanceWhoseModelIsGoneRefusesTheLoad) {
  // Saved on the model of logic object 4, loaded where that object has no
  // model (a damaged or foreign save): no instance is made on nothing.
  m_ids.m_models[4] = &m_model;
  XQSaveGame save(20);
  const std::uint32_t number = SaveTwoEntries(save);
  XQSaveGameImage image(save);
  // The save stays intact; only the lookup of id 4 now finds nothing.
  m_ids.m_models.clear();
  XQAnimationControllerSkeleton loaded(nullptr, 4);
  EXPECT_EQ(Load(image, loaded.GetSaveItems(), &loaded, "ANIMCTRL", number), XQSaveItems::kLoadFailed);
}

// The reporter throws on a failed assertion, which ends the failing call and lets QyFatalTextOf
// hand its text to the test.
class XQAnimationControllerTest : public ::testing::Test {
 protected:
  // Start takes g_logicClock as the zero point of an instance, so each test begins from the same
  // value.
  XQAnimationControllerTest() { g_logicClock = 0.0f; }

  ScopedThrowingFatalReporter m_reporter;
  AnimationTestPlatform m_platform;
  FakeModel m_model{false};
};

// Follows handles and entries through adding, finishing, pausing and clearing. Handles stay with
// their entry while its index changes, so the two must not be mixed up.
TEST_F(XQAnimationControllerTest, HandlesFromOneAndFinishedEntriesLeave) {
  FakeAnimation* shortOne = m_platform.Animations().Add("short");  // 1 s
  FakeAnimation* loop = m_platform.Animations().Add("loop");
  XQAnimationControllerSkeleton controller(&m_model, 3);
  EXPECT_EQ(controller.AddAnimation(shortOne, 0.0f, false), 1u);
  EXPECT_EQ(controller.AddAnimation(loop, 0.0f, true), 2u);
  // The cast picks the overload that takes an animation rather than a name.
  EXPECT_EQ(controller.AddAnimation(static_cast<XQAnimation*>(nullptr), 0.0f, false), 0u);
  EXPECT_EQ(controller.AddAnimation("unknown", 0.0f, false), 0u);  // the manager gives none
  EXPECT_EQ(controller.m_numberOfEntries, 2u);
  // Handle 0 is what the adders return on failure, so it must never find an instance.
  EXPECT_EQ(controller.GetInstance(0), nullptr);
  EXPECT_EQ(controller.GetInstance(7), nullptr);
  ASSERT_NE(controller.GetInstance(2), nullptr);
  EXPECT_TRUE(controller.GetInstance(2)->m_looping);
  EXPECT_TRUE(controller.HasActiveLoopingAnimations());
  EXPECT_TRUE(controller.HasActiveNonLoopingAnimations(0.5f));
  float overrun = 0.0f;
  // Looks ahead without advancing: 1.25 s into an animation of 1 s is finished, with 0.25 s left
  // over.
  EXPECT_FALSE(controller.HasActiveNonLoopingAnimations(1.25f, &overrun));
  EXPECT_FLOAT_EQ(overrun, 0.25f);

  controller.Update(0.5f);
  EXPECT_EQ(controller.m_numberOfEntries, 2u);
  controller.Update(0.5f);  // the non-looping entry finishes and goes in this step
  EXPECT_EQ(controller.m_numberOfEntries, 1u);
  // The looping entry has moved down to index 0 but keeps handle 2.
  EXPECT_EQ(controller.GetEntry(0)->m_handle, 2u);
  EXPECT_FLOAT_EQ(controller.m_timeIncrementAtLastEvaluate, 0.5f);
  controller.Update(3.0f);  // looping stays
  EXPECT_EQ(controller.m_numberOfEntries, 1u);
  // The finished entry took its instance with it, and the instance's destructor lowered this
  // count.
  EXPECT_EQ(shortOne->m_referencedByInstances, 0);

  controller.Pause();
  EXPECT_TRUE(controller.GetInstance(2)->m_paused);
  EXPECT_EQ(controller.Update(0.1f), 0);
  // A paused update returns 0, yet it still records the step it was given.
  EXPECT_FLOAT_EQ(controller.m_timeIncrementAtLastEvaluate, 0.1f);

  controller.RemoveAllEntries();
  // Clearing also ends the pause and starts the handles again from 1, so handles kept from before
  // must be dropped.
  EXPECT_EQ(controller.m_paused, 0u);
  EXPECT_EQ(controller.AddAnimation(loop, 0.0f, true), 1u);
  // RemoveEntry takes an index, not a handle, and asserts when it is out of range.
  EXPECT_EQ(QyFatalTextOf([&] { controller.RemoveEntry(5); }), "Assert failure: (i < m_numberOfEntries)");
}

TEST_F(XQAnimationControllerTest, EntriesHoldTheirAnimationAfterTheManagerLetsGo) {
  m_platform.Animations().CacheAnimation("door.QPC", 1);
  XQAnimation* door = m_platform.Animations().FindAnimation("door.QPC");
  ASSERT_NE(door, nullptr);
  XQAnimationControllerSkeleton controller(&m_model, 2);
  controller.AddAnimation(door, 0.0f, false);
  XQAnimationControllerEntry* entry = controller.GetEntry(0);
  // Dropping the instance gives up its hold, so once the manager lets go the entry's own hold is
  // what keeps the animation alive.
  entry->SetInstance(nullptr);  // as a saved entry without an instance
  m_platform.Animations().RemoveAnimation("door.QPC");
  EXPECT_EQ(m_platform.Animations().FindAnimation("door.QPC"), nullptr);
  EXPECT_STREQ(entry->m_animation->GetName(), "door.QPC");
  controller.Update(0.1f);  // an entry without an instance is passed over
  EXPECT_EQ(controller.m_numberOfEntries, 1u);
}

// With a reporter that returns, a failed assertion goes on: a full array
// refuses the entry, and the adders give 0 without touching it again (the
// address sanitizer catches a use of the deleted entry).
TEST(XQAnimationControllerFullTest, RefusedEntryGivesZeroAndIsNotUsed) {
  g_logicClock = 0.0f;
  // The reporter is a lambda without captures and can reach only a static counter. A static
  // outlives one run of the test, hence the reset on the next line.
  static int reports = 0;
  reports = 0;
  const QyFatalReporter previous = QySetFatalReporter([](const char*, int, const char*) { ++reports; });
  {
    AnimationTestPlatform platform;
    FakeModel model{false};
    FakeAnimation* walk = platform.Animations().Add("walk");
    XQAnimationControllerSkeleton controller(&model, 1);
    EXPECT_EQ(controller.AddAnimation(walk, 0.0f, true), 1u);
    // The plain skeleton controller does not replace an entry of the same animation, so the second
    // add meets a full array.
    EXPECT_EQ(controller.AddAnimation(walk, 0.0f, true), 0u);
    EXPECT_EQ(controller.m_numberOfEntries, 1u);
    EXPECT_EQ(reports, 1);

    AnimatedModelRig rig;
    std::unique_ptr<XQAnimationQy> a = rig.Animation("a.QPC", 2.0f);
    std::unique_ptr<XQAnimationQy> b = rig.Animation("b.QPC", 2.0f);
    XQAnimationControllerSkeletonRWBlendManual blend(&rig.model, 1);
    EXPECT_EQ(blend.AddAnimation(a.get(), 0.0f, true), 1u);
    // A different name is needed here: with the same one, AddBlendEntry would remove the old entry
    // first and the new one would fit.
    EXPECT_EQ(blend.PlayAnimation(b.get(), 0.0f, 0.5f, true), 0u);
    EXPECT_EQ(blend.AddAnimation(b.get(), 0.0f, true), 0u);
    EXPECT_EQ(blend.m_numberOfEntries, 1u);
    EXPECT_EQ(blend.GetEntry(0)->m_animation, a.get());
    // One report came from the skeleton controller and two from the refused blend entries.
    EXPECT_EQ(reports, 3);
    blend.RemoveAllEntries();
  }
  // The controllers above are destroyed at the end of the inner block, while the counting reporter
  // is still in place.
  QySetFatalReporter(previous);
}

// Manual blending over engine animations of a model's animator.
class XQAnimationControllerSkeletonRWBlendManualTest : public ::testing::Test {
 protected:
  XQAnimationControllerSkeletonRWBlendManualTest() { g_logicClock = 0.0f; }
  // Gives -1 when the handle's instance is gone, a value no fade in these tests produces.
  float Weight(std::uint32_t handle) const {
    const auto* instance = static_cast<XQAnimationInstanceQy*>(m_controller.GetInstance(handle));
    return instance ? instance->GetStreamNode()->GetBlendWeight() : -1.0f;
  }

  ScopedThrowingFatalReporter m_reporter;
  AnimationTestPlatform m_platform;
  AnimatedModelRig m_rig;
  std::unique_ptr<XQAnimationQy> m_walk = m_rig.Animation("walk.QPC", 2.0f);
  std::unique_ptr<XQAnimationQy> m_run = m_rig.Animation("run.QPC", 2.0f);
  // Declared after the animations so that it is destroyed before them: its entries and instances
  // hold animations that the unique pointers own.
  XQAnimationControllerSkeletonRWBlendManual m_controller{&m_rig.model, 7};
};

TEST_F(XQAnimationControllerSkeletonRWBlendManualTest, CrossFadesOverTheBlendTime) {
  const std::uint32_t walk = m_controller.AddAnimation(m_walk.get(), 0.0f, true);
  m_controller.Update(0.1f);
  EXPECT_EQ(m_controller.m_hierarchyUpdated, 1u);
  const std::uint32_t run = m_controller.PlayAnimation(m_run.get(), 0.0f, 0.5f, true);
  EXPECT_EQ(run, 2u);
  m_controller.Update(0.25f);
  // The fade has run 0.25 s of 0.5 s, which is half.
  EXPECT_FLOAT_EQ(Weight(run), 0.5f);
  EXPECT_FLOAT_EQ(Weight(walk), 0.5f);
  // The value is now 0.5 / 0.5 = 1, and the old entry goes only above 1.
  m_controller.Update(0.25f);  // exactly the blend time: both still there
  EXPECT_FLOAT_EQ(Weight(run), 1.0f);
  EXPECT_EQ(m_controller.m_numberOfEntries, 2u);
  // The value is 0.55 / 0.5 = 1.1; the weight stays capped at 1.
  m_controller.Update(0.05f);  // past it: the old entry goes
  EXPECT_EQ(m_controller.m_numberOfEntries, 1u);
  EXPECT_EQ(m_controller.GetInstance(walk), nullptr);
}

TEST_F(XQAnimationControllerSkeletonRWBlendManualTest, ZeroBlendSameAnimationAndInvalidAnimations) {
  const std::uint32_t walk = m_controller.AddAnimation(m_walk.get(), 0.0f, true);
  const std::uint32_t run = m_controller.PlayAnimation(m_run.get(), 0.0f, 0.0f, true);
  m_controller.Update(0.1f);  // a blend time of 0: full weight and the old entry gone at once
  EXPECT_FLOAT_EQ(Weight(run), 1.0f);
  EXPECT_EQ(m_controller.GetInstance(walk), nullptr);

  // The same animation again (any letter case) replaces its entry.
  auto again = m_rig.Animation("RUN.qpc", 2.0f);
  m_controller.PlayAnimation(again.get(), 0.0f, 0.3f, true);
  EXPECT_EQ(m_controller.m_numberOfEntries, 1u);
  // Names match in both cases, so the pointer is what proves that the new animation took the place
  // of the old one.
  EXPECT_EQ(m_controller.GetEntry(0)->m_animation, again.get());

  auto none = m_rig.Animation("none.QPC", 1.0f, 0.0f, false);
  // PlayAnimation refuses before it touches the entries, so the running animation stays, as the
  // count below confirms.
  EXPECT_EQ(m_controller.PlayAnimation(none.get(), 0.0f, 0.3f, true), 0u);
  EXPECT_EQ(m_controller.PlayAnimation(static_cast<XQAnimation*>(nullptr), 0.0f, 0.3f, true), 0u);
  EXPECT_EQ(m_controller.m_numberOfEntries, 1u);

  m_controller.SetFirstChannel(4);
  EXPECT_EQ(static_cast<XQAnimationInstanceQy*>(m_controller.GetEntry(0)->GetInstance())
                ->GetStreamNode()
                ->GetFirstChannel(),
            4u);
  // The local `again` is destroyed before the fixture's controller, whose entry and instance still
  // hold it.
  m_controller.RemoveAllEntries();  // before `again` goes
}

TEST_F(XQAnimationControllerSkeletonRWBlendManualTest,
       WaitsForTheStartDelayAndPassesOverEntriesWithoutInstance) {
  m_controller.AddAnimation(m_walk.get(), 0.5f, true);
  // The clock stands at 0.25 - 0.5 = -0.25, and below zero means waiting.
  m_controller.Update(0.25f);  // one entry, still waiting: no change reported
  EXPECT_EQ(m_controller.m_hierarchyUpdated, 0u);
  m_controller.GetEntry(0)->SetInstance(nullptr);
  m_controller.PlayAnimation(m_run.get(), 0.0f, 0.5f, true);
  // The value is 0.1 / 0.5 = 0.2, so the entry without an instance stays in the array and its
  // weight is skipped.
  m_controller.Update(0.1f);
  EXPECT_EQ(m_controller.m_hierarchyUpdated, 1u);
  // Apply looks at the first entry only. That one has no instance here, so Apply returns 1 without
  // updating any stream.
  EXPECT_EQ(m_controller.Apply(&m_rig.model), 1);
}

// Checks that a blend controller comes back with its handles, fade times and flag, and can go on
// adding entries afterwards.
TEST_F(XQAnimationControllerSkeletonRWBlendManualTest, BlendRecordsKeepEntriesHandlesAndTheAssigner) {
  RecordingModelIds ids;
  ids.m_models[9] = &m_rig.model;
  XQAnimationControllerSkeletonRWBlend probe(&m_rig.model, 1);
  // The base controller's 20 bytes plus 4 for m_hierarchyUpdated.
  EXPECT_EQ(probe.GetSaveItems().TotalBytes(), 24u);
  XQAnimationControllerEntryBlend entry(nullptr);
  // The plain entry's 24 bytes plus 4 each for the blend delay and the blend duration.
  EXPECT_EQ(entry.GetSaveItems().TotalBytes(), 32u);
  EXPECT_STREQ(entry.GetSaveId(), "ACE_____");

  FakeAnimation* walk = m_platform.Animations().Add("walk");
  FakeAnimation* run = m_platform.Animations().Add("run");
  XQAnimationControllerSkeletonRWBlendManual saved(&m_rig.model, 7);
  saved.AddAnimation(walk, 0.0f, true);
  saved.AddAnimation(run, 0.0f, true);
  saved.AddAnimation(walk, 0.0f, true);  // replaces the first: handles 2 and 3 stay
  // AddAnimation leaves the duration at 0, so a value is set by hand to show that the field is
  // saved.
  static_cast<XQAnimationControllerEntryBlend*>(saved.GetEntry(1))->m_blendDuration = 0.4f;
  saved.m_hierarchyUpdated = 1;
  XQSaveGame save(20);
  const std::uint32_t number = Save(save, saved.GetSaveItems(), &saved, "ANIMCTRL");
  XQSaveGameImage image(save);

  XQAnimationControllerSkeletonRWBlendManual loaded(&m_rig.model, 7);
  ASSERT_EQ(Load(image, loaded.GetSaveItems(), &loaded, "ANIMCTRL", number), XQSaveItems::kLoadOk);
  ASSERT_EQ(loaded.m_numberOfEntries, 2u);
  EXPECT_EQ(loaded.GetEntry(0)->m_handle, 2u);
  EXPECT_EQ(loaded.GetEntry(1)->m_handle, 3u);
  EXPECT_FLOAT_EQ(static_cast<XQAnimationControllerEntryBlend*>(loaded.GetEntry(1))->m_blendDuration, 0.4f);
  EXPECT_EQ(loaded.m_handleAssigner, 4u);
  EXPECT_EQ(loaded.m_hierarchyUpdated, 1u);
  // This replaces the run entry with handle 2, but the new entry takes a fresh handle; old ones
  // are not reused.
  EXPECT_EQ(loaded.AddAnimation(run, 0.0f, true), 4u);
  // The first walk entry gave back its two holds when it was replaced.
  EXPECT_EQ(walk->GetHolds(), 4);  // an entry and its instance in each controller
}

TEST_F(XQAnimationControllerSkeletonRWBlendManualTest, RwControllerPosesTheModelsAnimator) {
  XQAnimationControllerSkeletonRW rw(&m_rig.model, 1);
  // Differs from the blend controller, whose Apply returns 1 without entries once an update has
  // run.
  EXPECT_EQ(rw.Apply(&m_rig.model), 0);  // no entry
  XQMatrix4 untouched = Numbered(1.0f);
  rw.GetBoneMatrix(0, untouched);
  EXPECT_EQ(untouched.pos.x, Numbered(1.0f).pos.x);  // nothing written without an entry
  rw.AddAnimation(m_walk.get(), 0.0f, true);
  EXPECT_EQ(rw.Update(0.1f), 1);
  EXPECT_EQ(rw.Apply(&m_rig.model), 1);
  XQMatrix4 bone = Numbered(1.0f);
  rw.GetBoneMatrix(99, bone);  // outside the animator's channels
  EXPECT_EQ(bone.right.x, 1.0f);
  EXPECT_EQ(bone.pos.x, 0.0f);
  rw.Pause();
  EXPECT_EQ(rw.Apply(&m_rig.model), 0);

  // A model whose entity is not the animator's parent is refused.
  FakeModel stranger;
  // The borrowed animator still hangs under the rig's entity, so its parent is not the stranger's
  // entity and the assertion fails.
  stranger.m_animator = m_rig.model.m_animator;
  XQAnimationControllerSkeletonRW other(&stranger, 1);
  other.AddAnimation(m_run.get(), 0.0f, true);
  EXPECT_EQ(QyFatalTextOf([&] { other.Apply(&stranger); }),
            "Assert failure: (instance->m_pSgAnim->GetParent()->GetParent()==m_model->GetEntity())");
}

}  // namespace
