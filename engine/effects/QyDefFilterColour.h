#pragma once
// The definition of a filter colour.

#include "engine/common/QyfRGBA.h"
#include "engine/core/QyDefNode.h"

/// A colour preset of a filter: a child definition of the filter
/// definition, found by its name.
class QyDefFilterColour : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefFilterColour();

  QY_DECLARE_CLASS(QyDefFilterColour);

  /// The preset's filter colour: red, green, blue, alpha (0..1).
  const QyfRGBA& GetFilterColour() const { return m_FilterColour; }
  void SetFilterColour(const QyfRGBA& colour) { m_FilterColour = colour; }

 private:
  QyfRGBA m_FilterColour{1.0f, 1.0f, 1.0f, 1.0f};
};
