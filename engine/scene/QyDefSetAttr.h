#pragma once
// The definition of a set-attribute node.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/core/QyDefNode.h"

/// The definition of a set-attribute node (`QySgSetAttr`): the attribute and
/// target names, the value written on Trigger and the one written on Reset
/// when ResetAttr is set.
class QyDefSetAttr : public QyDefNode {
 public:
  QyDefSetAttr();

  /// "TargetUid", "AttributeName", "AttributeValue", "ResetAttr",
  /// "AttributeResetValue" and the icon.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefSetAttr);

  /// A `QySgSetAttr` instanced with `InitInstance`, taking the five values.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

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

 private:
  QyString m_strAttributeName;
  QyString m_strTargetUid;
  float m_fValue = 0.0f;
  float m_fResetValue = 0.0f;
  std::uint32_t m_uiResetAttr = 0;
};
