/*
 * Checks the shared manager through a fake that counts how often an environment is applied, and
 * then the engine-backed manager itself. The shared part covers the table of sounds, the delayed
 * environment changes and the length limit of the effect folders. The engine-backed part sends a
 * transform through the manager twice, before and after a listener is attached, to show that only
 * the second one is kept.
 */
#include "xq/audio/XQAudioManager.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/AudioCueWorld.h"
#include "xq/audio/XQAudioEffect.h"
#include "xq/audio/XQAudioManagerQy.h"
#include "xq/audio/XQAudioObject.h"
#include "xq/maths/XQMatrix4.h"

namespace {

// A sound whose key, id and size are chosen by the test. The manager knows a sound by key and id,
// so two of these with equal pairs count as one.
class CountedSound : public XQAudioObject {
 public:
  CountedSound(std::uint32_t key, std::int32_t id, std::uint32_t bytes)
      : m_key(key), m_id(id), m_bytes(bytes) {}
  std::uint32_t GetTypeKey() const override { return m_key; }
  std::int32_t GetId() const override { return m_id; }
  std::uint32_t GetSampleMemorySize() const override { return m_bytes; }

 private:
  std::uint32_t m_key;
  std::int32_t m_id;
  std::uint32_t m_bytes;
};

TEST(XQAudioManagerTest, RegisteredObjectsAreKeptOnceAndFreedSlotsReused) {
  FakeXQAudioManager manager;
  CountedSound a(1, 10, 1000), b(1, 11, 24), twinOfA(1, 10, 5), c(2, 10, 100);
  manager.RegisterObject(&a);
  manager.RegisterObject(&b);
  manager.RegisterObject(&twinOfA);  // same key and id: ignored
  // 1000 + 24 bytes; the ignored twin would have made it 1029.
  EXPECT_EQ(manager.GetWaveMemoryUsed(), 1024u);
  EXPECT_EQ(manager.FindObject(1, 10), &a);
  EXPECT_FALSE(manager.IsObjectRegistered(2, 10));
  manager.UnregisterObject(&twinOfA);  // removes what has a's key and id
  EXPECT_EQ(manager.FindObject(1, 10), nullptr);
  manager.RegisterObject(&c);
  // The third sound takes the slot the first one left, so the table stays at two slots and the
  // memory is 24 + 100 = 124 bytes.
  EXPECT_EQ(manager.GetObjectSlotCount(), 2u);
  EXPECT_EQ(manager.GetWaveMemoryUsed(), 124u);
  EXPECT_EQ(manager.GetWaveMemoryFree(), 0u);
}

TEST(XQAudioManagerTest, EnvironmentParametersAreAppliedOnceAfterAChange) {
  ScopedThrowingFatalReporter fatal;
  FakeXQAudioManager manager;
  manager.SetEnvironmentParameter(5, 2.7f);
  manager.SetEnvironmentParameter(2, 2.7f);
  manager.SetEnvironmentParameter(0, 1e20f);  // beyond an integer
  EXPECT_TRUE(manager.IsEnvironmentChanged());
  manager.Update(0.1f);
  // The first Update cleared the change mark, so this one applies nothing.
  manager.Update(0.1f);
  EXPECT_EQ(manager.environmentsApplied, 1);
  // Fields 5 and 0 hold integers: 2.7 is cut to 2, and 1e20 does not fit 32 bits and becomes 0.
  // Field 2 keeps its fraction.
  EXPECT_FLOAT_EQ(manager.applied.values[5], 2.0f);
  EXPECT_FLOAT_EQ(manager.applied.values[2], 2.7f);
  EXPECT_FLOAT_EQ(manager.applied.values[0], 0.0f);
  EXPECT_FALSE(manager.IsEnvironmentChanged());

  for (std::int32_t index : {-1, 12}) {
    EXPECT_EQ(QyFatalTextOf([&] { manager.SetEnvironmentParameter(index, 1.0f); }),
              "Assert failure: (false)");
  }
  // A refused index stores no value, so the set still equals the one applied before.
  EXPECT_EQ(manager.GetEnvironment().values, manager.applied.values);
}

TEST(XQAudioManagerTest, EffectFoldersAreCutAt63Characters) {
  const std::string longer(80, 'd');
  XQAudioManager::SetEffectDirectory(longer.c_str());
  XQAudioManager::SetSecondaryEffectDirectory("data\\global\\sound\\");
  // Of 80 characters 63 stay, the last byte being the terminator.
  EXPECT_EQ(std::string(XQAudioManager::GetEffectDirectory()), longer.substr(0, 63));
  EXPECT_STREQ(XQAudioManager::GetSecondaryEffectDirectory(), "data\\global\\sound\\");
  // The folders are static, shared by all managers, so they are emptied again for the tests that
  // follow.
  XQAudioManager::SetEffectDirectory("");
  XQAudioManager::SetSecondaryEffectDirectory("");
}

TEST(XQAudioManagerQyTest, MakesNoEffectsOrSoundsAndKeepsTheListenerOnlyWithAnObject) {
  XQAudioManagerQy manager;
  EXPECT_TRUE(manager.IsOperational());
  EXPECT_EQ(manager.GetLatency(), 0.03f);
  for (const char* name : {"door", "", "step"}) {
    EXPECT_EQ(manager.CreateEffect(name, 1), nullptr);
    EXPECT_EQ(manager.CreateSound(name, 0), nullptr);
  }
  XQMatrix4 moved;
  moved.SetIdentity();
  moved.pos = XQVector3(4.0f, 5.0f, 6.0f);
  // No listener is attached yet, so this pose is dropped and the identity is read back.
  manager.SetListenerTransform(moved);
  XQMatrix4 out;
  manager.GetListenerTransform(out);
  const XQMatrix4& identity = XQMatrix4::GetIdentity();
  for (const auto& [got, want] : {std::pair{out.right, identity.right}, std::pair{out.up, identity.up},
                                  std::pair{out.at, identity.at}, std::pair{out.pos, identity.pos}}) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.z, want.z);
  }
  EXPECT_FLOAT_EQ(out.posw, 1.0f);
  // Starts away from zero, so a zero afterwards proves that the getter wrote it.
  XQVector3 position(9.0f, 9.0f, 9.0f);
  manager.GetListenerPosition(position);
  EXPECT_FLOAT_EQ(position.x, 0.0f);

  manager.AttachListener();
  // Up and forward trade places against the identity, which turns the computed right vector from
  // +x to -x; a getter that left the identity's right in place would fail.
  XQMatrix4 turned;
  turned.SetIdentity();
  turned.up = XQVector3(0.0f, 0.0f, 1.0f);
  turned.at = XQVector3(0.0f, 1.0f, 0.0f);
  turned.pos = XQVector3(4.0f, 5.0f, 6.0f);
  manager.SetListenerTransform(turned);
  manager.GetListenerTransform(out);
  EXPECT_FLOAT_EQ(out.up.z, 1.0f);
  EXPECT_FLOAT_EQ(out.at.y, 1.0f);
  EXPECT_FLOAT_EQ(out.right.x, -1.0f);  // up x forward
  EXPECT_FLOAT_EQ(out.pos.z, 6.0f);
  manager.GetListenerPosition(position);
  EXPECT_FLOAT_EQ(position.y, 5.0f);
}

}  // namespace
