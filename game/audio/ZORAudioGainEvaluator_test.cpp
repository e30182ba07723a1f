/*
 * Checks the evaluators and their pool against a small logic world with known objects and location
 * tags. The first fixture lends evaluators directly, to test gains, records, lookups and labels; a
 * separate test gives the world a player to test activity masks. The last fixture adds a music
 * catalogue and an audio system, so that evaluators are taken and given back through the logic
 * core's `PlayMusic`. Failed lookups by name are expected as fatal texts, failed records as a
 * plain false.
 */
#include "game/audio/ZORAudioGainEvaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "game/audio/ZORAudioGainEvaluatorAlwaysOn.h"
#include "game/audio/ZORAudioGainEvaluatorIsPlayerActive.h"
#include "game/audio/ZORAudioGainEvaluatorManager.h"
#include "game/audio/ZORAudioGainEvaluatorProximityToLocationTag.h"
#include "game/audio/ZORAudioGainEvaluatorProximityToLogicObject.h"
#include "game/characters/ZORActorAgilePlayer.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "tests/support/FakeXQAudioManager.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/audio/XQAudioCue.h"
#include "xq/audio/XQAudioGainEvaluatorRecord.h"
#include "xq/audio/XQAudioMusicSystem.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/graphics/XQRendererQy.h"
#include "xq/graphics2d/XQColour.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMaths.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQNamedDataStore.h"

namespace {

// A logic with the objects "lever" and "bell" and a set with the location
// tags "LOCT_door" (at z = 3) and "LOCT_well".
class ZORAudioGainEvaluatorTest : public ::testing::Test {
 protected:
  // The tags must be in the loaded set before a test looks one up, and the pool must be filled
  // before `Take` can lend from it.
  ZORAudioGainEvaluatorTest() {
    SetImageBuilder set = SetImageBuilder::Minimal();
    set.tags.push_back({"LOCT_door", 0.0f, 0.0f, 3.0f});
    set.tags.push_back({"LOCT_well", 5.0f, 0.0f, 0.0f});
    world.Objects().GetSetImage().Load(set.Build());
    evaluators.CreateEvaluators(&world.Logic());
  }
  template <typename Kind>
  Kind* Take(std::int32_t type) {
    // The cast is unchecked, so the type must fit the class: 0 for a logic object, 1 for a
    // location tag, 2 for player activity and 3 for always on.
    return static_cast<Kind*>(evaluators.AllocateEvaluator(type));
  }
  // Builds what `WriteProximity` should write. Parameter 2 stays at its default because the
  // proximity kinds do not write it, which lets tests compare whole records.
  static XQAudioGainEvaluatorRecord Proximity(std::int32_t type, const char* name, float r, float w) {
    XQAudioGainEvaluatorRecord record;
    record.SetType(type);
    record.SetGain(0.4f);
    record.SetEnabled(1);
    record.SetParameter1(7.0f);
    record.SetParameter3(r);
    record.SetParameter4(w);
    record.SetNameHash(XQHashStr::Hash(name));
    return record;
  }

  // Members are built in this order and destroyed in reverse: the reporter is there before the
  // world is built, and the pool goes before the logic it was created over.
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld world{"", {{"lever", 0}, {"bell", 0}}};
  ZORAudioGainEvaluatorManager evaluators;
};

// A renderer keeping each text drawn, with where it went, over the
// engine's current camera looking down z.
class LabelRenderer : public XQRendererQy {
 public:
  struct Label {
    std::int32_t x;
    std::int32_t y;
    std::string text;
  };
  void DrawText(std::int32_t x, std::int32_t y, const XQColour& /*colour*/, const char* text,
                float /*size*/) override {
    // Labels are kept in call order, so the name comes first and the layer second.
    labels.push_back({x, y, text});
  }
  std::vector<Label> labels;
};

TEST_F(ZORAudioGainEvaluatorTest, ProximityDebugDrawLabelsAVisibleTargetWithItsLayer) {
  HeadlessEngine engine;
  QyCameraManager::Find()->PostInit();
  {
    QyMatrix44 view;
    // With an identity view the camera sits at the origin, so a target's z alone decides whether
    // it is ahead.
    view.SetIdentity();
    static_cast<QySgCameraNode*>(QyCameraManager::Find()->GetCurrentCamera().Get())->SetViewMatrix(view);
    LabelRenderer renderer;
    auto* door = Take<ZORAudioGainEvaluatorProximityToLocationTag>(1);
    door->SetLocationTag("door");  // at z = 3, ahead of the camera
    door->SetRadius(4.0f);
    door->SetFadeWidth(1.0f);
    // Without a camera `DrawProximity` returns before it draws text, and the test would see no
    // labels at all.
    if (!renderer.GetCamera()) renderer.CreateCamera();
    renderer.GetCamera()->m_screenScale = XQVector2(100.0f, 100.0f);
    door->DebugDraw(&renderer, 0xFFFF0000u, 2);
    ASSERT_EQ(renderer.labels.size(), 2u);
    EXPECT_EQ(renderer.labels[0].text, "LOCT_door");
    EXPECT_EQ(renderer.labels[1].text, "L2");
    EXPECT_EQ(renderer.labels[1].x, renderer.labels[0].x);
    // The layer line is drawn 20 below the name, at the same x.
    EXPECT_EQ(renderer.labels[1].y, renderer.labels[0].y + 20);

    // Cleared so that the check for no labels below concerns the second evaluator alone.
    renderer.labels.clear();
    auto* well = Take<ZORAudioGainEvaluatorProximityToLocationTag>(1);
    well->SetLocationTag("well");  // at z = 0, not in front of the camera
    well->DebugDraw(&renderer, 0xFF00FF00u, 0);
    EXPECT_TRUE(renderer.labels.empty());
    door->Release();
    well->Release();
  }
  // The inner scope has ended, so the renderer is destroyed before the camera manager is shut
  // down.
  QyCameraManager::Find()->PreShutdown();
}

TEST_F(ZORAudioGainEvaluatorTest, ProximityGainFallsLinearlyAcrossTheFadeWidth) {
  // No tag is chosen: `GainAt` reads only the radius, the width and the two gains.
  auto* near = Take<ZORAudioGainEvaluatorProximityToLocationTag>(1);
  struct Case {
    float r;
    float w;
    float d;
    float gain;
  };
  // At radius 10 and width 10, a distance of 9.9995 gives 0.00005 on the ramp, which is raised to
  // the far gain 0.001. At width 4, a distance of 6 is exactly the inner edge and still gets the
  // near gain. A negative distance counts as near.
  for (const Case& c :
       {Case{10.0f, 10.0f, 0.0f, 0.99f}, Case{10.0f, 10.0f, 5.0f, 0.5f}, Case{10.0f, 10.0f, 9.9995f, 0.001f},
        Case{10.0f, 10.0f, 11.0f, 0.001f}, Case{10.0f, 4.0f, 6.0f, 0.99f}, Case{10.0f, 4.0f, 8.0f, 0.5f},
        // No fade width: the near gain up to R itself, then the far one.
        Case{10.0f, 0.0f, 10.0f, 0.99f}, Case{10.0f, 0.0f, 10.001f, 0.001f},
        Case{10.0f, 10.0f, -1.0f, 0.99f}}) {
    near->SetRadius(c.r);
    near->SetFadeWidth(c.w);
    EXPECT_NEAR(near->GainAt(c.d), c.gain, 1e-4f) << c.r << " " << c.w << " " << c.d;
  }
}

TEST_F(ZORAudioGainEvaluatorTest, EachTypeHasFortyAndAGivenBackSlotIsTheNextOne) {
  std::vector<ZORAudioGainEvaluator*> taken;
  for (int i = 0; i < 40; ++i) {
    taken.push_back(evaluators.AllocateEvaluator(2));
    ASSERT_NE(taken.back(), nullptr);
    EXPECT_EQ(taken.back()->GetType(), 2);
  }
  // All 40 slots of type 2 are out. The next line shows that another type's slots are not touched
  // by that.
  EXPECT_EQ(evaluators.AllocateEvaluator(2), nullptr);
  EXPECT_NE(evaluators.AllocateEvaluator(3), nullptr);
  // This frees slot 97, the only free one of its type, so the next search must return the same
  // pointer.
  taken[17]->Release();
  EXPECT_EQ(evaluators.AllocateEvaluator(2), taken[17]);
  // Types from a saved game outside the four kinds get none.
  for (std::int32_t type : {4, -1, 1000, std::numeric_limits<std::int32_t>::min()})
    EXPECT_EQ(evaluators.AllocateEvaluator(type), nullptr) << type;
}

TEST_F(ZORAudioGainEvaluatorTest, TheFactoryMakesTheFourKindsAndRefusesOthers) {
  EXPECT_EQ(QyFatalTextOf([] { ZORAudioGainEvaluator::Create(4, nullptr); }),
            "Attempt to create unknown evaluator type.");
  // The second manager registers itself as the one evaluators are given back to, and clears that
  // when it is destroyed. The evaluators below still come from the fixture's pool, and none is
  // given back in this test.
  ZORAudioGainEvaluatorManager fresh;
  // The assertion comes before the range check, so even a valid type is fatal while the pool is
  // empty.
  EXPECT_EQ(QyFatalTextOf([&] { fresh.AllocateEvaluator(0); }), "Assert failure: (m_evaluatorsCreated)");
  auto* always = Take<ZORAudioGainEvaluatorAlwaysOn>(3);
  EXPECT_FLOAT_EQ(always->GetGain(), 0.75f);
  always->SetAttenuation(6.0f);
  // The expected value uses the same conversion as the code, so this shows that the result is
  // stored, not that the conversion is right.
  EXPECT_FLOAT_EQ(always->GetGain(), XQDecibelsToGain(6.0f));
  auto* active = Take<ZORAudioGainEvaluatorIsPlayerActive>(2);
  EXPECT_FLOAT_EQ(active->GetActiveGain(), 1.0f);
  // A second always-on evaluator matches although its gain differs: only the type is compared.
  EXPECT_TRUE(always->IsOfType(Take<ZORAudioGainEvaluatorAlwaysOn>(3)));
  EXPECT_FALSE(always->IsOfType(active));
  EXPECT_TRUE(active->IsOfType(Take<ZORAudioGainEvaluatorIsPlayerActive>(2)));
  // This kind follows nothing, so no name matches it.
  EXPECT_FALSE(always->RefersTo("lever"));
}

TEST_F(ZORAudioGainEvaluatorTest, RecordsRoundTripAndRestoreTheDefaultGains) {
  auto* always = Take<ZORAudioGainEvaluatorAlwaysOn>(3);
  // A value other than the constructor's 0.75 shows that the copy took its gain from the record.
  always->SetGain(0.3f);
  always->SetEnabled(0);
  XQAudioGainEvaluatorRecord record;
  always->WriteParameters(record);
  EXPECT_EQ(record.GetType(), 3);
  auto* copy = Take<ZORAudioGainEvaluatorAlwaysOn>(3);
  ASSERT_TRUE(copy->ReadParameters(record));
  EXPECT_EQ(copy->GetEnabled(), 0);
  // Enabled again before the gain is read, to show that the level saved while disabled came back
  // whole.
  copy->SetEnabled(1);
  EXPECT_FLOAT_EQ(copy->GetGain(), 0.3f);

  auto* active = Take<ZORAudioGainEvaluatorIsPlayerActive>(2);
  active->SetActiveGain(0.6f);
  // Two bits are set, 0x100 and 0x20; the mask travels in the record's name hash field and must
  // come back unaltered.
  active->SetActivityMask(0x120);
  XQAudioGainEvaluatorRecord activeRecord;
  active->WriteParameters(activeRecord);
  EXPECT_FLOAT_EQ(activeRecord.GetParameter2(), 0.6f);
  auto* activeCopy = Take<ZORAudioGainEvaluatorIsPlayerActive>(2);
  ASSERT_TRUE(activeCopy->ReadParameters(activeRecord));
  // The evaluator keeps its own copy of the mask whether or not there is a player's body to give
  // it to.
  EXPECT_EQ(activeCopy->GetActivityMask(), 0x120u);

  auto* lever = Take<ZORAudioGainEvaluatorProximityToLogicObject>(0);
  ASSERT_TRUE(lever->ReadParameters(Proximity(0, "lever", 12.0f, 4.0f)));
  EXPECT_EQ(lever->GetObjectName(), "lever");
  EXPECT_FLOAT_EQ(lever->GetRadius(), 12.0f);
  EXPECT_FLOAT_EQ(lever->GetFadeWidth(), 4.0f);
  EXPECT_FLOAT_EQ(lever->GetSpareParameter(), 7.0f);
  // Neither gain is in the record; reading it sets both to the class constants.
  EXPECT_FLOAT_EQ(lever->GetNearGain(), 0.99f);
  EXPECT_FLOAT_EQ(lever->GetFarGain(), 0.001f);
  XQAudioGainEvaluatorRecord written;
  lever->WriteParameters(written);
  // Comparing whole records also covers the gain, the enabled flag and the spare value 7, which is
  // carried through without affecting the gain.
  EXPECT_EQ(written, Proximity(0, "lever", 12.0f, 4.0f));
  EXPECT_TRUE(lever->RefersTo("LEVER"));
  EXPECT_FALSE(lever->RefersTo("bell"));

  auto* door = Take<ZORAudioGainEvaluatorProximityToLocationTag>(1);
  // The record's hash is made from the full tag name, while `RefersTo` below takes the name
  // without its prefix.
  ASSERT_TRUE(door->ReadParameters(Proximity(1, "LOCT_door", 5.0f, 5.0f)));
  EXPECT_EQ(door->GetTagName(), "LOCT_door");
  EXPECT_FLOAT_EQ(door->GetTarget().z, 3.0f);
  EXPECT_TRUE(door->RefersTo("DOOR"));
  // The record is reused: `WriteProximity` overwrites each field in which the two proximity
  // records differ.
  door->WriteParameters(written);
  EXPECT_EQ(written, Proximity(1, "LOCT_door", 5.0f, 5.0f));
}

TEST_F(ZORAudioGainEvaluatorTest, ARecordOfAMissingTargetOrABadRadiusIsRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    XQAudioGainEvaluatorRecord record;
  } cases[] = {
      {"no such object", Proximity(0, "anvil", 5.0f, 5.0f)},
      {"a tag's name for an object", Proximity(0, "LOCT_door", 5.0f, 5.0f)},
      {"no such tag", Proximity(1, "LOCT_cellar", 5.0f, 5.0f)},
      {"an object's name for a tag", Proximity(1, "lever", 5.0f, 5.0f)},
      {"radius not a number", Proximity(0, "lever", nan, 5.0f)},
      {"infinite width", Proximity(1, "LOCT_door", 5.0f, inf)},
  };
  // The first four cases have finite numbers and fail at the lookup; the last two are refused
  // before any lookup.
  for (const Case& c : cases) {
    ZORAudioGainEvaluator* evaluator = evaluators.AllocateEvaluator(c.record.GetType());
    EXPECT_FALSE(evaluator->ReadParameters(c.record)) << c.what;
    // Given back each time, so a refused record does not use up the pool.
    evaluator->Release();
  }
  // Without a set no tag is found, and nothing is asserted.
  world.Objects().GetSetImage().Unload();
  // With the set unloaded the tag lookup has no core to ask and ends in a plain false.
  auto* door = Take<ZORAudioGainEvaluatorProximityToLocationTag>(1);
  EXPECT_FALSE(door->ReadParameters(Proximity(1, "LOCT_door", 5.0f, 5.0f)));
}

TEST_F(ZORAudioGainEvaluatorTest, NamedTargetsAreFoundOrFatal) {
  auto* well = Take<ZORAudioGainEvaluatorProximityToLocationTag>(1);
  well->SetLocationTag("well");
  EXPECT_EQ(well->GetTagName(), "LOCT_well");
  EXPECT_FLOAT_EQ(well->GetTarget().x, 5.0f);
  auto* other = Take<ZORAudioGainEvaluatorProximityToLocationTag>(1);
  other->SetLocationTag("door");
  EXPECT_FALSE(well->IsOfType(other));
  // One evaluator can be moved to another tag; the match follows its current tag name.
  other->SetLocationTag("well");
  EXPECT_TRUE(well->IsOfType(other));
  // The message shows the name as the caller gave it, without the prefix used for the search.
  EXPECT_EQ(QyFatalTextOf([&] { other->SetLocationTag("cellar"); }), "Couldn't Find Location Tag cellar");

  auto* bell = Take<ZORAudioGainEvaluatorProximityToLogicObject>(0);
  bell->SetLogicObject("bell");
  EXPECT_NE(bell->GetLogicObject(), nullptr);
  auto* bell2 = Take<ZORAudioGainEvaluatorProximityToLogicObject>(0);
  // The capitals find the same object, and the two evaluators match although they store different
  // spellings.
  bell2->SetLogicObject("BELL");
  EXPECT_TRUE(bell->IsOfType(bell2));
  // An evaluator of another kind fails on its type before any names are compared.
  EXPECT_FALSE(bell->IsOfType(well));
  EXPECT_EQ(QyFatalTextOf([&] { bell2->SetLogicObject("anvil"); }), "Logic Object not found : anvil");
}

TEST(ZORAudioGainEvaluatorPlayerActivityTest, TheGainFollowsTheActivitiesOfTheMaskThePlayerHolds) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld world{
      GameObjectBlock("hero", "\tS:\tloading_name_model = \"hero\"\r\n\tI:\tscene_status = 0\r\n"),
      {{"hero", ZOR_LOBTYPE_PLAYER}}};
  ZORAudioGainEvaluatorManager evaluators;
  evaluators.CreateEvaluators(&world.Logic());
  auto* active = static_cast<ZORAudioGainEvaluatorIsPlayerActive*>(evaluators.AllocateEvaluator(2));
  XQAudioGainEvaluatorRecord record;
  record.SetType(2);
  record.SetEnabled(1);
  record.SetParameter2(0.6f);
  // For this kind the name hash field holds the activity mask and parameter 2 the active gain.
  record.SetNameHash(ZOR_ACTIVITY_CREEPING);

  // No player: silent, and the mask goes nowhere.
  ASSERT_TRUE(active->ReadParameters(record));
  active->Evaluate(0.05f);
  // Exact equality is sound here, since the silent gain is assigned as 0 and not calculated.
  EXPECT_EQ(active->GetStoredGain(), 0.0f);

  world.Core().SetPlayerProcessId(GameLogicWorld::kFirstObjectId);
  auto* body = dynamic_cast<ZORActorAgilePlayer*>(world.Core().GetPlayerActor()->GetGraphicObject());
  ASSERT_NE(body, nullptr);
  // Read a second time because the first read had no body to give the mask to.
  ASSERT_TRUE(active->ReadParameters(record));
  EXPECT_EQ(body->m_activityDefinitionMask, ZOR_ACTIVITY_CREEPING);
  // Walking is outside the creeping mask, so the gain must be 0 although a player now exists.
  body->SetWalk();
  active->Evaluate(0.05f);
  EXPECT_EQ(active->GetStoredGain(), 0.0f);
  body->SetCreep();
  active->Evaluate(0.05f);
  // Nothing but the activity has changed, so the rise to 0.6 comes from creeping.
  EXPECT_FLOAT_EQ(active->GetStoredGain(), 0.6f);
  // The mask the player holds counts, whichever evaluator gave it.
  ZORAudioGainEvaluatorIsPlayerActive::GiveMaskToPlayer(ZOR_ACTIVITY_RUNNING);
  // The evaluator's own mask still says creeping, and the player still creeps; the gain drops
  // because the body now holds the running mask.
  active->Evaluate(0.05f);
  EXPECT_EQ(active->GetStoredGain(), 0.0f);
}

// The logic core's music: the catalogue's track "chase" of two layers plays
// on the platform's music system and its layers take evaluators from the
// pool.
class ZORAudioGainEvaluatorMusicTest : public ZORAudioGainEvaluatorTest {
 protected:
  // The base fixture has already loaded the set and filled the pool. This adds a catalogue whose
  // three lists share index 0: the tag, its file and its number of layers.
  ZORAudioGainEvaluatorMusicTest() {
    const std::string text =
        "{music}\r\n\tS[1]:\tmusic_tags\r\n\t\t[0] = \"chase\"\r\n\tS[1]:\tmusic_filenames\r\n"
        "\t\t[0] = \"chase.mp3\"\r\n\tI[1]:\tmusic_num_layers\r\n\t\t[0] = 2\r\n{\\music}\r\n";
    auto store = std::make_unique<XQNamedDataStore>();
    XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
    store->TextRead(stream);
    XQStateVariables& vars = *world.Core().GetStateVariables();
    vars.OpenScope("music", "music");
    // `release` gives up the pointer, so the local owner no longer deletes the store.
    vars.AddDataStore(store.release());
    vars.CloseScope();
    world.Platform().GetAudioSystem()->SetAudioManager(&audio);
    world.Platform().GetAudioSystem()->SetMusicSystem(&music);
  }
  ~ZORAudioGainEvaluatorMusicTest() override {
    // The music system and audio manager are members of this class and are destroyed before the
    // base's world. They are shut down and detached here so that the audio system is not left
    // pointing at them.
    music.Shutdown();
    world.Platform().GetAudioSystem()->SetMusicSystem(nullptr);
    world.Platform().GetAudioSystem()->SetAudioManager(nullptr);
  }
  // A request for the track with the first word of each descriptor at -1; a test then fills just
  // the slots it wants with `Put`.
  static ZORLogicCore::MusicRequest Request() {
    ZORLogicCore::MusicRequest request;
    request.tagHash = XQHashStr::Hash("chase");
    request.startParameter = 1;
    for (auto& layer : request.descriptors)
      for (auto& descriptor : layer) descriptor[0] = -1;
    return request;
  }
  static void Put(ZORLogicCore::MusicRequest& request, int layer, int slot,
                  const XQAudioGainEvaluatorRecord& record) {
    std::uint8_t bytes[XQAudioGainEvaluatorRecord::kSize];
    record.Write(bytes);
    for (int word = 0; word < 9; ++word) {
      std::uint32_t value = 0;
      // Joins four bytes with the lowest first: 78 56 34 12 becomes 0x12345678. The nine words
      // cover the first 36 bytes of the record.
      for (int b = 3; b >= 0; --b) value = (value << 8) | bytes[word * 4 + b];
      request.descriptors[layer][slot][word] = static_cast<std::int32_t>(value);
    }
  }
  std::int32_t FreeOfType(std::int32_t type) const {
    std::int32_t free = 0;
    // A type's slots run from type * 40 to type * 40 + 39, as the pool lays them out.
    for (std::int32_t i = 0; i < 40; ++i) free += evaluators.IsFree(type * 40 + i) ? 1 : 0;
    return free;
  }

  FakeXQAudioManager audio;
  XQAudioMusicSystem music{8};
};

TEST_F(ZORAudioGainEvaluatorMusicTest, TheCuePlaysWithItsRestoredEvaluators) {
  ZORLogicCore::MusicRequest request = Request();
  Put(request, 0, 0, Proximity(0, "lever", 12.0f, 4.0f));
  // A different layer and a slot other than the first show that both indices are kept.
  Put(request, 1, 3, Proximity(1, "LOCT_door", 5.0f, 5.0f));
  ASSERT_TRUE(world.Core().PlayMusic(request));
  XQAudioCue* cue = music.FindCue("chase");
  ASSERT_NE(cue, nullptr);
  EXPECT_EQ(cue->GetType(), 1);
  EXPECT_EQ(cue->GetNumSubstreams(), 2);
  // The checked cast proves that the record's type chose the right class, and the radius below
  // that its values were read.
  auto* lever = dynamic_cast<ZORAudioGainEvaluatorProximityToLogicObject*>(cue->GetEvaluator(0, 0));
  ASSERT_NE(lever, nullptr);
  EXPECT_FLOAT_EQ(lever->GetRadius(), 12.0f);
  EXPECT_NE(cue->GetEvaluator(1, 3), nullptr);
  // One evaluator is out for the one record of type 0; the playing cue still holds it.
  EXPECT_EQ(FreeOfType(0), 39);
}

TEST_F(ZORAudioGainEvaluatorMusicTest, AMissingTargetOrLayerRefusesTheMusicAndGivesTheEvaluatorBack) {
  struct Case {
    const char* what;
    int layer;
    XQAudioGainEvaluatorRecord record;
  } cases[] = {
      {"no such object", 0, Proximity(0, "anvil", 5.0f, 5.0f)},
      {"no such tag", 1, Proximity(1, "LOCT_cellar", 5.0f, 5.0f)},
      {"a layer the track lacks", 2, Proximity(0, "lever", 5.0f, 5.0f)},
  };
  for (const Case& c : cases) {
    ZORLogicCore::MusicRequest request = Request();
    Put(request, c.layer, 0, c.record);
    EXPECT_FALSE(world.Core().PlayMusic(request)) << c.what;
    // A full count shows that a refused request keeps no evaluator. Checking in each turn also
    // means that every case starts from a full pool.
    EXPECT_EQ(FreeOfType(c.record.GetType()), 40) << c.what;
  }
}

}  // namespace
