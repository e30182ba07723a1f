#include "engine/draw/QyRenderBucket.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/common/QyMatrixBits.h"
#include "engine/draw/QyMeshPart.h"

namespace {

// Moves the first `used` entries of `store` into a new array of `capacity`
// and points each record's pointer into the old array (`held(record)`) at
// the same entry of the new one; other pointers stay.
template <class T, class Held>
void MoveStore(std::unique_ptr<T[]>& store, std::uint32_t used, std::uint32_t capacity,
               QyDeferredSection* records, std::uint32_t count, Held held) {
  auto moved = std::make_unique<T[]>(capacity);
  std::copy_n(store.get(), used, moved.get());
  const T* old = store.get();
  const std::less<const T*> before;
  for (std::uint32_t i = 0; i < count; ++i) {
    auto& pointer = held(records[i]);
    if (pointer && !before(pointer, old) && before(pointer, old + used))
      pointer = moved.get() + (pointer - old);
  }
  store = std::move(moved);
}

}  // namespace

void QyRenderBucket::Grow() {
  const std::uint32_t capacity = m_uiCapacity + m_uiGrowth;
  auto records = std::make_unique<QyDeferredSection[]>(capacity);
  for (std::uint32_t i = 0; i < m_uiCount; ++i) {
    // The moved record points at the light records the old one did.
    records[i].m_RenderParams.m_aLights = m_pRecords[i].m_RenderParams.m_aLights;
    records[i] = m_pRecords[i];
  }
  m_pRecords = std::move(records);
  m_uiCapacity = capacity;
  m_uiGrowth = capacity / 2 + 1;
}

QyShadowLightRecord* QyRenderBucket::TakeLights(std::uint32_t count) {
  if (m_uiLightCount + count > m_uiLightCapacity) {
    const std::uint32_t capacity = std::max({m_uiLightCapacity * 2, m_uiLightCount + count, 64u});
    MoveStore(
        m_pLights, m_uiLightCount, capacity, m_pRecords.get(), m_uiCount,
        [](QyDeferredSection& record) -> QyShadowLightRecord*& { return record.m_RenderParams.m_aLights; });
    m_uiLightCapacity = capacity;
  }
  QyShadowLightRecord* taken = m_pLights.get() + m_uiLightCount;
  m_uiLightCount += count;
  return taken;
}

const QyMatrix44* QyRenderBucket::KeepView(const QyMatrix44* view) {
  if (!view) return nullptr;
  if (m_uiViewCount != 0) {
    const QyMatrix44* last = &m_pViews[m_uiViewCount - 1];
    if (view == last || QySameMatrixBits(*view, *last)) return last;
  }
  // Copied first: `view` may be one of the kept copies, which may move.
  const QyMatrix44 copy = *view;
  if (m_uiViewCount == m_uiViewCapacity) {
    const std::uint32_t capacity = std::max(m_uiViewCapacity * 2, 4u);
    MoveStore(m_pViews, m_uiViewCount, capacity, m_pRecords.get(), m_uiCount,
              [](QyDeferredSection& record) -> const QyMatrix44*& { return record.m_pViewI; });
    m_uiViewCapacity = capacity;
  }
  m_pViews[m_uiViewCount] = copy;
  return &m_pViews[m_uiViewCount++];
}

std::uint32_t QyRenderBucket::Add(const QyDeferredSection& section) {
  if (m_uiCount == m_uiCapacity) Grow();
  QyDeferredSection& record = m_pRecords[m_uiCount];
  const std::uint32_t lights = section.m_RenderParams.GetValidLightCount();
  record.m_RenderParams.m_aLights = lights != 0 ? TakeLights(lights) : nullptr;
  const QyMatrix44* view = KeepView(section.m_pViewI);
  record = section;
  record.m_pViewI = view;
  return m_uiCount++;
}

void QyRenderBucket::Reserve(std::uint32_t n, bool withIndex) {
  // The next growth makes the reservation: a bucket no frame fills costs
  // nothing.
  if (n > m_uiCapacity + m_uiGrowth) m_uiGrowth = n - m_uiCapacity;
  if (withIndex && n > m_uiIndexCapacity) {
    m_pIndex = std::make_unique<std::uint32_t[]>(n);
    m_uiIndexCapacity = n;
    m_uiFlags &= ~FLAG_SORTED;
  }
}

void QyRenderBucket::Sort(bool ascending) {
  const std::uint32_t count = m_uiCount;
  if (count == 0) return;
  if (m_uiIndexCapacity < count) {
    m_pIndex = std::make_unique<std::uint32_t[]>(count);
    m_uiIndexCapacity = count;
  }
  if (m_uiScratchCapacity < count) {
    m_pScratch = std::make_unique<std::uint32_t[]>(count);
    m_pKeys = std::make_unique<float[]>(count);
    m_uiScratchCapacity = count;
  }
  // NaN values first, in submission order; then a stable merge sort of the
  // rest, which gives the order of the strict-comparison bubble sort.
  std::uint32_t* order = m_pIndex.get();
  float* keys = m_pKeys.get();
  std::uint32_t nan = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    keys[i] = m_pRecords[i].m_fSortValue;
    if (std::isnan(keys[i])) order[nan++] = i;
  }
  std::uint32_t fill = nan;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!std::isnan(keys[i])) order[fill++] = i;
  }
  std::uint32_t* from = order + nan;
  std::uint32_t* to = m_pScratch.get();
  const std::uint32_t n = count - nan;
  auto before = [&](std::uint32_t a, std::uint32_t b) {
    return ascending ? keys[b] < keys[a] : keys[b] > keys[a];
  };
  for (std::uint32_t width = 1; width < n; width *= 2) {
    for (std::uint32_t left = 0; left < n; left += 2 * width) {
      const std::uint32_t middle = std::min(left + width, n);
      const std::uint32_t right = std::min(left + 2 * width, n);
      std::uint32_t i = left;
      std::uint32_t j = middle;
      std::uint32_t k = left;
      // An element of the right run goes first only when it is strictly
      // before the left one: equal values keep their order.
      while (i < middle && j < right) to[k++] = before(from[i], from[j]) ? from[j++] : from[i++];
      while (i < middle) to[k++] = from[i++];
      while (j < right) to[k++] = from[j++];
    }
    std::swap(from, to);
  }
  if (from != order + nan) {
    for (std::uint32_t i = 0; i < n; ++i) order[nan + i] = from[i];
  }
  m_uiFlags |= FLAG_SORTED;
}

void QyRenderBucket::Draw() {
  // Every record's memory (its stream set, holders, part, runs and material)
  // is usually its own object's, far from the last record's: it is asked
  // for ahead of the draw, one level of pointers per record drawn, so that
  // a draw waits for none of it (QyPrefetchDeferredSection).
  constexpr std::uint32_t kStages = QY_DRAW_PREFETCH_STAGES;
  const std::uint32_t count = m_uiCount;
  for (std::uint32_t position = 0; position < count; ++position) {
    for (std::uint32_t stage = 0; stage < kStages; ++stage) {
      const std::uint32_t ahead = position + kStages - 1 - stage;
      if (ahead < count) QyPrefetchDeferredSection(m_pRecords[GetOrder(ahead)], stage);
    }
    DrawAt(position);
  }
  MarkDrawn();
}

void QyRenderBucket::DrawAt(std::uint32_t position) {
  QyDeferredSection& section = m_pRecords[GetOrder(position)];
  if (section.m_pMeshPart) QyDrawDeferredSection(section);
  if (auto* after = dynamic_cast<QyAfterDrawObject*>(section.m_RenderParams.m_pAfterDraw.Get())) {
    after->AfterDraw(section);
  }
  section.ReleaseAll();
}

void QyRenderBucket::Clear() {
  for (std::uint32_t i = 0; i < m_uiCount; ++i) m_pRecords[i].ReleaseAll();
  MarkDrawn();
}

void QyRenderBucket::FreeStorage() {
  Clear();
  m_pRecords.reset();
  m_uiCapacity = 0;
  m_uiGrowth = 200;
  m_pIndex.reset();
  m_uiIndexCapacity = 0;
  m_pScratch.reset();
  m_pKeys.reset();
  m_uiScratchCapacity = 0;
  m_pLights.reset();
  m_uiLightCapacity = 0;
  m_pViews.reset();
  m_uiViewCapacity = 0;
}
