#pragma once
// The definition of a filter colour.

#include <cstdint>

#include "engine/common/QyfRGBA.h"
#include "engine/core/QyDefNode.h"

/// A colour preset of a filter: a child definition of the filter definition,
/// found by its name or its position. Creates no runtime node.
class QyDefFilterColour : public QyDefNode {
 public:
  /// Stored form after the definition base (little-endian f32 each).
  enum StoredOffset : std::uint32_t {
    STORED_FILTER_COLOUR = STORED_DEF_SIZE,
    STORED_FILTER_INTENSITY = STORED_DEF_SIZE + 16,
    STORED_FILTER_COLOUR_SIZE = STORED_DEF_SIZE + 32,
  };

  /// An object with the identity of its class's descriptor.
  QyDefFilterColour();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefFilterColour);

  /// Reads the colour and the intensity; false for a block short of them.
  bool LoadStoredFields() override;

  /// The preset's colour multiplier: red, green, blue, alpha.
  const QyfRGBA& GetFilterColour() const { return m_FilterColour; }
  void SetFilterColour(const QyfRGBA& colour) { m_FilterColour = colour; }
  /// The preset's colour addend.
  const QyfRGBA& GetFilterIntensity() const { return m_FilterIntensity; }
  void SetFilterIntensity(const QyfRGBA& intensity) { m_FilterIntensity = intensity; }

 private:
  QyfRGBA m_FilterColour{1.0f, 1.0f, 1.0f, 1.0f};
  QyfRGBA m_FilterIntensity{0.0f, 0.0f, 0.0f, 0.0f};
};
