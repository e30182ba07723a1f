/*
 * Tests the pose check against two sources: an animation stream resource, and VectorStreams, whose
 * streams a test can damage at will. Bone supplies ten valid streams with known first and final
 * values, so the expected matrix elements can be read straight from its tables. The refusal cases
 * run twice, once with a reporter that throws, to see the message, and once with one that returns,
 * to see the matrix left behind.
 */
#include "engine/scene/QyAnimKeyStreamCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/common/QyFatal.h"
#include "engine/common/QyMatrix44.h"
#include "engine/core/QyNodePtr.h"
#include "engine/scene/QyResAnimStreamNode.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// One key stream; the type is the number of the state component it drives.
struct Stream {
  std::uint16_t type;
  std::vector<QyAnimKeyStreamSource::Key> keys;
};

// A source held in plain vectors. The at() calls throw on an index outside, so a read past the
// bones or streams fails the test instead of passing unnoticed.
class VectorStreams final : public QyAnimKeyStreamSource {
 public:
  std::vector<std::vector<Stream>> bones;

  std::uint32_t GetBoneCount() const override { return static_cast<std::uint32_t>(bones.size()); }
  std::uint32_t GetStreamCount(std::uint32_t bone) const override {
    return static_cast<std::uint32_t>(bones.at(bone).size());
  }
  std::uint16_t GetStreamType(std::uint32_t bone, std::uint32_t stream) const override {
    return bones.at(bone).at(stream).type;
  }
  const Key* GetStreamKeys(std::uint32_t bone, std::uint32_t stream, std::uint32_t& count) const override {
    const std::vector<Key>& keys = bones.at(bone).at(stream).keys;
    count = static_cast<std::uint32_t>(keys.size());
    // An empty stream gives null together with a count of 0.
    return keys.empty() ? nullptr : keys.data();
  }
};

// A bone whose streams hold (0, first) and (1, final) keys: identity rotation,
// scale (2, 3, 4) then (1, 1, 1), translation (5, 6, 7) then (8, 9, 10).
std::vector<Stream> Bone() {
  const float first[10] = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7};
  const float last[10] = {0, 0, 0, 1, 1, 1, 1, 8, 9, 10};
  std::vector<Stream> streams;
  streams.reserve(10);
  for (int i = 0; i < 10; ++i) {
    // The third key has time 0 and the value 99, so a final pose that simply took the last key
    // would show 99 instead of the values in `last`.
    streams.push_back({QY_ANIM_KEY_STREAM_TYPES[i], {{0.0f, first[i]}, {1.0f, last[i]}, {0.0f, 99.0f}}});
  }
  return streams;
}

// Exact comparison is enough, since an identity that was set and not calculated has no rounding
// error. A default-constructed matrix serves as the reference.
bool IsIdentity(const QyMatrix44& m) {
  const QyMatrix44 identity;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (m.m[r][c] != identity.m[r][c]) return false;
    }
  }
  return true;
}

TEST(QyAnimKeyStreamCheckTest, AnAnimationStreamResourceIsASource) {
  // A deformer channel (one track), then a transform channel whose ten
  // tracks drive the components the check reads.
  std::vector<QyAnimChannelStream> channels;
  // Component 11 is the morph weight.
  channels.emplace_back(std::vector<QyAnimTrack>{QyAnimTrack(11, 0, {{0.0f, 0.5f}})});
  std::vector<QyAnimTrack> tracks;
  for (const Stream& stream : Bone()) {
    // Leaves out Bone's closing key, whose time 0 would follow time 1.
    std::vector<QyAnimKey> keys(stream.keys.begin(), stream.keys.end() - 1);  // ascending times
    tracks.emplace_back(stream.type, 0, keys);
  }
  channels.emplace_back(std::move(tracks));
  // `hold` keeps the node for the whole test; `resource` and `source` only borrow it.
  QyNodePtr hold(new QyResAnimStreamNode);
  auto* resource = static_cast<QyResAnimStreamNode*>(hold.Get());
  resource->SetChannelStreams(std::move(channels));
  ASSERT_TRUE(resource->Accept(2));
  const QyAnimKeyStreamSource* source = resource;
  EXPECT_EQ(source->GetBoneCount(), 2u);
  EXPECT_EQ(source->GetStreamCount(0), 1u);
  // Channel 5 does not exist, and the resource answers 0 streams for it.
  EXPECT_EQ(source->GetStreamCount(5), 0u);
  // Stream 7 is translation x, component 8; the next line asks for a stream one past the ten.
  EXPECT_EQ(source->GetStreamType(1, 7), 8u);
  EXPECT_EQ(source->GetStreamType(1, 10), 0xFFFFu);
  // Starts at a value other than 0, so the 0 expected below must have been written by the call.
  std::uint32_t count = 9;
  EXPECT_EQ(source->GetStreamKeys(1, 10, count), nullptr);
  EXPECT_EQ(count, 0u);

  QyMatrix44 out;
  QyAnimKeyStreamCheck(source, 1, false, out);
  EXPECT_EQ(out.m[0][0], 2.0f);
  EXPECT_EQ(out.m[3][2], 7.0f);
  QyAnimKeyStreamCheck(source, 1, true, out);
  EXPECT_EQ(out.m[3][1], 9.0f);
  // The deformer channel has too few streams: asserted, the identity.
  ScopedThrowingFatalReporter reporter;
  // One track is below the ten required, so a fatal text must come back.
  EXPECT_NE(QyFatalTextOf([&] { QyAnimKeyStreamCheck(source, 0, false, out); }), "");
}

TEST(QyAnimKeyStreamCheckTest, FirstAndFinalPoses) {
  VectorStreams animation;
  animation.bones = {Bone(), Bone()};
  QyMatrix44 out;
  QyAnimKeyStreamCheck(&animation, 1, false, out);
  // With the identity rotation the diagonal holds the scale alone, here the first keys' 2, 3, 4.
  EXPECT_EQ(out.m[0][0], 2.0f);
  EXPECT_EQ(out.m[1][1], 3.0f);
  EXPECT_EQ(out.m[2][2], 4.0f);
  EXPECT_EQ(out.m[3][0], 5.0f);
  EXPECT_EQ(out.m[3][2], 7.0f);
  // Final: the last key whose time is not 0.
  QyAnimKeyStreamCheck(&animation, 1, true, out);
  EXPECT_EQ(out.m[0][0], 1.0f);
  EXPECT_EQ(out.m[3][1], 9.0f);
  // Every time 0: the first key's values.
  for (Stream& stream : animation.bones[0]) {
    // The search now runs back over all three keys to key 0, so scale x is 2 and not the 99 of the
    // last key.
    for (auto& key : stream.keys) key.m_fTime = 0.0f;
  }
  QyAnimKeyStreamCheck(&animation, 0, true, out);
  EXPECT_EQ(out.m[0][0], 2.0f);
  EXPECT_EQ(out.m[3][0], 5.0f);
  // A rotation: a quarter turn about z.
  animation.bones[0][2].keys[0].m_fValue = 0.70710678f;
  // Streams 2 and 3 are the quaternion's z and w; x and y are 0 already.
  animation.bones[0][3].keys[0].m_fValue = 0.70710678f;
  QyAnimKeyStreamCheck(&animation, 0, false, out);
  // The turn moves row 0's length from column 0 to column 1. It is 2 there because of scale x,
  // hence the division.
  EXPECT_NEAR(out.m[0][1] / 2.0f, 1.0f, 1e-5f);
  // `out` still holds the turned pose, so the identity must be written by this call.
  QyAnimKeyStreamCheck(nullptr, 0, false, out);
  EXPECT_TRUE(IsIdentity(out));
}

// Each refusal is an assertion; when the reporter returns (a debugger), the
// result is the identity.
void ReturningReporter(const char*, int, const char*) {}

TEST(QyAnimKeyStreamCheckTest, RefusedBonesAndStreams) {
  struct Case {
    const char* what;
    std::int32_t bone;
    // Spoils the valid bone; null where the bone index itself is the fault.
    void (*damage)(VectorStreams&);
    // A part of the expected text is enough, since it is searched for within the whole message.
    const char* message;
  };
  // Each case breaks one rule and leaves the others intact, so the message shows which check
  // refused. Type 7 is the number a plain count would give stream 7, where 8 is required.
  const Case cases[] = {
      {"negative bone", -1, nullptr, "bone<animation->GetBoneCount()"},
      {"bone past the streams", 1, nullptr, "bone<animation->GetBoneCount()"},
      {"nine streams", 0, [](VectorStreams& a) { a.bones[0].pop_back(); }, "stream->m_iNumKeyStreams>=10"},
      {"type 7", 0, [](VectorStreams& a) { a.bones[0][7].type = 7; },
       "stream->m_pKeyStream[7].m_usType==QyDefKeyStream::KeyType_Translate_X"},
      {"quaternion out of order", 0, [](VectorStreams& a) { a.bones[0][0].type = 1; },
       "stream->m_pKeyStream[0].m_usType==QyDefKeyStream::KeyType_Rotation_Quaternion_X"},
      {"no keys", 0, [](VectorStreams& a) { a.bones[0][4].keys.clear(); }, "m_iNumKeys>0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VectorStreams animation;
    animation.bones = {Bone()};
    if (c.damage) c.damage(animation);
    QyMatrix44 out;
    {
      // The inner block ends this reporter's life before the returning one is installed.
      ScopedThrowingFatalReporter reporter;
      try {
        // The final pose is asked for here and the first pose below, so each refusal is seen with
        // both settings of `final`.
        QyAnimKeyStreamCheck(&animation, c.bone, true, out);
        ADD_FAILURE() << "no assertion";
      } catch (const QyFatalException& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      }
    }
    const QyFatalReporter previous = QySetFatalReporter(&ReturningReporter);
    // A mark that the identity has to overwrite; a refusal that left `out` alone would keep the
    // 42.
    out.m[3][0] = 42.0f;
    QyAnimKeyStreamCheck(&animation, c.bone, false, out);
    // Put back before the expectation, so the returning reporter does not stay installed for later
    // cases.
    QySetFatalReporter(previous);
    EXPECT_TRUE(IsIdentity(out));
  }
}

}  // namespace
