#pragma once
// One linked OpenGL shader program made from a vertex and a fragment source.

#include <cstdint>
#include <string>

namespace platform {

/// A program of the current context. Build it with the context current;
/// `Release` (or the destructor) deletes it on the context current then.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram() { Release(); }
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false, with the driver's message in `error`, when
  /// either stage or the link fails (nothing is kept then).
  bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
  /// Deletes the program.
  void Release();
  /// The program's name (0 before a successful build).
  std::uint32_t Name() const { return name_; }
  /// The location of a uniform (-1 when the program has none of that name).
  std::int32_t Uniform(const char* name) const;

 private:
  std::uint32_t name_ = 0;
};

}  // namespace platform
