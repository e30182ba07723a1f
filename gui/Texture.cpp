#include "gui/Texture.h"

#include <string>

namespace Gui {

Texture::Texture(const char* fileName) : m_fileName(fileName ? fileName : "") {
  const std::string name(NameOf(m_fileName.c_str()));
  m_name.Assign(name.c_str(), static_cast<std::int32_t>(name.size()));
}

std::string_view Texture::NameOf(std::string_view fileName) {
  const std::size_t separator = fileName.find_last_of("\\/");
  const std::size_t start = separator == std::string_view::npos ? 0 : separator + 1;
  const std::size_t dot = fileName.find_last_of('.');
  if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) {
    return fileName.substr(start);
  }
  return fileName.substr(start, dot - start);
}

}  // namespace Gui
