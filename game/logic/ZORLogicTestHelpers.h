#pragma once
// Builders the game logic's tests share.

#include <string>

namespace ZORLogicTestHelpers {

// The variable line that names an object's model.
inline std::string ModelLine(const std::string& name) {
  return "\tS:\tloading_name_model = \"" + name + "\"\r\n";
}

}  // namespace ZORLogicTestHelpers
