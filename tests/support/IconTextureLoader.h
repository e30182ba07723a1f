#pragma once
// A loader whose textures are made in memory, for tests of the interface's
// icons.

#include <set>
#include <string>
#include <vector>

#include "tests/support/FakeXQPlatform.h"
#include "xq/graphics/XQTexture.h"
#include "xq/objectmanager/XQLoaderQy.h"

/// A texture of a fixed size, counting the live ones.
class IconTexture final : public XQTexture {
 public:
  IconTexture(std::int32_t width, std::int32_t height);
  ~IconTexture() override;
  IconTexture(const IconTexture&) = delete;
  IconTexture& operator=(const IconTexture&) = delete;
  std::int32_t GetWidth() const override { return m_width; }
  std::int32_t GetHeight() const override { return m_height; }
  std::int32_t GetSize() const override { return m_width * m_height; }
  /// The icon textures alive now.
  static int& Live();

 private:
  std::int32_t m_width;
  std::int32_t m_height;
};

/// The framework's loader, but textures are 64 x 64 `IconTexture`s named as
/// asked; each load is logged as "DIRECTORY+FILE NAME". A file in `missing`
/// loads nothing (null), as a file that cannot be loaded.
class IconTextureLoader : public XQLoaderQy {
 public:
  XQTexture* LoadTexture(const char* file, const char* name) override;

  std::vector<std::string> loads;
  std::set<std::string> missing;
};

/// A framework platform whose loader is an `IconTextureLoader`.
class IconLoadingPlatform final : public FakeXQPlatform {
 public:
  IconLoadingPlatform();
  IconTextureLoader* icons;
};

/// Loads the in-game interface's icons (`ZORCommonUIComponents`) in memory
/// ahead of a test that starts the game with a platform of its own.
void PreloadInterfaceIcons();
