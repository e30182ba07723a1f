#pragma once
// The texture collection over the engine.

#include "xq/graphics/XQTextureDictionary.h"

/// A texture collection that keeps nothing: the engine's data packages hold
/// the textures. Main thread only.
class XQTextureDictionaryRW : public XQTextureDictionary {
 public:
  void AddTexture(XQTexture* /*texture*/) override {}
};
