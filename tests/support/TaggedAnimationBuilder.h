#pragma once
// Builds the engine data file of a tagged (cut-scene) animation project in
// tests, and puts it where the engine's file manager finds it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One top-level definition of the file per entry, in order:
/// - a stream: an animation-stream definition ("QADH") with `tag` as its
///   second name (none: the definition has no tag);
/// - with `camera`, an animator ("QMAD", one channel) holding such a stream
///   and a camera ("QCEH");
/// - with neither, a lone camera.
class TaggedAnimationBuilder {
 public:
  struct Definition {
    std::optional<std::string> tag;
    bool stream = true;
    bool camera = false;
  };

  TaggedAnimationBuilder& Add(const Definition& definition) {
    m_definitions.push_back(definition);
    return *this;
  }
  /// The data package image.
  std::vector<std::uint8_t> Package() const;
  /// Puts the package into a pack of its own under base path 1 ("C:\Prep"),
  /// at `name` + ".Qpc", for the running engine's pack-file manager.
  void Install(const std::string& name) const;

 private:
  std::vector<Definition> m_definitions;
};
