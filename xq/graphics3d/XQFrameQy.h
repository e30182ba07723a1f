#pragma once
// A frame of the framework over the engine: a placement in the world.

#include "xq/maths/XQMatrix4.h"

/// A placement: its local transform, the identity when made. A frame
/// without a parent (the only kind so far) has its local transform as its
/// world transform; frame trees come with the framework's world. Main thread
/// only.
class XQFrameQy {
 public:
  XQFrameQy() { m_local.SetIdentity(); }
  virtual ~XQFrameQy() = default;
  XQFrameQy(const XQFrameQy&) = delete;
  XQFrameQy& operator=(const XQFrameQy&) = delete;

  const XQMatrix4& GetLocalTransform() const { return m_local; }
  void SetLocalTransform(const XQMatrix4& transform) { m_local = transform; }
  /// The world transform: the local one, as the frame has no parent.
  const XQMatrix4& GetWorldTransform() const { return m_local; }

 private:
  XQMatrix4 m_local;
};
