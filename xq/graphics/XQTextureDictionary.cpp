/*
 * Stores the collection's optional name; unlike null, empty text counts as one.
 */
#include "xq/graphics/XQTextureDictionary.h"

void XQTextureDictionary::SetName(const char* name) {
  m_name.reset();
  if (name) m_name = name;
}
