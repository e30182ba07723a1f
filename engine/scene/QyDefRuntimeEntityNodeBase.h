#pragma once
// The base of entity definitions whose geometry code builds at run time.

#include "engine/scene/QyDefEntityNode.h"

/// An entity definition whose geometry is built at run time (editor grids,
/// debug primitives); registered by name only, never read from a package.
/// Its release frees its resource's draw-node array before the definition's
/// own release. Main thread only.
class QyDefRuntimeEntityNodeBase : public QyDefEntityNode {
 public:
  /// Named "Runtime Entities", with the identity of its class's descriptor.
  QyDefRuntimeEntityNodeBase();

  /// Runtime definitions are never made from a class.
  QY_DECLARE_UNCREATABLE_CLASS(QyDefRuntimeEntityNodeBase);

  /// Frees the resource's draw nodes, then the definition's release.
  void OnRelease() override;
};
