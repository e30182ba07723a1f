#pragma once
// The chunk header of a data package from which a locator definition is built.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a locator ("QODH", 160 bytes): after the common part,
/// the transform word at 88, the local matrix at 92 and the animation
/// channel index at 156. Its definition takes the header's flag masks OR-ed
/// in (nothing is cleared), its names, the transform word, the matrix and
/// the channel. Main thread only.
class QyDefLocatorHeader : public QyChunkHeaderBase {
 public:
  QyDefLocatorHeader() = default;

  /// Registered with tag "QODH", instance size 160, the entity manager; its
  /// icon "Icons/QyLocatorNode.bmp".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefLocatorHeader);

  /// The common part, then the locator's fields; false when the header
  /// does not fit its block.
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// A new `QyDefLocatorNode` with the header's flags, names and transform.
  void CreateDefNode() override;

 private:
  std::uint32_t m_uiTransformWord = 0;
  QyMatrix44 m_mLocal;
  std::int32_t m_iChannel = -1;
};
