#pragma once
// A framework texture over an engine texture resource.

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "xq/graphics/XQTexture.h"

/// Holds a counted reference to an engine texture resource and one to the
/// data package that holds it (the loader sets the package). Its size is
/// the resource's width and height, or 256 × 256 without a resource.
/// Deleting it detaches the resource from its parent and releases both
/// references. Main thread only.
class XQTextureQy : public XQTexture {
 public:
  explicit XQTextureQy(QyNodeBase* textureResource);
  ~XQTextureQy() override;

  std::int32_t GetWidth() const override;
  std::int32_t GetHeight() const override;
  std::int32_t GetSize() const override { return GetWidth() * GetHeight(); }

  /// The engine texture resource, or null.
  QyNodeBase* GetTextureResource() const { return m_texture.Get(); }
  QyNodeBase* GetPackage() const { return m_package.Get(); }
  void SetPackage(QyNodeBase* package) { m_package.Reset(package); }

 private:
  QyNodePtr m_texture;
  QyNodePtr m_package;
};
