/*
 * Sends character events straight to the handler owned by the navigation-mesh manager and checks
 * which sounds are made, pooled, placed and triggered. The fixture supplies an enabled audio
 * manager, a valid ground material and a target node under a placed entity, so an event plays
 * nothing only where a test takes one of these away. Recording definitions count the instances
 * made from them, and recording nodes count triggers and updates. Most checks depend on the order
 * of events, because the first one finds an empty pool and fills it, while later ones may reuse
 * what it left there.
 */
#include "engine/scene/QyNavMeshMessageHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyMessage.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QyNavMeshManager.h"
#include "engine/scene/QySgEntityNode.h"
#include "platform/Platform.h"
#include "tests/support/RecordingAudioNodes.h"
#include "tests/support/TestPlatform.h"

namespace {

// A table position, not an event number. The two agree here, but from position 2 on they differ:
// "LAND" stands at position 2 and has the number 3.
constexpr std::uint32_t kFootdown = 1;
constexpr std::uint32_t kGrass = 7;

// A character (an entity placed at (1, 2, 3)) with a child node that
// receives the events, the audio and navigation-mesh managers, and sound
// definitions listed by the audio manager.
class QyNavMeshMessageHandlerTest : public ::testing::Test {
 protected:
  // Meets the conditions that Handle checks before it looks for a sound: audio enabled, a material
  // inside the table and an entity above the target.
  QyNavMeshMessageHandlerTest() {
    audio.SetBaseFlags(audio.GetBaseFlags() | QY_BASEFLAG_ENABLED);
    nav.SetCurrentTestMaterial(kGrass);
    auto* entity = new QySgEntityNode;
    character.Reset(entity);
    QyMatrix44* world = entity->GetWorldMatrixForWrite();
    // Row 3 holds the translation. Three different values let a test notice swapped axes.
    world->m[3][0] = 1.0f;
    world->m[3][1] = 2.0f;
    world->m[3][2] = 3.0f;
    target = new QySgNode;
    entity->AddChild(target);
    // The handler keeps what stands before the first "_", so this target's footdown on grass looks
    // for "X_FOOTDOWN_GRASS".
    target->SetName("X_more");
  }
  ~QyNavMeshMessageHandlerTest() override {
    nav.PreShutdown();
    audio.PreShutdown();
    static_cast<QySgNode*>(character.Get())->Detach();
  }

  RecordingAudioDef* Sound(const char* name, RecordingAudioDef::Kind kind) {
    auto* definition = new RecordingAudioDef(kind);
    definition->SetName(name);
    audio.AppendDefNode(definition);
    return definition;
  }

  // Calls Handle directly, without any message routing. The position goes into the packed word,
  // from which Handle reads it back as the message index.
  void Event(std::uint32_t position, QyNodeBase* to) {
    QyMessage message;
    message.SetTarget(to);
    message.SetPackedWord(QyMessage::Pack(0, position, false));
    nav.GetMessageHandler().Handle(message);
  }
  void Footdown() { Event(kFootdown, target); }

  // Stays with the grass pool even after a test changes the manager's current material; such a
  // test has to ask the manager for the other pool itself.
  QyNodePtrArray& Pool() { return nav.GetPool(kFootdown, kGrass); }
  // Null when the entry has another type. The index is not checked here, so it must lie below the
  // pool's count.
  template <class T>
  T* Pooled(std::uint32_t index) {
    return dynamic_cast<T*>(Pool()[index].Get());
  }

  // Members are destroyed in reverse order, so the platform and its scope, declared first, outlive
  // both managers.
  TestPlatform desktop;
  platform::CurrentPlatformScope current{desktop};
  QyAudioManager audio;
  QyNavMeshManager nav;
  QyNodePtr character;
  QySgNode* target = nullptr;
};

TEST_F(QyNavMeshMessageHandlerTest, NamesItsTableAndBelongsToTheManager) {
  QyNavMeshMessageHandler& handler = nav.GetMessageHandler();
  EXPECT_STREQ(handler.GetName().GetText(), "NAV_CHARACTER_EVENTS");
  EXPECT_EQ(handler.GetOwner(), &nav);
  const std::vector<std::pair<std::string, std::uint32_t>> expected = {
      {"INVALID", 0},         {"FOOTDOWN", 1},        {"LAND", 3},     {"GRUNT", 4},
      {"LADDER_FOOTDOWN", 5}, {"SHIMMY_HANDDOWN", 6}, {"SIDESTEP", 7}, {"JUMP", 8},
      {"OBSTICLE", 9},        {"STUMBLE", 10},        {"FALLOVER", 11}};
  // Must be fatal on failure: the loop below indexes the handler's records by the expected size,
  // so a shorter table may not get that far.
  ASSERT_EQ(handler.GetMessageCount(), expected.size());
  for (std::uint32_t i = 0; i < expected.size(); ++i) {
    EXPECT_STREQ(handler.GetMessageRecord(i).m_strName.GetText(), expected[i].first.c_str());
    EXPECT_EQ(handler.GetMessageRecord(i).m_uiValue, expected[i].second);
  }
}

TEST_F(QyNavMeshMessageHandlerTest, TheSoundIsNamedAfterTheCharacterTheEventAndTheMaterial) {
  struct Case {
    const char* targetName;  // null: unnamed
    const char* definition;
  };
  const Case cases[] = {
      {"X_more", "X_FOOTDOWN_GRASS"},        // cut before the first "_"
      {"X_more_still", "X_FOOTDOWN_GRASS"},  // only the first "_" counts
      {"Bob", "Bob_FOOTDOWN_GRASS"},         // no "_": the whole name
      {nullptr, "NoName_FOOTDOWN_GRASS"},
      {"x_lower", "X_FOOTDOWN_GRASS"},  // definitions are found without case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetName ? c.targetName : "unnamed");
    RecordingAudioDef* definition = Sound(c.definition, RecordingAudioDef::Kind::Audio);
    target->SetName(c.targetName);
    Footdown();
    EXPECT_EQ(definition->instancesMade, 1);
    ASSERT_EQ(Pool().GetCount(), 1u);
    // Each case needs an empty pool. A sound left idle by the case before would be played again,
    // and Handle would return before it looked up the new name.
    nav.PreShutdown();
    audio.PreShutdown();
  }
}

TEST_F(QyNavMeshMessageHandlerTest, TheFirstEventPoolsTheSoundAndTheNextPlaysItAtTheCharacter) {
  RecordingAudioDef* definition = Sound("X_FOOTDOWN_GRASS", RecordingAudioDef::Kind::Audio);
  Footdown();
  ASSERT_EQ(Pool().GetCount(), 1u);
  auto* sound = Pooled<RecordingAudioNode>(0);
  ASSERT_NE(sound, nullptr);
  // The instance hangs under no parent, so its position can come only from the matrix the handler
  // writes into it.
  EXPECT_EQ(sound->GetParent(), nullptr);
  EXPECT_EQ(sound->triggers, 0);  // pooled, not played

  Footdown();
  EXPECT_EQ(definition->instancesMade, 1);
  EXPECT_EQ(sound->triggers, 1);
  EXPECT_EQ(sound->placedAt.m[3][0], 1.0f);
  EXPECT_EQ(sound->placedAt.m[3][2], 3.0f);
  EXPECT_EQ(sound->GetWorldMatrix().m[3][1], 2.0f);
  // Another material has a pool of its own.
  nav.SetCurrentTestMaterial(0);
  // The grass pool still holds an idle sound at this point. That its trigger count stays 1 shows
  // that reuse does not reach across materials.
  Sound("X_FOOTDOWN_GENERIC", RecordingAudioDef::Kind::Audio);
  Footdown();
  EXPECT_EQ(nav.GetPool(kFootdown, 0).GetCount(), 1u);
  EXPECT_EQ(sound->triggers, 1);
}

TEST_F(QyNavMeshMessageHandlerTest, ABusySoundIsPassedOverAndAnotherIsPooled) {
  RecordingAudioDef* definition = Sound("X_FOOTDOWN_GRASS", RecordingAudioDef::Kind::Audio);
  Footdown();
  auto* first = Pooled<RecordingAudioNode>(0);
  // Set by hand to stand for a sound still playing. The next event skips entry 0, reaches the end
  // of the pool and makes a second instance.
  first->SetStateFlags(QY_AUDIOSTATEFLAG_BUSY);
  Footdown();
  ASSERT_EQ(Pool().GetCount(), 2u);
  auto* second = Pooled<RecordingAudioNode>(1);
  EXPECT_EQ(definition->instancesMade, 2);
  EXPECT_EQ(first->triggers, 0);
  EXPECT_EQ(second->triggers, 0);  // new, so pooled unplayed
  Footdown();                      // the idle one plays; nothing new
  EXPECT_EQ(second->triggers, 1);
  EXPECT_EQ(first->triggers, 0);
  EXPECT_EQ(definition->instancesMade, 2);
}

TEST_F(QyNavMeshMessageHandlerTest, ADirectorIsTriggeredAtOnceAndReusedWhenItsSoundHasEnded) {
  RecordingAudioDef* definition = Sound("X_FOOTDOWN_GRASS", RecordingAudioDef::Kind::Director);
  Footdown();
  ASSERT_EQ(Pool().GetCount(), 1u);
  auto* director = Pooled<RecordingDirectorNode>(0);
  ASSERT_NE(director, nullptr);
  // Both triggers come from the creation path, which starts a new director at once, whereas a new
  // audio node is pooled without playing.
  EXPECT_EQ(director->triggers, 2);
  EXPECT_EQ(director->GetWorldMatrix().m[3][0], 1.0f);
  EXPECT_EQ(director->sound->updates, 1);
  EXPECT_EQ(director->sound->GetWorldMatrix().m[3][2], 3.0f);

  // The sound still counts as enabled: it is placed, updated and let go, and
  // the director then starts again.
  Footdown();
  EXPECT_EQ(definition->instancesMade, 1);
  EXPECT_EQ(director->triggers, 3);
  // One update from the creation, one before the finished sound is let go, and one after the
  // director's third trigger.
  EXPECT_EQ(director->sound->updates, 3);
  EXPECT_EQ(director->sound->GetBaseFlags() & QY_BASEFLAG_ENABLED, 0u);

  // A sound in the keep-enabled state stays enabled, so the director is busy.
  director->sound->SetState(QY_AUDIOSTATE_KEEP_ENABLED);
  director->sound->SetBaseFlags(director->sound->GetBaseFlags() | QY_BASEFLAG_ENABLED);
  Footdown();
  EXPECT_EQ(director->triggers, 3);
  // The busy director is the pool's only entry, so the search ends without a reuse and a second
  // instance is made.
  EXPECT_EQ(definition->instancesMade, 2);
  ASSERT_EQ(Pool().GetCount(), 2u);
  EXPECT_EQ(Pooled<RecordingDirectorNode>(1)->triggers, 2);  // a new director, triggered twice
}

TEST_F(QyNavMeshMessageHandlerTest, EventsThatPlayNothing) {
  enum class To { Character, Orphan, Nobody };
  struct Case {
    const char* what;
    std::uint32_t position;
    std::uint32_t material;
    bool audioOn;
    To to;
    const char* definition;
  };
  // Each row spoils one condition and keeps the others valid. Position 11 is the first beyond the
  // table, whose entries run from 0 to 10.
  const Case cases[] = {
      {"audio disabled", kFootdown, kGrass, false, To::Character, "X_FOOTDOWN_GRASS"},
      {"position 11", 11, kGrass, true, To::Character, "X_FOOTDOWN_GRASS"},
      {"position 0x7FFF", 0x7FFF, kGrass, true, To::Character, "X_FOOTDOWN_GRASS"},
      {"material 15", kFootdown, 15, true, To::Character, "X_FOOTDOWN_GRASS"},
      {"material 0xFFFFFFFF", kFootdown, 0xFFFFFFFF, true, To::Character, "X_FOOTDOWN_GRASS"},
      {"no entity above the target", kFootdown, kGrass, true, To::Orphan, "X_FOOTDOWN_GRASS"},
      {"no target", kFootdown, kGrass, true, To::Nobody, "X_FOOTDOWN_GRASS"},
      {"no definition of the name", kFootdown, kGrass, true, To::Character, "X_FOOTDOWN_STONE"},
  };
  // Named like the regular target, so that the missing entity ancestor is the only reason for
  // silence.
  QyNodePtr orphanHold(new QySgNode);
  static_cast<QySgNode*>(orphanHold.Get())->SetName("X_more");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingAudioDef* definition = Sound(c.definition, RecordingAudioDef::Kind::Audio);
    // Cleared and set anew for each row, or the disabled audio of the first row would silence all
    // the rows after it.
    const std::uint32_t flags = audio.GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED);
    audio.SetBaseFlags(flags | (c.audioOn ? QY_BASEFLAG_ENABLED : 0u));
    nav.SetCurrentTestMaterial(c.material);
    QyNodeBase* to = c.to == To::Character ? target : c.to == To::Orphan ? orphanHold.Get() : nullptr;
    // Sent twice, so that the two rows with a bad material make four events, against which the
    // single report is checked at the end.
    Event(c.position, to);
    Event(c.position, to);
    EXPECT_EQ(definition->instancesMade, 0);
    // Looks through every pool, so a sound filed under a wrong event or material would be noticed
    // too.
    for (std::uint32_t e = 0; e < QyNavMeshManager::EVENT_POOL_COUNT; ++e) {
      for (std::uint32_t m = 0; m < QyNavMeshManager::GROUND_MATERIAL_COUNT; ++m)
        EXPECT_EQ(nav.GetPool(e, m).GetCount(), 0u);
    }
    audio.PreShutdown();
  }
  // The material beyond the table is reported once, not per event.
  const std::string text = desktop.debugText();
  const auto first = text.find("CurrentTestMaterial");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.find("CurrentTestMaterial", first + 1), std::string::npos);
}

}  // namespace
