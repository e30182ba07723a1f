/*
 * Tests deferred sections and the bucket that records them. The section tests check starting
 * values and which references a copy adds. The bucket tests cover growth and reservation,
 * reference release, the bucket's own copies of light records and camera matrices, and sort order.
 * Expected orders come from a plain bubble sort, except for NaN keys. Many checks run only after
 * all sections are added, so that they also cover records moved by growth.
 */
#include "engine/draw/QyDeferredSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/QyNodeBase.h"
#include "engine/draw/QyMeshPart.h"
#include "engine/draw/QyRenderBucket.h"
#include "engine/draw/QyRenderParams.h"

namespace {

/// Counts its after-draw calls.
class CountingAfterDraw : public QyNodeBase, public QyAfterDrawObject {
 public:
  void AfterDraw(const QyDeferredSection& /*section*/) override { ++calls; }
  int calls = 0;
};

// Keeps the shared nodes alive for a whole test. Tests read the counts first and compare against
// them, so the references held here cancel out.
struct Refs {
  QyNodePtr node{new QyNodeBase};
  QyNodePtr material{new QyNodeBase};
  QyNodePtr after{new CountingAfterDraw};
};

QyDeferredSection SectionOf(Refs& refs) {
  QyDeferredSection section;
  // A raw pointer that adds no reference, unlike the material and after-draw pointers below. A
  // test that lets a bucket release the section must add the node's reference itself.
  section.m_pRenderNode = refs.node.Get();
  section.m_RenderParams.Init();
  section.m_RenderParams.m_pMaterial = refs.material;
  section.m_RenderParams.m_pAfterDraw = refs.after;
  return section;
}

TEST(QyDeferredSectionTest, NewSectionIsZeroWithoutReferencesAndOverrideMinusOne) {
  QyDeferredSection section;
  EXPECT_EQ(section.m_iStreamOverride, -1);
  EXPECT_EQ(section.m_pRenderNode, nullptr);
  EXPECT_EQ(section.m_RenderParams.m_iId, 0);
  EXPECT_EQ(section.m_RenderParams.m_ColourMul.x, 0.0f);
  EXPECT_EQ(section.m_RenderParams.m_vAmbientColour.w, 0.0f);
  EXPECT_EQ(section.m_matWVP.m[0][0], 0.0f);
  EXPECT_FALSE(section.m_RenderParams.m_pMaterial);
  EXPECT_EQ(section.GetSortValue(), 0.0f);
}

TEST(QyDeferredSectionTest, CopyAddsTheParameterReferencesButNotTheRenderNodes) {
  Refs refs;
  const int node = refs.node->GetRefCount();
  const int material = refs.material->GetRefCount();
  {
    QyDeferredSection section = SectionOf(refs);
    QyDeferredSection copy = section;
    // One reference comes from the section and one from its copy; the node's count stays put
    // because its pointer is raw.
    EXPECT_EQ(refs.material->GetRefCount(), material + 2);
    EXPECT_EQ(refs.node->GetRefCount(), node);
    EXPECT_EQ(copy.m_pRenderNode, refs.node.Get());
  }
  // Leaving the block destroyed both sections, which gave back their material references.
  EXPECT_EQ(refs.material->GetRefCount(), material);
}

TEST(QyRenderBucketTest, GrowsBy200ThenHalfTheNewCapacityPlusOne) {
  QyRenderBucket bucket;
  QyDeferredSection section;
  std::vector<std::uint32_t> capacities;
  for (int i = 0; i < 500; ++i) {
    bucket.Add(section);
    if (capacities.empty() || capacities.back() != bucket.GetCapacity())
      capacities.push_back(bucket.GetCapacity());
  }
  // Each step after the first adds half the old capacity, rounded down, plus one: 200 + 100 + 1 =
  // 301, 301 + 150 + 1 = 452, 452 + 226 + 1 = 679.
  EXPECT_EQ(capacities, (std::vector<std::uint32_t>{200, 301, 452, 679}));
  bucket.Clear();
  EXPECT_EQ(bucket.GetCapacity(), 679u) << "emptying never shrinks";
}

TEST(QyRenderBucketTest, AReservationIsMadeWhenTheRecordsMadeAreFull) {
  QyDeferredSection section;
  section.m_fSortValue = 7.0f;
  QyRenderBucket unused;
  unused.Reserve(500, true);
  EXPECT_EQ(unused.GetCapacity(), 0u) << "a bucket no frame fills holds no records";
  // The draw-order indices are reserved at once, while the records wait for the first Add.
  EXPECT_EQ(unused.GetIndexCapacity(), 500u);
  unused.Add(section);
  EXPECT_EQ(unused.GetCapacity(), 500u) << "the first section makes the whole reservation";

  QyRenderBucket used;
  used.Add(section);
  used.Reserve(500, false);
  // The first Add had already made 200 records, so the reservation waits until those are full. The
  // 201st section then takes the capacity to 500 instead of 301.
  EXPECT_EQ(used.GetCapacity(), 200u);
  for (int i = 1; i < 500; ++i) used.Add(section);
  EXPECT_EQ(used.GetCapacity(), 500u) << "made whole once the made records are full";
  used.Add(section);
  // The 501st section passes the reservation, and normal growth resumes: 500 + 250 + 1 = 751.
  EXPECT_EQ(used.GetCapacity(), 751u) << "then half the new capacity plus one";
  EXPECT_EQ(used.GetCount(), 501u);
  EXPECT_EQ(used[0].m_fSortValue, 7.0f) << "the records in use kept";
  EXPECT_EQ(used[500].m_fSortValue, 7.0f);

  // A reservation the next growth already makes changes nothing.
  QyRenderBucket small;
  small.Reserve(300, false);
  // The smaller request must not lower the earlier one.
  small.Reserve(100, false);
  small.Add(section);
  EXPECT_EQ(small.GetCapacity(), 300u);
  QyRenderBucket plain;
  plain.Reserve(100, false);
  plain.Add(section);
  // The first growth makes 200 records anyway, which already covers the 100 asked for.
  EXPECT_EQ(plain.GetCapacity(), 200u);
}

TEST(QyRenderBucketTest, DrawRunsTheAfterDrawAndReleasesClearOnlyReleases) {
  Refs refs;
  const int node = refs.node->GetRefCount();
  const int material = refs.material->GetRefCount();
  QyRenderBucket bucket;
  for (int i = 0; i < 2; ++i) {
    QyDeferredSection section = SectionOf(refs);
    refs.node->AddRef();  // what AddDeferredSection adds
    bucket.Add(section);
  }
  // The local sections are gone by now, so these two node references are the ones the bucket has
  // to release.
  EXPECT_EQ(refs.node->GetRefCount(), node + 2);
  bucket.Draw();  // no mesh part: nothing drawn, references still released
  auto& after = static_cast<CountingAfterDraw&>(*refs.after);
  EXPECT_EQ(after.calls, 2);
  EXPECT_EQ(refs.node->GetRefCount(), node);
  EXPECT_EQ(refs.material->GetRefCount(), material);
  EXPECT_EQ(bucket.GetCount(), 0u);

  QyDeferredSection section = SectionOf(refs);
  refs.node->AddRef();
  bucket.Add(section);
  bucket.Clear();
  EXPECT_EQ(after.calls, 2) << "clearing runs no after-draw";
  // The local section still holds its own material reference here, so only the node's count can be
  // compared with its starting value.
  EXPECT_EQ(refs.node->GetRefCount(), node);
}

// A section with `lights` records in use, each record's range its number.
QySectionWithLights LitSection(std::uint32_t lights, float first) {
  QySectionWithLights section;
  // The count of valid lights sits from bit 16 upward, so 2 lights give 0x20000.
  section.m_RenderParams.m_uiLightCounts = lights << 16;
  for (std::uint32_t k = 0; k < QySectionRenderParams::LIGHT_RECORDS; ++k)
    section.m_RenderParams.m_aLights[k].m_fRange = first + static_cast<float>(k);
  return section;
}

TEST(QyRenderBucketTest, RecordsKeepTheirLightRecordsInUseThroughGrowth) {
  // Sections with 0 to 3 records in use (a word claiming 7 counts as 3),
  // enough to grow both the records and the light records several times.
  QyRenderBucket bucket;
  const std::uint32_t uses[] = {0, 1, 2, 3, 7};
  for (std::uint32_t i = 0; i < 1000; ++i) {
    // Steps of 10 keep the ranges of different sections apart: section 13 has three lights with
    // ranges 130, 131 and 132. The section dies at the end of each pass, so the bucket must hold
    // its own copies.
    const QySectionWithLights section = LitSection(uses[i % 5], static_cast<float>(10 * i));
    bucket.Add(section);
  }
  for (std::uint32_t i = 0; i < bucket.GetCount(); ++i) {
    const QySectionRenderParams& params = bucket[i].m_RenderParams;
    // A claim of 7 is cut to the maximum of 3.
    const std::uint32_t expected = std::min(uses[i % 5], QySectionRenderParams::MAX_VALID_LIGHTS);
    ASSERT_EQ(params.GetValidLightCount(), expected) << i;
    if (expected == 0) {
      EXPECT_EQ(params.LightRecords(), nullptr) << i;
    }
    for (std::uint32_t k = 0; k < expected; ++k)
      ASSERT_EQ(params.m_aLights[k].m_fRange, static_cast<float>(10 * i + k)) << i << " " << k;
  }
  // Each record's records are its own: none shares another's.
  EXPECT_NE(bucket[1].m_RenderParams.LightRecords(), bucket[6].m_RenderParams.LightRecords());

  // Emptied and filled again, the records keep the new frame's lights.
  bucket.Clear();
  // The temporary is destroyed after this statement; its second record has range 500 + 1 = 501,
  // which must still be readable below.
  bucket.Add(LitSection(2, 500.0f));
  EXPECT_EQ(bucket[0].m_RenderParams.m_aLights[1].m_fRange, 501.0f);

  // A section without records of its own records none, whatever its word.
  QyDeferredSection bare;
  // The word claims three lights, but the section points at no records, so the count must come out
  // as 0.
  bare.m_RenderParams.m_uiLightCounts = 3u << 16;
  bucket.Add(bare);
  EXPECT_EQ(bucket[1].m_RenderParams.GetValidLightCount(), 0u);
}

TEST(QyRenderBucketTest, RecordsKeepACopyOfTheCameraMatrixSharedInARow) {
  QyRenderBucket bucket;
  QyMatrix44 camera;
  camera.m[3][0] = 1.0f;
  QyDeferredSection section;
  section.m_pViewI = &camera;
  bucket.Add(section);
  bucket.Add(section);
  // The camera moves (the render state is rewritten for the next node).
  camera.m[3][0] = 2.0f;
  bucket.Add(section);
  section.m_pViewI = nullptr;
  bucket.Add(section);
  EXPECT_EQ(bucket[0].GetViewInverse().m[3][0], 1.0f) << "a copy, not the matrix it was recorded from";
  // Compares addresses, not values: two equal matrices in a row must share one stored copy.
  EXPECT_EQ(&bucket[0].GetViewInverse(), &bucket[1].GetViewInverse()) << "one copy for equal matrices";
  EXPECT_EQ(bucket[2].GetViewInverse().m[3][0], 2.0f);
  EXPECT_EQ(bucket[3].m_pViewI, nullptr);
  EXPECT_EQ(bucket[3].GetViewInverse().m[0][0], 0.0f) << "none reads as zero";
  EXPECT_EQ(bucket[3].GetViewInverse().m[3][3], 0.0f);

  // Many different matrices move the kept copies; each record follows its
  // own, and a record copied into another bucket takes a copy there.
  QyRenderBucket many;
  QyRenderBucket other;
  std::vector<float> expected;
  for (std::uint32_t i = 0; i < 300; ++i) {
    // Zero comes back at i = 3, 10, 17 and so on, between other values, so equal matrices also
    // occur apart from each other.
    camera.m[3][1] = static_cast<float>(i % 7 == 3 ? 0 : i);
    section.m_pViewI = &camera;
    many.Add(section);
    expected.push_back(camera.m[3][1]);
  }
  for (std::uint32_t i = 0; i < many.GetCount(); ++i)
    ASSERT_EQ(many[i].GetViewInverse().m[3][1], expected[i]) << i;
  other.Add(many[5]);
  many.Clear();
  camera.m[3][1] = -1.0f;
  many.Add(section);
  // Record 5 was made with the value 5. It must survive both the clearing and the refilling of the
  // bucket it was copied from.
  EXPECT_EQ(other[0].GetViewInverse().m[3][1], 5.0f);
}

// The bubble sort the draw order is defined by (strict comparisons).
std::vector<std::uint32_t> BubbleOrder(const std::vector<float>& keys, bool ascending) {
  std::vector<std::uint32_t> order(keys.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  // Each pass settles one more place at the end, so the inner loop shortens by k. Writing k + 1 on
  // the left avoids unsigned wraparound for an empty list.
  for (std::size_t k = 0; k + 1 < order.size(); ++k) {
    bool swapped = false;
    for (std::size_t j = 1; j < order.size() - k; ++j) {
      const float a = keys[order[j - 1]];
      const float b = keys[order[j]];
      // Equal keys are never swapped, so ties keep submission order in both directions. Ascending,
      // the keys {3, 1, 2} give the order {1, 2, 0}.
      if (ascending ? a > b : a < b) {
        std::swap(order[j - 1], order[j]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
  return order;
}

std::vector<std::uint32_t> BucketOrder(const std::vector<float>& keys, bool ascending) {
  QyRenderBucket bucket;
  for (float key : keys) {
    QyDeferredSection section;
    section.m_fSortValue = key;
    bucket.Add(section);
  }
  bucket.Sort(ascending);
  // The sorted flag is checked only when there was something to sort.
  if (!keys.empty()) {
    EXPECT_EQ(bucket.GetFlags() & QyRenderBucket::FLAG_SORTED, QyRenderBucket::FLAG_SORTED);
  }
  std::vector<std::uint32_t> order;
  // Collects submission indices in draw order, the same form BubbleOrder returns.
  for (std::uint32_t i = 0; i < bucket.GetCount(); ++i) order.push_back(bucket.GetOrder(i));
  bucket.Clear();
  return order;
}

TEST(QyRenderBucketTest, SortGivesTheBubbleSortsOrderWithTiesInSubmissionOrder) {
  const std::vector<std::vector<float>> cases = {
      {}, {1.0f}, {3, 1, 2}, {2, 2, 1, 1, 2}, {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}, {0.0f, -0.0f, 0.0f}};
  for (const auto& keys : cases) {
    EXPECT_EQ(BucketOrder(keys, true), BubbleOrder(keys, true));
    EXPECT_EQ(BucketOrder(keys, false), BubbleOrder(keys, false));
  }
  std::mt19937 random(7);
  // 2000 keys drawn from 51 possible values must repeat, so the order of ties is tested heavily.
  std::uniform_int_distribution<int> value(0, 50);  // many ties
  std::vector<float> keys(2000);
  for (float& key : keys) key = static_cast<float>(value(random));
  EXPECT_EQ(BucketOrder(keys, true), BubbleOrder(keys, true));
  EXPECT_EQ(BucketOrder(keys, false), BubbleOrder(keys, false));
}

TEST(QyRenderBucketTest, NanValuesGoFirstInSubmissionOrder) {
  const float nan = std::nanf("");
  // Written out by hand because comparisons with NaN are false: the bubble sort would swap nothing
  // here and leave 2 ahead of 1. The NaNs at 1 and 3 come first, then key 1 at index 2, then key 2
  // at index 0.
  EXPECT_EQ(BucketOrder({2, nan, 1, nan}, true), (std::vector<std::uint32_t>{1, 3, 2, 0}));
  EXPECT_EQ(BucketOrder({2, nan, 1, nan}, false), (std::vector<std::uint32_t>{1, 3, 0, 2}));
}

}  // namespace
