#pragma once
// A light receiver that keeps what the light manager hands it, for tests
// and benchmarks.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "xq/lights/XQLightDefinitionForSets.h"
#include "xq/lights/XQLightReceiver.h"
#include "xq/maths/XQVector3.h"

/// Holds up to `capacity` lights (storage made up front, so the manager's
/// updates allocate nothing here while the records stay within the
/// reservations). A light added for a record it already holds renews that
/// light (its fade level stays); a new one is appended fully faded in.
/// `accept` answers every offer; `live[i]` (default true) answers
/// `IsLightLive`. Every call is recorded in order.
class RecordingLightReceiver : public XQLightReceiver {
 public:
  struct Added {
    const XQSetLight* record;
    float intensity;
    XQVector3 position;
    float angleX, angleY;
  };

  explicit RecordingLightReceiver(std::size_t capacity = 64);

  void AddLight(const XQLightDefinitionForSets& light) override;
  bool AcceptNewLight(const XQLightDefinitionForSets& light) override;
  std::int32_t GetLightCount() override { return static_cast<std::int32_t>(m_count); }
  const XQLightDefinitionForSets* GetFirstLight() override;
  const XQLightDefinitionForSets* GetNextLight() override;
  void TakeLight(XQLightDefinition* light) override { taken.push_back(light); }
  void DropLight(XQLightDefinition* light) override { dropped.push_back(light); }
  void ClearLights() override;
  bool IsLightLive(std::int32_t index) override;
  std::int32_t FindLight(const XQLightDefinitionForSets& light) override;

  /// Held light i (below `GetLightCount`).
  XQLightDefinitionForSets& Light(std::size_t i) { return m_lights[i]; }
  /// Forgets what was recorded (keeps the lights and the storage).
  void ClearRecords();

  bool accept = true;
  std::vector<bool> live;
  std::vector<Added> added;
  std::vector<const XQSetLight*> offered;
  std::vector<XQLightDefinition*> taken;
  std::vector<XQLightDefinition*> dropped;
  int clears = 0;

 private:
  std::vector<XQLightDefinitionForSets> m_lights;
  std::size_t m_count = 0;
  // The answer of the last `FindLight`, which the manager asks just before
  // it adds the same light (kept until the held lights change).
  const XQSetLight* m_lastRecord = nullptr;
  std::int32_t m_lastIndex = -1;
  std::size_t m_cursor = 0;
};
