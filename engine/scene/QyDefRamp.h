#pragma once
// The definition of a ramp: a unit curve and the mappings of its input and output.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/core/QyDefNode.h"

/// A ramp definition: a unit curve c = `Curve`(t) (0 here; the curve classes
/// give their own) with the mapping of an input onto it and of its result onto
/// an output range (`Evaluate`), the wrapping of the curve parameter outside
/// 0..1 (`Wrap`, by PreInf and PostInf), and the attribute name and
/// transition time handed to new runtime ramps (`QySgRamp`).
///
/// All arithmetic is in 32-bit floats, each intermediate rounded to float.
/// The cycle count of the last wrap lives in the definition and is shared by
/// its instances: main thread only, evaluations do not interleave.
class QyDefRamp : public QyDefNode {
 public:
  /// Input 0..1 onto output 0..1, no offsets, scales 1, PreInf and PostInf 0,
  /// no inversions or clamping, empty attribute name, transition time 1, curve
  /// type name "QyRampBase".
  QyDefRamp();

  /// "InputMin" .. "m_transitionTime" and the icon "Icons/QyRampNode.bmp".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefRamp);

  /// A `QySgRamp` instanced with `InitInstance`, taking the attribute name and
  /// the transition time.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  /// The unit curve at `t`; 0 here.
  virtual float Curve(float t);
  /// The evaluation pipeline: t = x (normalised input) or (x - InputMin) /
  /// (InputMax - InputMin); t = (t - OffsetX) / ScaleX, mirrored with
  /// InvertX; c = `Curve`(t), mirrored with InvertY; d = ScaleY x c + OffsetY,
  /// clamped to 0..1 with ClampOutput; the result is d when
  /// `skipOutputMapping`, else (1 - d) x OutputMin + d x OutputMax.
  virtual float Evaluate(float x, int inputIsNormalised, int skipOutputMapping);
  /// Wraps a curve parameter into 0..1 and sets the cycle count. Below 0 the
  /// mode is PreInf (PostInf with InvertX), above 1 PostInf (PreInf with
  /// InvertX). Mode 0 gives 0 below and 1 above; modes 1 and 2 step t by whole
  /// units into the range (at least one step: below 0 until t >= 0, above 1
  /// until t <= 1), counting the steps down or up; other modes leave t. The
  /// step count is taken at once in double precision and saturates in 32
  /// bits, so any input ends; in modes 1 and 2 infinities give 0 below and 1
  /// above with count 0, and NaN is returned with count 0.
  virtual float Wrap(float t);

  /// The curve offset that repeat-with-offset adds: `span` x the cycle count
  /// when PreInf or PostInf is 2 and the count is not 0, else 0.
  float CycleOffset(float span) const;
  /// True when `CycleOffset` adds anything: PreInf or PostInf is 2 and the
  /// cycle count is not 0.
  bool RepeatsWithOffset() const { return (m_uiPreInf == 2 || m_uiPostInf == 2) && m_iCycles != 0; }

  float GetInputMin() const { return m_fInputMin; }
  void SetInputMin(float value) { m_fInputMin = value; }
  float GetInputMax() const { return m_fInputMax; }
  void SetInputMax(float value) { m_fInputMax = value; }
  float GetOutputMin() const { return m_fOutputMin; }
  void SetOutputMin(float value) { m_fOutputMin = value; }
  float GetOutputMax() const { return m_fOutputMax; }
  void SetOutputMax(float value) { m_fOutputMax = value; }
  float GetOffsetX() const { return m_fOffsetX; }
  void SetOffsetX(float value) { m_fOffsetX = value; }
  float GetOffsetY() const { return m_fOffsetY; }
  void SetOffsetY(float value) { m_fOffsetY = value; }
  float GetScaleX() const { return m_fScaleX; }
  void SetScaleX(float value) { m_fScaleX = value; }
  float GetScaleY() const { return m_fScaleY; }
  void SetScaleY(float value) { m_fScaleY = value; }
  std::uint32_t GetPreInf() const { return m_uiPreInf; }
  void SetPreInf(std::uint32_t mode) { m_uiPreInf = mode; }
  std::uint32_t GetPostInf() const { return m_uiPostInf; }
  void SetPostInf(std::uint32_t mode) { m_uiPostInf = mode; }
  bool GetInvertX() const { return (m_uiInvertX & 1u) != 0; }
  void SetInvertX(bool on) { m_uiInvertX = on ? 1u : 0u; }
  bool GetInvertY() const { return (m_uiInvertY & 1u) != 0; }
  void SetInvertY(bool on) { m_uiInvertY = on ? 1u : 0u; }
  bool GetClampOutput() const { return (m_uiClampOutput & 1u) != 0; }
  void SetClampOutput(bool on) { m_uiClampOutput = on ? 1u : 0u; }
  const QyString& GetAttrString() const { return m_strAttr; }
  void SetAttrString(const char* name) { m_strAttr.AssignText(name); }
  float GetTransitionTime() const { return m_fTransitionTime; }
  void SetTransitionTime(float seconds) { m_fTransitionTime = seconds; }
  /// The curve type name ("QyRampBase" here; each curve class sets its own).
  const char* GetCurveTypeName() const { return m_pcCurveType; }
  /// The cycle count of the last `Wrap`.
  std::int32_t GetCycleCount() const { return m_iCycles; }

 protected:
  void SetCurveTypeName(const char* name) { m_pcCurveType = name; }
  // Copies the attribute name and transition time into a new instance.
  void HandOnToInstance(QySgNode* instance) const;

 private:
  float m_fInputMin = 0.0f;
  float m_fInputMax = 1.0f;
  float m_fOutputMin = 0.0f;
  float m_fOutputMax = 1.0f;
  float m_fOffsetX = 0.0f;
  float m_fOffsetY = 0.0f;
  float m_fScaleX = 1.0f;
  float m_fScaleY = 1.0f;
  std::uint32_t m_uiPreInf = 0;
  std::uint32_t m_uiPostInf = 0;
  std::uint32_t m_uiInvertX = 0;
  std::uint32_t m_uiInvertY = 0;
  std::uint32_t m_uiClampOutput = 0;
  QyString m_strAttr;
  float m_fTransitionTime = 1.0f;
  const char* m_pcCurveType = "QyRampBase";
  std::int32_t m_iCycles = 0;
};
