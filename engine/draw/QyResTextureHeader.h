#pragma once
// The chunk header of a data package from which a texture definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a texture ("QMTH", 88 bytes: the common part alone).
/// Its definition is a `QyDefTextureNode` with the header's flag masks, name
/// and second name, appended to the texture manager's definitions; the
/// package then binds the resource image the header's data offset names (a
/// `QyResTexture` block) to it and creates its device texture. A refused
/// image leaves the definition without a resource, which binds nothing.
/// Main thread only.
class QyResTextureHeader : public QyChunkHeaderBase {
 public:
  QyResTextureHeader() = default;

  /// Registered with tag "QMTH", instance size 88, the texture manager.
  QY_DECLARE_CLASS(QyResTextureHeader);

  /// A new `QyDefTextureNode` (see the class comment).
  void CreateDefNode() override;
};
