#pragma once
// The frame of a runtime set object.

#include <memory>

#include "xq/graphics/XQFrame.h"
#include "xq/maths/XQMatrix4.h"

/// A frame whose local and second matrices are allocated apart and owned,
/// both the identity when made. It takes no part in building trees: its
/// `AddChild` and `Detach` do nothing (another frame may still take it as
/// a child). Main thread only.
class XQFrameRW : public XQFrame {
 public:
  XQFrameRW();
  ~XQFrameRW() override;

  void SetLocalTransform(const XQMatrix4& transform) override { *m_local = transform; }
  void SetLocalPosition(const XQVector3& position) override { m_local->pos = position; }
  const XQMatrix4& GetLocalTransform() const override { return *m_local; }
  const XQMatrix4& GetSecondTransform() const override { return *m_second; }
  void AddChild(XQFrame* /*child*/) override {}
  void Detach() override {}

 private:
  std::unique_ptr<XQMatrix4> m_local;
  std::unique_ptr<XQMatrix4> m_second;
};
