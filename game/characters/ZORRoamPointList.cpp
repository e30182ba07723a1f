/*
 * Keeps a growable array of separately allocated points, fills it from the location tags of a set
 * and picks a random one near a place. The size of m_items is the capacity, while m_count says how
 * many entries are in use, so entries past the count exist but hold no collected point. Appending
 * goes through GetOrGrow, which calls Reserve before it raises the count.
 */
#include "game/characters/ZORRoamPointList.h"

#include <string_view>

#include "game/characters/ZORAIUtilities.h"
#include "xq/objectmanager/XQSetImage.h"

void ZORRoamPointList::Init() {
  Clear();
  m_autoGrow = 1;
}

void ZORRoamPointList::Clear() {
  m_items.clear();
  m_items.shrink_to_fit();
  m_count = 0;
}

void ZORRoamPointList::Reserve(std::uint32_t index) {
  const std::size_t capacity = m_items.size();
  if (index < capacity) return;
  // With capacity 2 and index 4 the size goes 4, then 8, since it must exceed the index and not
  // merely equal it.
  std::size_t grown = capacity == 0 ? 1 : capacity * 2;
  while (grown <= index) grown *= 2;
  m_items.reserve(grown);
  while (m_items.size() < grown) m_items.push_back(std::make_unique<XQVector3>(0.0f, 0.0f, 0.0f));
}

XQVector3* ZORRoamPointList::GetOrGrow(std::uint32_t index) {
  if (index >= m_count) {
    if (m_autoGrow == 0) return nullptr;
    Reserve(index);
    m_count = index + 1;
  }
  return m_items[index].get();
}

void ZORRoamPointList::CollectFromSet(const XQSetImage& set) {
  constexpr std::size_t kPrefixLength = 5;
  constexpr std::string_view kRoam = "ROAM";
  for (std::uint32_t i = 0; i < set.Count(XQSetList::LocationTags); ++i) {
    const std::string_view name = set.Name(XQSetList::LocationTags, i);
    // The length is tested first because substr throws when its start lies past the end of a short
    // name.
    if (name.size() < kPrefixLength + kRoam.size() || name.substr(kPrefixLength, kRoam.size()) != kRoam)
      continue;
    *GetOrGrow(m_count) = XQVector3(set.TagValue(i, 0), set.TagValue(i, 1), set.TagValue(i, 2));
  }
}

bool ZORRoamPointList::PickRandomWithin(XQVector3& out, float radius, const XQVector3& centre) const {
  std::vector<std::int32_t> order(m_count);
  for (std::uint32_t i = 0; i < m_count; ++i) order[i] = static_cast<std::int32_t>(i);
  ZORShuffleIndices(order, static_cast<std::int32_t>(4 * m_count));
  const float radiusSquared = radius * radius;
  for (const std::int32_t index : order) {
    const XQVector3& point = *m_items[static_cast<std::size_t>(index)];
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y;
    const float dz = point.z - centre.z;
    // The comparison is strict: a point exactly on the radius is not picked.
    if (dx * dx + dy * dy + dz * dz < radiusSquared) {
      out = point;
      return true;
    }
  }
  return false;
}
