#include "gui/Texture.h"

#include <string>

namespace Gui {

Texture::Texture(const char* fileName) : m_fileName(fileName ? fileName : "") {
  const std::string name(NameOf(m_fileName.c_str()));
  m_name.Assign(name.c_str(), static_cast<std::int32_t>(name.size()));
}

std::string_view Texture::NameOf(std::string_view fileName) {
  // One pass from the end: the last '.' and the last separator.
  std::size_t dot = std::string_view::npos;
  std::size_t start = 0;
  for (std::size_t i = fileName.size(); i > 0; --i) {
    const char c = fileName[i - 1];
    if (c == '\\' || c == '/') {
      start = i;
      break;
    }
    if (c == '.' && dot == std::string_view::npos) dot = i - 1;
  }
  // A '.' before the last separator does not count.
  return dot == std::string_view::npos ? fileName.substr(start) : fileName.substr(start, dot - start);
}

}  // namespace Gui
