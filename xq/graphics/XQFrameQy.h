#pragma once
// A frame of the framework over the engine, with its matrices held inline.

#include "xq/graphics/XQFrame.h"
#include "xq/maths/XQMatrix4.h"

/// A frame whose local and second matrices live inside it, both the
/// framework's default matrix (all 0 but the last element, 1) when made;
/// its owner sets the local transform it needs (a camera makes it the
/// identity). Takes part in frame trees through the base operations. Main
/// thread only.
class XQFrameQy : public XQFrame {
 public:
  XQFrameQy() = default;

  void SetLocalTransform(const XQMatrix4& transform) override { m_local = transform; }
  void SetLocalPosition(const XQVector3& position) override { m_local.pos = position; }
  const XQMatrix4& GetLocalTransform() const override { return m_local; }
  const XQMatrix4& GetSecondTransform() const override { return m_second; }

 private:
  XQMatrix4 m_local;
  XQMatrix4 m_second;
};
