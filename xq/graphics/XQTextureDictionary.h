#pragma once
// A named collection of textures.

#include <optional>
#include <string>

class XQTexture;

/// The interface of a named texture collection. Main thread only.
class XQTextureDictionary {
 public:
  XQTextureDictionary() = default;
  virtual ~XQTextureDictionary() = default;
  XQTextureDictionary(const XQTextureDictionary&) = delete;
  XQTextureDictionary& operator=(const XQTextureDictionary&) = delete;

  /// Replaces the name with a copy of `name` (an empty text gives an empty
  /// name); null leaves no name.
  virtual void SetName(const char* name);
  /// The name, or null when there is none.
  virtual const char* GetName() const { return m_name ? m_name->c_str() : nullptr; }
  /// Adds `texture` to the collection.
  virtual void AddTexture(XQTexture* texture) = 0;

 private:
  std::optional<std::string> m_name;
};
