/*
 * Checks how animation stream resources are accepted or refused, both from stored blocks and from
 * streams built in memory. `TwoStreams` describes a valid pair that the tests use whole or damage
 * in one place. For blocks, the fixture's `Load` goes through the loading steps and attaches the
 * result to a definition, which triggers the decoding. The tests then look at both sides: the
 * resource's own verdict and whether the definition offers it as usable.
 */
#include "engine/scene/QyResAnimStreamNode.h"

#include <gtest/gtest.h>

#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QyDefAnimStreamNode.h"
#include "tests/support/AnimStreamBuilder.h"
#include "tests/support/StoredBlockWriter.h"

namespace {

// A transform stream with three keys per track, then a deformer stream with one track of two keys.
// The order matters, since the tests address them as streams 0 and 1.
std::vector<AnimStreamDesc> TwoStreams() {
  return {TransformStream({0.0f, 0.5f, 1.0f},
                          {QyQuaternion::Identity, QyQuaternion::Identity, QyQuaternion::Identity},
                          {0.0f, 1.0f, 2.0f}),
          DeformerStream({{0.0f, 0.0f}, {1.0f, 1.0f}})};
}

// A definition of `count` streams holding a resource decoded from `block`
// as the package loader decodes and attaches one.
class QyResAnimStreamNodeTest : public ::testing::Test {
 protected:
  // Returns null when loading itself fails; a resource refused at attachment is still returned, so
  // its refusal can be examined. Each call replaces the definition, so a pointer from an earlier
  // call must not be used afterwards.
  QyResAnimStreamNode* Load(const std::vector<std::uint8_t>& block, std::uint32_t count) {
    definitionHold.Reset(new QyDefAnimStreamNode);
    definition = static_cast<QyDefAnimStreamNode*>(definitionHold.Get());
    definition->SetName("Walk");
    // The length of the list sets the stream count; the index values do not matter here.
    definition->SetChannelIndices(std::vector<std::uint16_t>(count, 0));
    auto* resource = new QyResAnimStreamNode;
    if (!resource->LoadStoredBlock(block) || !resource->FixupPointers() || !resource->LoadStoredFields()) {
      // Nothing owns the node yet, so a temporary handle releases it.
      const QyNodePtr drop(resource);
      return nullptr;
    }
    // Must come before `PostCreate`, which takes the stream count from the owner.
    definition->SetResource(resource);
    resource->PostCreate();
    return resource;
  }

  // Declared first so that it is destroyed last, after the definition and its resource.
  QyAnimationManager manager;
  QyNodePtr definitionHold;
  QyDefAnimStreamNode* definition = nullptr;
};

TEST_F(QyResAnimStreamNodeTest, DecodesTheChannelStreamsWhenAttached) {
  QyResAnimStreamNode* resource = Load(AnimStreamBlock(TwoStreams()), 2);
  ASSERT_NE(resource, nullptr);
  EXPECT_TRUE(resource->IsAccepted());
  EXPECT_EQ(definition->GetStreamResource(), resource);
  ASSERT_EQ(resource->GetChannelStreamCount(), 2u);
  const QyAnimChannelStream& transform = resource->GetChannelStreams()[0];
  ASSERT_EQ(transform.GetTrackCount(), 10u);
  // Track 7 drives component 8 because component 7 is the flags word, which a track may not drive.
  EXPECT_EQ(transform.GetTracks()[7].GetComponent(), 8);
  ASSERT_EQ(transform.GetTracks()[7].GetKeyCount(), 3u);
  // Key 2 comes from the third time and the third value given in `TwoStreams`, 1.0 and 2.0.
  EXPECT_EQ(transform.GetTracks()[7].GetKeys()[2].m_fTime, 1.0f);
  EXPECT_EQ(transform.GetTracks()[7].GetKeys()[2].m_fValue, 2.0f);
  EXPECT_EQ(resource->GetChannelStreams()[1].GetTracks()[0].GetComponent(), 11);

  // Channels that no longer match the streams leave the definition without
  // a usable resource.
  definition->SetChannelIndices({0, 1, 2});
  EXPECT_EQ(definition->GetStreamResource(), nullptr);
}

TEST_F(QyResAnimStreamNodeTest, RefusesMalformedBlocks) {
  using Damage = std::function<void(StoredBlockWriter&, const AnimStreamLayout&)>;
  // Faults in the content are made in copies of these descriptions; faults in the layout are
  // written into the finished block by a case's `damage`.
  const std::vector<AnimStreamDesc> descs = TwoStreams();
  struct Case {
    const char* what;
    std::vector<AnimStreamDesc> descs;
    std::uint32_t count;
    Damage damage;
  };
  std::vector<AnimStreamDesc> withoutTracks = descs;
  withoutTracks[1].clear();
  std::vector<AnimStreamDesc> noKeys = descs;
  noKeys[1][0].keys.clear();
  std::vector<AnimStreamDesc> beyond = descs;
  beyond[0][5].component = 20;
  std::vector<AnimStreamDesc> flagsWord = descs;
  flagsWord[1][0].component = 7;
  std::vector<AnimStreamDesc> shortRotation = descs;
  // Leaves this rotation track two keys where track 0 has three.
  shortRotation[0][3].keys.pop_back();
  // The damage writes 32-bit words over pairs of 16-bit fields. At `l.streams + 16`, the second
  // stream's record, 0xFFFF gives a track count of 65535, or 1,048,560 bytes of tracks. In the
  // track word the low half keeps component 11 and the high half makes the key count 65535, or
  // 524,280 bytes of keys.
  const Case cases[] = {
      {"more streams than the block holds", descs, 1000, {}},
      {"a stream array slot without fix-up", {}, 2, {}},
      {"a track count past its array", descs, 2,
       [](StoredBlockWriter& w, const AnimStreamLayout& l) { w.U32(l.streams + 16, 0xFFFF); }},
      {"a track array slot without fix-up", withoutTracks, 2,
       [](StoredBlockWriter& w, const AnimStreamLayout& l) { w.U32(l.streams + 16, 1); }},
      {"a key count past its array", descs, 2,
       [](StoredBlockWriter& w, const AnimStreamLayout& l) { w.U32(l.tracks[1], (0xFFFFu << 16) | 11u); }},
      {"a track without keys", noKeys, 2, {}},
      {"a component beyond the state", beyond, 2, {}},
      {"a component on the flags word", flagsWord, 2, {}},
      {"a rotation track shorter than track 0", shortRotation, 2, {}},
  };
  for (const Case& c : cases) {
    QyResAnimStreamNode* resource = Load(AnimStreamBlock(c.descs, c.damage), c.count);
    // These blocks are long enough to load; the fault is found when the resource is attached.
    ASSERT_NE(resource, nullptr) << c.what;
    EXPECT_FALSE(resource->IsAccepted()) << c.what;
    EXPECT_NE(resource->GetRefusal(), nullptr) << c.what;
    EXPECT_EQ(resource->GetChannelStreamCount(), 0u) << c.what;
    EXPECT_EQ(definition->GetStreamResource(), nullptr) << c.what;
  }
  // A count whose array size wraps 32 bits is measured in 64.
  QyResAnimStreamNode* resource = Load(AnimStreamBlock(descs), 2);
  ASSERT_NE(resource, nullptr);
  // 0x10000001 records of 16 bytes take 0x100000010 bytes; cut to 32 bits that would be 16, which
  // would fit.
  EXPECT_FALSE(resource->Accept(0x10000001));
  EXPECT_STREQ(resource->GetRefusal(), "the channel streams do not fit the block");
}

TEST_F(QyResAnimStreamNodeTest, NoStreamsNeedNoArray) {
  // The array slot has no target here, which is accepted because a count of 0 ends decoding before
  // the slot is read.
  QyResAnimStreamNode* resource = Load(AnimStreamBlock({}), 0);
  ASSERT_NE(resource, nullptr);
  EXPECT_TRUE(resource->IsAccepted());
  EXPECT_EQ(definition->GetStreamResource(), resource);
  // A block shorter than the stored form is refused before anything is read.
  StoredBlockWriter shortBlock;
  EXPECT_EQ(Load(shortBlock.Finish(), 0), nullptr);
}

TEST_F(QyResAnimStreamNodeTest, StreamsBuiltInMemoryAreCheckedWhenAttached) {
  QyNodePtr hold(new QyDefAnimStreamNode);
  auto* def = static_cast<QyDefAnimStreamNode*>(hold.Get());
  def->SetChannelIndices({0, 1});
  auto* resource = new QyResAnimStreamNode;
  resource->SetChannelStreams(MakeChannelStreams({TwoStreams()[0]}));
  EXPECT_FALSE(def->AttachResource(resource));  // one stream for two channels
  EXPECT_EQ(def->GetStreamResource(), nullptr);
  // The refused resource stays usable: setting new streams clears the refusal, and it can be
  // attached again.
  resource->SetChannelStreams(MakeChannelStreams(TwoStreams()));
  EXPECT_TRUE(def->AttachResource(resource));
  EXPECT_EQ(def->GetStreamResource(), resource);
  std::vector<AnimStreamDesc> bad = TwoStreams();
  // The count is right this time, so the refusal comes from the check of the stream itself.
  bad[0][0].keys.clear();
  resource->SetChannelStreams(MakeChannelStreams(bad));
  EXPECT_FALSE(def->AttachResource(resource));
  EXPECT_EQ(def->GetStreamResource(), nullptr);
}

}  // namespace
