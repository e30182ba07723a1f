#pragma once
// The runtime ramp: drives one numeric attribute of a target node over time.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"

class QyAttribute;
class QyDefRamp;

/// A runtime ramp: runs a transition of TransitionTime seconds from
/// StartInputValue to EndInputValue, evaluates its definition (`QyDefRamp`)
/// at each step with a normalised input, and writes the result times
/// RampValueMultiplier plus RampValueOffset into the attribute AttributeName
/// of its target (TargetUid: a runtime node by name, else a definition by
/// name; empty: the ramp's parent). Only unsigned 32-bit words (data type 4,
/// truncated through `QyFloatToInt64`, low 32 bits kept) and floats (type 6)
/// are written, never attributes flagged 0x40000, and the base-flags word
/// keeps its "FromFile" bit (`QyClassDesc::WriteNumber`).
///
/// A new ramp is running. Trigger restarts the transition; Reset rewinds it;
/// nothing moves while the engine is paused (`g_scenePaused`). The
/// target is held with a counted reference. Main thread only.
class QySgRamp : public QySgNode {
 public:
  QySgRamp();

  /// "StartInputValue" .. "TakeAttributeValueAsOutputMax" and the icon.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgRamp);

  /// Elapsed 0, the attribute dropped; with an attribute name, the target
  /// resolved again and the runtime-node reset (running again); 1.
  int Reset() override;
  /// One frame of the transition (see the class comment).
  void Update() override;
  /// Resolves the target again and, with TakeAttributeValueAsOutputMax,
  /// captures the attribute's value.
  void FirstUpdate() override;
  /// Base flags 0x181, elapsed 0, running; with TakeAttributeValueAsOutputMax
  /// and an attribute, captures its value and writes the start value; 1.
  int Trigger() override;

  /// Writes the value for input `x` into the target's attribute.
  virtual void ApplyAtInput(float x);
  /// The definition's `Evaluate` (0 without a ramp definition).
  virtual float EvaluateInput(float x, int inputIsNormalised, int skipOutputMapping);

  float GetStartInputValue() const { return m_fStartInput; }
  void SetStartInputValue(float value) { m_fStartInput = value; }
  float GetEndInputValue() const { return m_fEndInput; }
  void SetEndInputValue(float value) { m_fEndInput = value; }
  float GetTransitionTime() const { return m_fTransitionTime; }
  void SetTransitionTime(float seconds) { m_fTransitionTime = seconds; }
  float GetElapsed() const { return m_fElapsed; }
  void SetElapsed(float seconds) { m_fElapsed = seconds; }
  bool GetLoop() const { return (m_uiLoop & 1u) != 0; }
  void SetLoop(bool on) { m_uiLoop = on ? 1u : 0u; }
  const QyString& GetAttributeName() const { return m_strAttributeName; }
  void SetAttributeName(const char* name) { m_strAttributeName.AssignText(name); }
  float GetRampValueMultiplier() const { return m_fMultiplier; }
  void SetRampValueMultiplier(float value) { m_fMultiplier = value; }
  float GetRampValueOffset() const { return m_fOffset; }
  void SetRampValueOffset(float value) { m_fOffset = value; }
  bool IsRunning() const { return m_uiRunning != 0; }
  void SetRunning(bool on) { m_uiRunning = on ? 1u : 0u; }
  const QyString& GetTargetUid() const { return m_strTargetUid; }
  void SetTargetUid(const char* name) { m_strTargetUid.AssignText(name); }
  bool GetTakeAttributeValueAsOutputMax() const { return (m_uiTakeAsOutputMax & 1u) != 0; }
  void SetTakeAttributeValueAsOutputMax(bool on) { m_uiTakeAsOutputMax = on ? 1u : 0u; }
  float GetCapturedValue() const { return m_fCaptured; }
  /// The resolved target, or null.
  QyNodeBase* GetTarget() const { return m_ptrTarget.Get(); }
  /// The resolved attribute record, or null.
  const QyAttribute* GetAttribute() const { return m_pAttribute; }

 protected:
  /// The definition as a ramp definition, or null.
  QyDefRamp* GetRampDefinition() const;
  /// Resolves target and attribute while no target is held.
  void ResolveTarget();
  /// Drops the held target.
  void DropTarget() { m_ptrTarget.Release(); }

 private:
  void CaptureStartValue();

  float m_fStartInput = 0.0f;
  float m_fEndInput = 1.0f;
  float m_fTransitionTime = 1.0f;
  float m_fElapsed = 0.0f;
  std::uint32_t m_uiLoop = 0;
  QyString m_strAttributeName;
  const QyAttribute* m_pAttribute = nullptr;
  float m_fMultiplier = 1.0f;
  float m_fOffset = 0.0f;
  std::uint32_t m_uiRunning = 1;
  QyString m_strTargetUid;
  QyNodePtr m_ptrTarget;
  std::uint32_t m_uiTakeAsOutputMax = 0;
  float m_fCaptured = 0.0f;
};

/// Resolves a ramp's or set-attribute node's target: `node`'s parent when
/// `targetUid` is empty, else the runtime node of that exact name, else the
/// definition of that name, else null.
QyNodeBase* QyResolveRampTarget(const QySgNode* node, const QyString& targetUid);
/// The attribute `name` in the class chain of `target` (null for either null).
const QyAttribute* QyFindRampAttribute(const QyNodeBase* target, const QyString& name);
