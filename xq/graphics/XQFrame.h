#pragma once
// The framework's transform node: a local matrix in a parent/child tree.

#include "xq/maths/XQMatrix4.h"

/// The base of every frame: a node of a frame tree. A root frame is its own
/// parent (`GetParent` answers null for it); a parent lists its children
/// through their next-sibling links, the newest child first. A new frame is
/// a root without siblings or children.
///
/// Whatever its class, a frame that is deleted makes each of its children a
/// root and leaves its parent's child list, so no frame is left pointing at
/// a deleted one. Main thread only.
class XQFrame {
 public:
  XQFrame() = default;
  virtual ~XQFrame();
  XQFrame(const XQFrame&) = delete;
  XQFrame& operator=(const XQFrame&) = delete;

  /// Copies `transform` into the local matrix.
  virtual void SetLocalTransform(const XQMatrix4& transform) = 0;
  virtual const XQMatrix4& GetLocalTransform() const = 0;
  /// Moves the local matrix to `position`, its other elements kept. Frames
  /// that hold their matrix write the position in place.
  virtual void SetLocalPosition(const XQVector3& position) {
    XQMatrix4 transform = GetLocalTransform();
    transform.pos = position;
    SetLocalTransform(transform);
  }
  /// The frame's second matrix.
  virtual const XQMatrix4& GetSecondTransform() const = 0;
  /// Called on a parent when a child's placement is about to be read; the
  /// frames of this framework have nothing to bring up to date.
  virtual void Refresh() {}
  /// Makes `child` this frame's first child, taking it from any previous
  /// parent first (the child's own `Detach` runs, and a child whose
  /// `Detach` does nothing still leaves its previous parent's list).
  virtual void AddChild(XQFrame* child);
  /// Leaves the parent's child list and becomes a root; nothing for a root.
  /// A parent without children is a fatal assertion ("frame"); a frame that
  /// its parent does not list only becomes a root.
  virtual void Detach();

  /// The parent, or null for a root.
  XQFrame* GetParent() const { return m_parent == this ? nullptr : m_parent; }
  XQFrame* GetFirstChild() const { return m_firstChild; }
  XQFrame* GetNextSibling() const { return m_nextSibling; }

 protected:
  /// The base `Detach`; also what the destructor does.
  void Unlink();

 private:
  XQFrame* m_parent = this;
  XQFrame* m_nextSibling = nullptr;
  XQFrame* m_firstChild = nullptr;
};
