#pragma once
// A still image of a render rectangle.

#include "gui/SingleTexture.h"
#include "gui/TextureWrapper.h"

namespace Gui {

/// Shows one image; it never changes.
class SingleTextureWrapper : public TextureWrapper {
 public:
  explicit SingleTextureWrapper(SingleTexture* texture) : m_pTexture(texture) {}

  SingleTexture* GetSingleTexture() override { return m_pTexture; }
  SingleTextureWrapper* AsSingleWrapper() override { return this; }

 private:
  SingleTexture* m_pTexture;
};

}  // namespace Gui
