#pragma once
// A named texture of the framework.

#include <cstdint>
#include <optional>
#include <string>

/// A texture with an optional name. The implementations answer its size.
/// Main thread only.
class XQTexture {
 public:
  XQTexture() = default;
  virtual ~XQTexture() = default;
  XQTexture(const XQTexture&) = delete;
  XQTexture& operator=(const XQTexture&) = delete;

  virtual std::int32_t GetWidth() const = 0;
  virtual std::int32_t GetHeight() const = 0;
  /// Width × height.
  virtual std::int32_t GetSize() const = 0;
  /// Replaces the name with a copy of `name`; a null or empty text leaves
  /// the texture without a name.
  virtual void SetName(const char* name);
  /// The name, or null when there is none.
  virtual const char* GetName() const { return m_name ? m_name->c_str() : nullptr; }

 private:
  std::optional<std::string> m_name;
};
