/*
 * Checks what sets a bird's animator apart from the walking actor's: its own names, the looping
 * type it keeps, and a save record that never carries a play. The first test goes through a real
 * bird actor and asks the animator it made. The second writes records with chosen indices through
 * a subclass and loads them into a plain bird animator, which accepts -1 alone.
 */
#include "game/characters/ZORObjectAnimatorBird.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/characters/ZORActorBird.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/SavedRecords.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

// An animator that saves any non-looping index, as a damaged save holds.
class DamagedBirdAnimator : public ZORObjectAnimatorBird {
 public:
  using ZORObjectAnimatorBird::ZORObjectAnimatorBird;
  // The real getter returns -1 whatever is playing, so only an override can get another index into
  // a record.
  std::int32_t GetNonLoopingNameIndex() override { return savedIndex; }
  std::int32_t savedIndex = -1;
};

TEST(ZORObjectAnimatorBirdTest, ABirdNamesItsAnimationsAndStaysOnFoot) {
  AnimationTestPlatform platform;
  FakeBoneModel model;
  model.SetName("models\\pigeon");
  ZORActorBird bird;
  // The path is given with small letters and forward slashes; the names come out in capitals with
  // backslashes, though the table entry keeps its case.
  bird.SetAnimationPath("chars/pigeon/");
  bird.SetModel(&model);
  auto* animator = dynamic_cast<ZORObjectAnimatorBird*>(bird.GetActorAnimator());
  ASSERT_NE(animator, nullptr);
  // The names are written out here instead of being read from the table, so a reordered or renamed
  // entry shows up.
  const std::vector<std::string> expected = {"walk",  "peck1", "peck2", "idle1",
                                             "idle2", "fly",   "land",  "takeoff"};
  for (int i = 0; i < ZOR_NUMBER_OF_BIRD_ANIMATIONS; ++i)
    EXPECT_EQ(animator->GetBirdAnimationName(i), "CHARS\\PIGEON\\" + expected[i] + ".QPC");
  EXPECT_EQ(animator->GetBirdAnimationName(ZOR_NUMBER_OF_BIRD_ANIMATIONS), nullptr);
  EXPECT_STREQ(animator->GetActorAnimationName(ZOR_ANIM_STAND), "CHARS\\PIGEON\\IDLING\\STAND.QPC");
  for (const std::uint32_t type :
       {ZOR_LOOPING_FALLING, ZOR_LOOPING_STAIRS, ZOR_LOOPING_NONE, ZOR_LOOPING_HANGING}) {
    animator->SetLoopingType(type);
    EXPECT_EQ(animator->GetLoopingType(), ZOR_LOOPING_ON_FOOT) << type;
  }
  // A standard play is never saved by a bird.
  platform.Animations().Add("CHARS\\PIGEON\\DROPPING\\HIT_FLOOR.QPC");
  animator->PlayActorAnimation(ZOR_ANIM_HIT_FLOOR);
  // A play must really be running, or the -1 below would say nothing about birds.
  ASSERT_TRUE(animator->IsPlayingNonLooping());
  EXPECT_EQ(animator->GetNonLoopingNameIndex(), -1);
  bird.RemoveModel();
}

TEST(ZORObjectAnimatorBirdTest, ARestoreAcceptsOnlyNone) {
  AnimationTestPlatform platform;
  XQObjectForSetsRW object;
  struct Case {
    std::int32_t index;
    int expected;
  };
  // -2 shows that a negative value is not enough: the check wants exactly -1, and refuses indices
  // the walking actor would take.
  const std::vector<Case> cases = {
      {-1, XQSaveItems::kLoadOk},
      {0, XQSaveItems::kLoadFailed},
      {ZOR_ANIM_STAND, XQSaveItems::kLoadFailed},
      {0x40000000, XQSaveItems::kLoadFailed},
      {-2, XQSaveItems::kLoadFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    DamagedBirdAnimator source(&object);
    source.savedIndex = c.index;
    source.m_nonLoopingActive = 1;
    XQSaveGame save(20);
    ZORObjectAnimatorActor* written = &source;
    const std::uint32_t number = savedrecords::Save(save, written->GetSaveItems(), written, "ANIMATOR");
    XQSaveGameImage image(save);
    ZORObjectAnimatorBird taken(&object);
    taken.BuildAnimationNames("");
    ZORObjectAnimatorActor* read = &taken;
    // A damaged save is refused, never fatal.
    ScopedReturningReporter reporter;
    EXPECT_EQ(savedrecords::Load(image, read->GetSaveItems(), read, "ANIMATOR", number), c.expected);
    // The reporter returns instead of throwing, so a fatal report would be left in this list even
    // if the load went on.
    EXPECT_TRUE(ScopedReturningReporter::Messages().empty());
    // Holds for the accepted -1 as well as for the refused values: neither leaves a name to play.
    EXPECT_EQ(taken.GetNonLoopingName(), nullptr);
  }
}

}  // namespace
