#pragma once
// An ambient source placed in the scene.

#include <cstdint>

#include "engine/ambient/amBXLite.h"
#include "engine/common/QyfRGBA.h"
#include "engine/core/QySgTransformNode.h"

/// Keeps one object record of the device layer filled from its definition,
/// its overrides and its world position while the ambient output is on (the
/// record is released while it is off and made again afterwards). The
/// manager's Update switches its contribution on and off. The record is held
/// by handle: after the device layer shut down, the handle is stale and the
/// next Update makes a new record.
class QySgAmBXLiteObjectNode : public QySgTransformNode {
 public:
  QySgAmBXLiteObjectNode();
  /// Releases the record still held.
  ~QySgAmBXLiteObjectNode() override;
  /// The overrides, "ValuesMul", "ValuesAdd" and their views, and the two
  /// area switches.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgAmBXLiteObjectNode);

  /// Makes the object record; 1.
  int PostCreate() override;
  /// Releases the object record.
  void OnRelease() override;
  /// Object nodes draw nothing.
  void Render() override {}
  /// Fills the record (see the class comment); nothing while minimised.
  void Update() override;

  /// The record's enabled mark (nothing without a live record).
  void SetContribution(std::uint32_t on);

  amBXL_ObjectHandle GetRecord() const { return m_hRecord; }
  std::uint32_t GetDisableOutsideCameraArea() const { return m_uiDisableOutsideCameraArea; }
  std::uint32_t GetDisableWithArea() const { return m_uiDisableWithArea; }
  void SetAreaSwitches(std::uint32_t outsideCameraArea, std::uint32_t withArea) {
    m_uiDisableOutsideCameraArea = outsideCameraArea;
    m_uiDisableWithArea = withArea;
  }
  void SetOverrides(std::int32_t type, std::int32_t power, std::int32_t category) {
    m_iFalloffTypeOverride = type;
    m_iFalloffPowerOverride = power;
    m_iCategoryOverride = category;
  }
  void SetValuesMulAdd(const QyfRGBA& mul, const QyfRGBA& add) {
    m_ValuesMul = mul;
    m_ValuesAdd = add;
  }

 private:
  void ReleaseRecord();

  std::int32_t m_iFalloffTypeOverride = -1;
  std::int32_t m_iFalloffPowerOverride = -1;
  std::int32_t m_iCategoryOverride = -1;
  QyfRGBA m_ValuesMul{1.0f, 1.0f, 1.0f, 1.0f};
  QyfRGBA m_ValuesAdd;
  amBXL_ObjectHandle m_hRecord;
  std::uint32_t m_uiDisableOutsideCameraArea = 0;
  std::uint32_t m_uiDisableWithArea = 0;
};
