/*
 * Turns the player's distance from a target point into a gain. `Evaluate` finds the player, lets
 * the derived kind move the target through `UpdateTarget`, then stores what `GainAt` gives for the
 * distance. The derived kinds also use the record helpers here, adding only the hash of the name
 * they follow, and the debug drawing shows the same radius and fade width that the gain uses.
 */
#include "game/audio/ZORAudioGainEvaluatorProximityTo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "xq/audio/XQAudioGainEvaluatorRecord.h"
#include "xq/graphics/XQCamera.h"
#include "xq/graphics/XQRendererQy.h"
#include "xq/graphics2d/XQColour.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/util/XQFormat.h"

namespace {

// Where a logic object is; false for one without a place in the set.
bool PositionOf(XQLogicObject* object, XQVector3& out) {
  auto* placed = dynamic_cast<XQLogicForChaptersForSetsObject*>(object);
  // The type bit is tested as well as the cast, and an object without a graphics object counts as
  // unplaced. On false `out` is left as it was.
  if (!placed || !placed->ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION) || !placed->GetGraphicsObject())
    return false;
  out = placed->GetPosition();
  return true;
}

void DrawCircle(XQRendererQy* renderer, const XQVector3& centre, float radius, const XQColour& colour) {
  constexpr int kSegments = 16;
  XQVector3 last(centre.x + radius, centre.y, centre.z);
  // The circle lies flat at the centre's height. Each of the 16 steps turns 22.5 degrees, and the
  // last one, at a full turn, closes the ring.
  for (int i = 1; i <= kSegments; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
    const XQVector3 next(centre.x + radius * std::cos(angle), centre.y, centre.z + radius * std::sin(angle));
    renderer->DrawLine(last, next, colour);
    last = next;
  }
}

}  // namespace

bool ZORAudioGainEvaluatorProximityTo::PlayerPosition(XQVector3& out) {
  ZORLogic* logic = GetLogic();
  XQLogicCore* core = logic ? logic->GetCore() : nullptr;
  const char* player = logic ? logic->GetPlayerName() : nullptr;
  if (!core || !player || player[0] == '\0') return false;
  return PositionOf(core->GetLogicObjectByName(player), out);
}

bool ZORAudioGainEvaluatorProximityTo::ObjectPosition(XQLogicObject* object, XQVector3& out) {
  return PositionOf(object, out);
}

void ZORAudioGainEvaluatorProximityTo::Evaluate(float /*dt*/) {
  XQVector3 player;
  // Without a player the target is not updated either, so both it and the gain keep their last
  // values.
  if (!PlayerPosition(player)) return;
  UpdateTarget();
  // Height counts in the distance, so the gain falls off over a sphere although the debug circles
  // are flat.
  const XQVector3 offset(player.x - m_target.x, player.y - m_target.y, player.z - m_target.z);
  SetGain(GainAt(offset.Length()));
}

float ZORAudioGainEvaluatorProximityTo::GainAt(float d) const {
  const float inner = m_radius - m_fadeWidth;
  // With a fade width of 0 `inner` equals the radius, so each distance up to it returns here and
  // the division below is not reached.
  if (d < 0.0f || d <= inner) return m_nearGain;
  // With radius 10 and width 4, `inner` is 6 and a distance of 8 gives 1 - 2/4 = 0.5. The ramp
  // runs from 1 to 0 and is then clamped, so just past `inner`, at 6.02, 0.995 becomes the near
  // gain 0.99.
  if (d <= m_radius) return std::max(std::min(1.0f - (d - inner) / m_fadeWidth, m_nearGain), m_farGain);
  return m_farGain;
}

void ZORAudioGainEvaluatorProximityTo::WriteProximity(XQAudioGainEvaluatorRecord& record,
                                                      std::uint32_t hash) const {
  record.SetType(GetType());
  record.SetGain(GetStoredGain());
  record.SetEnabled(GetEnabled());
  record.SetParameter1(m_spare);
  record.SetParameter3(m_radius);
  record.SetParameter4(m_fadeWidth);
  record.SetNameHash(hash);
}

bool ZORAudioGainEvaluatorProximityTo::ReadProximity(const XQAudioGainEvaluatorRecord& record) {
  // Tested before the first assignment, so a refused record changes nothing.
  if (!std::isfinite(record.GetParameter3()) || !std::isfinite(record.GetParameter4())) return false;
  SetGain(record.GetGain());
  SetEnabled(record.GetEnabled());
  m_spare = record.GetParameter1();
  m_radius = record.GetParameter3();
  m_fadeWidth = record.GetParameter4();
  // The record has no field for these two, so values set by hand do not survive a save.
  m_nearGain = kNearGain;
  m_farGain = kFarGain;
  return true;
}

void ZORAudioGainEvaluatorProximityTo::DrawProximity(XQRendererQy* renderer, std::uint32_t colour,
                                                     std::int32_t layer, const char* name) {
  if (!renderer) return;
  // The colour is packed as alpha, red, green, blue from the top byte down: 0xFFFF0000 is opaque
  // red.
  const auto alpha = static_cast<std::uint8_t>(colour >> 24);
  const XQColour given(static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                       static_cast<std::uint8_t>(colour), alpha);
  DrawCircle(renderer, m_target, m_radius, given);
  DrawCircle(renderer, m_target, m_radius - m_fadeWidth, XQColour(255, 255, 255, alpha));
  renderer->DrawAxes(m_target, XQMatrix4::GetIdentity(), 1.0f, given);
  XQCamera* camera = renderer->GetCamera();
  if (!camera) return;
  XQVector2 at;
  std::int32_t visible = 0;
  camera->ProjectToScreen(m_target, at, visible);
  // The circles and axes are already drawn; a target off the screen loses only its labels.
  if (!visible) return;
  const auto x = static_cast<std::int32_t>(at.x);
  const auto y = static_cast<std::int32_t>(at.y);
  char text[256];
  XQFormat(text, sizeof text, "%s", name ? name : "");
  renderer->DrawText(x, y, given, text, 1.0f);
  XQFormat(text, sizeof text, "L%d", layer);
  renderer->DrawText(x, y + 20, given, text, 1.0f);
}
