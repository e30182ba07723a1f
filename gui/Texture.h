#pragma once
// A GUI image found by name: the base of the texture kinds.

#include <cstdint>
#include <string_view>

#include "gui/GString.h"

namespace Gui {

class AnimatedTexture;
class SingleTexture;
class VideoTexture;

/// An image of the data manager's registry. Its name is the lookup name of
/// the file name it was made from: the part after the last '\' or '/' and
/// before the last '.' (the whole file name when the last '.' stands before
/// the last separator). Owned by the data manager. Main thread; the
/// loading-screen thread only reads it.
class Texture {
 public:
  explicit Texture(const char* fileName);
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// The texture as that kind, or null.
  virtual AnimatedTexture* AsAnimatedTexture() { return nullptr; }
  virtual SingleTexture* AsSingleTexture() { return nullptr; }
  virtual VideoTexture* AsVideoTexture() { return nullptr; }

  const char* GetName() const { return m_name.c_str(); }
  const GString<char>& GetKeyName() const { return m_name; }
  const char* GetFileName() const { return m_fileName.c_str(); }

  /// The lookup name of a file name (see the class).
  static std::string_view NameOf(std::string_view fileName);

 private:
  GString<char> m_name;
  GString<char> m_fileName;
};

}  // namespace Gui
