#pragma once
// The shared shape of multi-stage linear envelopes.

#include <cstdint>
#include <vector>

/// One point of a multi-stage envelope: a time in seconds and a gain.
struct XQAudioEnvelopeControlPoint {
  float time = 0.0f;
  float gain = 0.0f;
};

/// The control points (2..15) of one or more `XQAudioEnvelopeMultiStageLinear`,
/// counted: the envelope that drops the last reference deletes it. Main
/// thread only.
class XQAudioEnvelopeMultiStageLinearDefinition {
 public:
  static constexpr std::int32_t kMinControlPoints = 2;
  static constexpr std::int32_t kMaxControlPoints = 15;

  /// Asserts "nControlPoints >= 2" and "nControlPoints <= 15"; the points
  /// start at zero. A refused count (with a reporter that returns) keeps the
  /// nearest allowed one.
  explicit XQAudioEnvelopeMultiStageLinearDefinition(std::int32_t nControlPoints);
  XQAudioEnvelopeMultiStageLinearDefinition(const XQAudioEnvelopeMultiStageLinearDefinition&) = delete;
  XQAudioEnvelopeMultiStageLinearDefinition& operator=(const XQAudioEnvelopeMultiStageLinearDefinition&) =
      delete;

  /// Point i by reference; asserts "i < m_nControlPoints" (and "i >= 0"). A
  /// refused index gives a scratch point that no envelope reads.
  XQAudioEnvelopeControlPoint& GetControlPoint(std::int32_t i);
  const XQAudioEnvelopeControlPoint& GetControlPoint(std::int32_t i) const;
  std::int32_t GetNumControlPoints() const { return m_nControlPoints; }
  std::int32_t GetUserValue() const { return m_userValue; }

  void AddReference() { ++m_referenceCount; }
  /// Asserts "m_referenceCount > 0"; one reference fewer.
  void Release();
  std::int32_t GetReferenceCount() const { return m_referenceCount; }

 private:
  std::int32_t m_nControlPoints;
  std::vector<XQAudioEnvelopeControlPoint> m_controlPoints;
  std::int32_t m_userValue = 0;
  std::int32_t m_referenceCount = 0;
  XQAudioEnvelopeControlPoint m_scratch;
};
