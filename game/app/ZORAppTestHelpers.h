#pragma once

#include <string>
#include <vector>

// Helpers the application tests share.
namespace ZORAppTestHelpers {

// The bytes of the text, as a file holds them.
inline std::vector<unsigned char> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

}  // namespace ZORAppTestHelpers
