#pragma once
// The renderer's window node: a window with contents of its own.

#include "engine/render/QySgWindowBaseNode.h"

/// A window node whose render operation draws its own contents (the
/// overlay's windows override the contents). So far it renders only its
/// contents; the render pass over its scene roots comes with the renderer.
/// Main thread only.
class QySgWindowNode : public QySgWindowBaseNode {
 public:
  QySgWindowNode();

  /// A new, constructed `QySgWindowNode`.
  QySgWindowNode* CreateNew() override { return new QySgWindowNode; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();

  /// Draws the window: its contents.
  void Render() override { RenderContents(); }
  /// The window's own contents, drawn while the window renders; nothing here.
  virtual void RenderContents() {}
};
