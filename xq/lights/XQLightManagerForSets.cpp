/*
 * Turns a set's light records into lights for one receiver at a time. UpdateReceiver runs the
 * records through a single scratch light, works out placement and intensity at the receiver's
 * position, and passes on the lights that reach it. SelectLights then mirrors the receiver's
 * lights into free pooled lights, which ApplySelectedLights hands out and ReleaseSelectedLights
 * takes back. Receivers share the pool and the selection, so these three calls must finish for one
 * receiver before the next is selected for.
 */
#include "xq/lights/XQLightManagerForSets.h"

#include <algorithm>
#include <cmath>

#include "xq/lights/XQLightRW.h"
#include "xq/lights/XQLightReceiver.h"
#include "xq/maths/XQEuler.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQSetDataFile.h"
#include "xq/objectmanager/XQSetImage.h"
#include "xq/util/XQFatalError.h"

namespace {

// How far back along its direction a directional light is placed from the
// point it lights.
constexpr float kDirectionalDistance = 200.0f;

}  // namespace

XQLightManagerForSets::XQLightManagerForSets(const XQSetImage* setData) {
  SetSetData(setData);
  m_newlyAdmitted = 0;
}

XQLightManagerForSets::~XQLightManagerForSets() = default;

void XQLightManagerForSets::SetSetData(const XQSetImage* setData) {
  // The selection points into the pool: it goes with it.
  m_selectedCount = 0;
  m_pool.clear();
  m_poolUsed.clear();
  m_setData = setData;
  if (m_setData) BuildLightPool();
}

void XQLightManagerForSets::BuildLightPool() {
  // Indexed directly by type, so slot 0 stays unused. With 12 records of type 1, one of type 2,
  // three of type 3 and two of type 4, the pool gets 10 + 2 + 3 + 1 = 16 lights.
  std::uint32_t counts[5] = {};
  const std::uint32_t records = XQSetDataFile::GetNumberOfLights(*m_setData);
  for (std::uint32_t i = 0; i < records; ++i) {
    const XQSetLight* record = XQSetDataFile::GetLight(*m_setData, i);
    // A null record counts as type 0, which the range test below rejects.
    const std::int32_t type = record ? static_cast<std::int32_t>(record->type) : 0;
    if (type >= XQLightDefinition::TYPE_AMBIENT && type <= XQLightDefinition::TYPE_SPOT) ++counts[type];
  }
  for (const std::int32_t type : {XQLightDefinition::TYPE_AMBIENT, XQLightDefinition::TYPE_SPOT,
                                  XQLightDefinition::TYPE_POINT, XQLightDefinition::TYPE_DIRECTIONAL}) {
    const std::uint32_t n = std::min(counts[type], m_maxLightsPerType);
    for (std::uint32_t k = 0; k < n; ++k) m_pool.push_back(std::make_unique<XQLightRW>(type));
  }
  // Must stay as long as m_pool, since FindFreePoolLight indexes both together.
  m_poolUsed.assign(m_pool.size(), 0);
}

XQLightRW* XQLightManagerForSets::FindFreePoolLight(std::int32_t type) {
  for (std::size_t i = 0; i < m_pool.size(); ++i) {
    if (m_poolUsed[i] == 0 && m_pool[i]->GetType() == type) {
      m_poolUsed[i] = 1;
      return m_pool[i].get();
    }
  }
  return nullptr;
}

XQLightRW* XQLightManagerForSets::GetPoolLight(std::uint32_t index) const {
  return index < m_pool.size() ? m_pool[index].get() : nullptr;
}

void XQLightManagerForSets::UpdateReceiver(XQLightReceiver* receiver, const XQVector3& position,
                                           bool& force) {
  if (receiver->m_enabled != 0 && m_setData) {
    if (force) receiver->ClearLights();
    const std::uint32_t records = XQSetDataFile::GetNumberOfLights(*m_setData);
    for (std::uint32_t i = 0; i < records; ++i) {
      const XQSetLight* record = XQSetDataFile::GetLight(*m_setData, i);
      if (!record) continue;
      m_scratch.Init(record);
      const std::int32_t idx = receiver->FindLight(m_scratch);
      // The sign test comes first so that IsLightLive is not asked about a negative index.
      if (!force && !(idx >= 0 && receiver->IsLightLive(idx))) continue;
      if (record->excluded != 0 || !m_scratch.Affects(position)) continue;

      const std::int32_t type = m_scratch.GetType();
      if (type == XQLightDefinition::TYPE_AMBIENT) {
        m_scratch.SetIntensity(m_scratch.IntensityAt(position));
        receiver->AddLight(m_scratch);
        continue;
      }
      if (type == XQLightDefinition::TYPE_POINT) {
        // Turns the light towards the receiver without moving it: from (5, 0, 0) to the origin the
        // pan is -pi/2.
        XQMatrix4 look;
        look.SetLookAt(m_scratch.GetPosition(), position);
        const XQEuler angles(look, false);
        m_scratch.Set(m_scratch.GetPosition(), angles.m_pan, angles.m_tilt, angles.m_roll);
      } else if (type == XQLightDefinition::TYPE_DIRECTIONAL) {
        const float x = m_scratch.GetAngleX();
        const float y = m_scratch.GetAngleY();
        // Both angles at 0 give (0, 0, 1), which places the light at (0, 0, -200) for a receiver
        // at the origin.
        XQVector3 d(std::cos(y) * std::sin(x), -std::sin(y), std::cos(y) * std::cos(x));
        d.Normalise();
        XQVector3 placed = position;
        d *= kDirectionalDistance;
        placed -= d;
        m_scratch.SetPosition(placed);
      }
      // Replaces the scratch intensity by its value at the receiver: 2 with linear decay over
      // range 10 becomes 1 at distance 5.
      m_scratch.SetIntensity(m_scratch.IntensityAt(position));
      if (force) {
        if (receiver->AcceptNewLight(m_scratch)) {
          XQCollisionReport::GetShared().Clear();
          ++m_newlyAdmitted;
          receiver->AddLight(m_scratch);
        }
      } else if (receiver->IsLightLive(idx)) {
        receiver->AddLight(m_scratch);
      }
    }
  }
  // Also reached when the receiver is disabled or no set is loaded, so a forced request is used up
  // then too.
  force = false;
}

void XQLightManagerForSets::BeginFrame(float /*dt*/) {
  m_newlyAdmitted = 0;
}

void XQLightManagerForSets::SelectLights(XQLightReceiver* receiver) {
  m_selectedCount = 0;
  if (receiver->m_enabled == 0) return;
  const std::int32_t n = receiver->GetLightCount();
  std::fill(m_poolUsed.begin(), m_poolUsed.end(), 0);
  const XQLightDefinitionForSets* q = receiver->GetFirstLight();
  for (std::int32_t k = 0; k < n; ++k) {
    if (q) {
      XQLightRW* pooled = FindFreePoolLight(q->GetType());
      if (pooled && m_selectedCount < kMaxSelectedLights) {
        pooled->CopyFrom(*q);
        // Must follow CopyFrom, whose intensity it replaces; fade 0.5 and intensity 0.5 give 0.25.
        pooled->SetIntensity(q->GetFadeLevel() * q->GetIntensity());
        m_selected[static_cast<std::size_t>(m_selectedCount++)] = pooled;
      }
    }
    q = receiver->GetNextLight();
  }
}

// The manager keeps ownership. SetSetData destroys these lights and empties the selection, so they
// must be released before the set changes.
void XQLightManagerForSets::ApplySelectedLights(XQLightReceiver* receiver) {
  for (std::int32_t i = 0; i < m_selectedCount; ++i)
    receiver->TakeLight(m_selected[static_cast<std::size_t>(i)]);
}

void XQLightManagerForSets::ReleaseSelectedLights(XQLightReceiver* receiver) {
  for (std::int32_t i = 0; i < m_selectedCount; ++i)
    receiver->DropLight(m_selected[static_cast<std::size_t>(i)]);
}

XQLightDefinition* XQLightManagerForSets::GetSelectedLight(std::int32_t index) const {
  // Entries from m_selectedCount on may be left from an earlier selection, hence the bound.
  return index >= 0 && index < m_selectedCount ? m_selected[static_cast<std::size_t>(index)] : nullptr;
}

void XQLightManagerForSets::SetLightCallback(XQCollisionReportCallback aCallback) {
  XQ_ASSERT(aCallback);
  m_lightCallback = aCallback;
}
