#pragma once
// A polygonal unit over a model of its own.

#include <memory>

#include "xq/collision/XQCollisionUnitPolygonal.h"

/// A polygonal unit (kind 4) that owns an empty `XQModelQy`, made with it;
/// its triangles are those of the engine entity the model is given, which
/// carries its own placement (`Transform` does nothing). Not static.
class XQCollisionUnitPolygonalQyDynamic : public XQCollisionUnitPolygonal {
 public:
  /// Asserts "m_model".
  XQCollisionUnitPolygonalQyDynamic();
  ~XQCollisionUnitPolygonalQyDynamic() override;

  void Transform(const XQMatrix4& /*matrix*/) override {}
  XQModelQy* GetModel() override { return m_model.get(); }
  std::int32_t GetStaticFlag() override { return 0; }

 private:
  std::unique_ptr<XQModelQy> m_model;
};
