#pragma once
// The runtime set-attribute node: writes fixed values into a target's attribute.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"

class QyAttribute;

/// Writes AttributeValue into the attribute AttributeName of its target on
/// Trigger, and AttributeResetValue on Reset when ResetAttr is set. Target
/// and attribute are found as a ramp finds them (`QyResolveRampTarget`,
/// `QyFindRampAttribute`), only on Reset, and written by the same rules
/// (`QyClassDesc::WriteNumber`). A new node holds nothing, so Trigger writes
/// nothing before the first Reset. The target is held with a counted
/// reference. No per-frame behaviour. Main thread only.
class QySgSetAttr : public QySgNode {
 public:
  QySgSetAttr();

  /// "TargetUid", "AttributeName", "AttributeValue", "ResetAttr",
  /// "AttributeResetValue" and the icon.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgSetAttr);

  /// Drops the attribute; with an attribute name, drops and resolves the
  /// target and attribute, `ApplyReset`, then the runtime-node reset; 1.
  int Reset() override;
  void Update() override {}
  void FirstUpdate() override {}
  /// Base flags 0x181 and `Apply`; 1.
  int Trigger() override;

  /// Writes AttributeValue when an attribute is held.
  virtual void Apply();
  /// Writes AttributeResetValue when an attribute is held and ResetAttr is set.
  virtual void ApplyReset();

  const QyString& GetAttributeName() const { return m_strAttributeName; }
  void SetAttributeName(const char* name) { m_strAttributeName.AssignText(name); }
  const QyString& GetTargetUid() const { return m_strTargetUid; }
  void SetTargetUid(const char* name) { m_strTargetUid.AssignText(name); }
  float GetAttributeValue() const { return m_fValue; }
  void SetAttributeValue(float value) { m_fValue = value; }
  float GetAttributeResetValue() const { return m_fResetValue; }
  void SetAttributeResetValue(float value) { m_fResetValue = value; }
  bool GetResetAttr() const { return (m_uiResetAttr & 1u) != 0; }
  void SetResetAttr(bool on) { m_uiResetAttr = on ? 1u : 0u; }
  QyNodeBase* GetTarget() const { return m_ptrTarget.Get(); }
  const QyAttribute* GetAttribute() const { return m_pAttribute; }

 private:
  const QyAttribute* m_pAttribute = nullptr;
  QyString m_strAttributeName;
  QyString m_strTargetUid;
  QyNodePtr m_ptrTarget;
  std::uint32_t m_uiResetAttr = 0;
  float m_fValue = 0.0f;
  float m_fResetValue = 0.0f;
};
