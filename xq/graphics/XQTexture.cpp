/*
 * Stores a texture's optional name; null and empty text both clear it.
 */
#include "xq/graphics/XQTexture.h"

void XQTexture::SetName(const char* name) {
  m_name.reset();
  if (name && *name) m_name = name;
}
