#pragma once
// The lights of a set, evaluated for the objects they light.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "xq/collision/XQCollisionReport.h"
#include "xq/lights/XQLightDefinitionForSets.h"
#include "xq/lights/XQLightManager.h"

class XQLightRW;
class XQSetImage;

/// The light manager of the loaded set. It keeps a pool of lights built from
/// the set's light records (at most 10 of each type, in the order ambient,
/// spot, point, directional), offers receivers the set's lights that reach
/// them, and picks pooled lights that mirror a receiver's lights (at most
/// 16). The game makes one at start-up; the object manager hands it each
/// loaded set's data and null when the set goes. Main thread only.
class XQLightManagerForSets : public XQLightManager {
 public:
  /// Most pooled lights of one type.
  static constexpr std::uint32_t kMaxLightsPerType = 10;
  /// Most lights one selection holds.
  static constexpr std::int32_t kMaxSelectedLights = 16;

  /// Starts with the set data (none allowed), which must outlive its use.
  explicit XQLightManagerForSets(const XQSetImage* setData = nullptr);
  ~XQLightManagerForSets() override;

  /// Deletes the pooled lights, stores the set data and, when there is one,
  /// builds the pool from its light records. The selection is emptied with
  /// the pool it points into.
  void SetSetData(const XQSetImage* setData);
  const XQSetImage* GetSetData() const { return m_setData; }

  /// Per light record, in the set's light order: with `force` the
  /// receiver's lights are cleared first and every affecting light is
  /// offered (`AcceptNewLight`; ambient lights are added unoffered), without
  /// it only the lights the receiver holds and reports live are renewed.
  /// Records with a non-zero ignore word, and lights that do not affect the
  /// position, are passed over. A receiver that is not enabled gets nothing.
  /// Clears `force`.
  void UpdateReceiver(XQLightReceiver* receiver, const XQVector3& position, bool& force) override;
  /// Starts a light frame of `dt` seconds: no light is newly admitted yet.
  void BeginFrame(float dt) override;
  /// For each of the receiver's lights in its order, the first free pooled
  /// light of the same type takes its values and its faded intensity and is
  /// selected, while the selection has room.
  void SelectLights(XQLightReceiver* receiver) override;
  void ApplySelectedLights(XQLightReceiver* receiver) override;
  void ReleaseSelectedLights(XQLightReceiver* receiver) override;
  void SetObjectManager(XQObjectManager* objectManager) override { m_objectManager = objectManager; }
  XQObjectManager* GetObjectManager() const { return m_objectManager; }
  std::int32_t GetSelectedCount() const override { return m_selectedCount; }
  XQLightDefinition* GetSelectedLight(std::int32_t index) const override;

  /// The collision callback of the manager's queries; asserts "aCallback".
  void SetLightCallback(XQCollisionReportCallback aCallback);
  XQCollisionReportCallback GetLightCallback() const { return m_lightCallback; }
  /// Lights newly admitted to a receiver since the last `BeginFrame`.
  std::uint32_t GetNewlyAdmittedCount() const { return m_newlyAdmitted; }
  /// The pooled lights, in pool order.
  std::uint32_t GetPoolCount() const { return static_cast<std::uint32_t>(m_pool.size()); }
  XQLightRW* GetPoolLight(std::uint32_t index) const;

 protected:
  /// Counts the set's light records of types 1 to 4 and pools min(count,
  /// 10) lights of type 1, then 4, then 3, then 2.
  void BuildLightPool();
  /// The first free pooled light of the type, marked taken; null when none.
  XQLightRW* FindFreePoolLight(std::int32_t type);

  std::uint32_t m_newlyAdmitted = 0;

 private:
  std::vector<std::unique_ptr<XQLightRW>> m_pool;
  std::vector<std::int32_t> m_poolUsed;
  std::array<XQLightDefinition*, kMaxSelectedLights> m_selected{};
  std::int32_t m_selectedCount = 0;
  const XQSetImage* m_setData = nullptr;
  XQObjectManager* m_objectManager = nullptr;
  XQCollisionReportCallback m_lightCallback = nullptr;
  std::uint32_t m_maxLightsPerType = kMaxLightsPerType;
  XQLightDefinitionForSets m_scratch;
};
