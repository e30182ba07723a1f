#pragma once
// The definition of a tracer particle.

#include <cstdint>

#include "engine/particles/QyDefBasicParticleNode.h"

/// The definition of tracer particles: basic particles that draw a ribbon
/// through the last five points they passed instead of a quad.
///
/// Stored form after the basic particle definition (little-endian), in the
/// attributes' order: 612 `TracerTaper`, 616 `ReverseTracerUvs`, 620
/// `TracerUvMode`, 624 `HistStepLength`. 628 bytes in all. Main thread only.
class QyDefTracerParticleNode : public QyDefBasicParticleNode {
 public:
  enum StoredTracerOffset : std::uint32_t {
    STORED_TRACER_TAPER = 612,
    STORED_REVERSE_UVS = 616,
    STORED_UV_MODE = 620,
    STORED_HIST_STEP = 624,
    STORED_TRACER_SIZE = 628,
  };

  /// An object with the identity of its class's descriptor.
  QyDefTracerParticleNode();

  /// The attributes above and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefTracerParticleNode);

  /// A tracer particle node, entered in its nearest emitter's types.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The basic part, then the fields above. Refused (false) for a block
  /// shorter than 628 bytes or a refused basic part.
  bool LoadStoredFields() override;

  /// Non-zero: the ribbon narrows to nothing at its tail.
  std::uint32_t m_uiTracerTaper = 0;
  /// Kept with the definition; the drawing does not read it.
  std::uint32_t m_uiReverseTracerUvs = 0;
  /// 0: the ribbon body takes the middle row of the texture rectangle; any
  /// other value: it advances through the lower half.
  std::uint32_t m_uiTracerUvMode = 0;
  /// Seconds between two recorded history points.
  float m_fHistStepLength = 0.01f;
};
