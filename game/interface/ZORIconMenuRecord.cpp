/*
 * Keeps the name, display name and icon of one menu item. GetName returns the caller's own
 * pointer, so that string has to stay valid for as long as the result is read. Both name setters
 * assert on null and, if the assert returns, leave the record as it was.
 */
#include "game/interface/ZORIconMenuRecord.h"

#include <cstring>

#include "xq/graphics/XQTexture.h"
#include "xq/util/XQFatalError.h"

namespace {

const char kEmptyName[] = "";

}  // namespace

ZORIconMenuRecord::ZORIconMenuRecord() : m_name(kEmptyName) {}

// Defined here because deleting the texture needs the complete XQTexture, which the header only
// declares.
ZORIconMenuRecord::~ZORIconMenuRecord() = default;

const char* ZORIconMenuRecord::EmptyName() {
  return kEmptyName;
}

void ZORIconMenuRecord::SetName(const char* name) {
  XQ_ASSERT(name);
  if (!name) return;
  const std::size_t length = std::strlen(name);
  m_nameCopy = std::make_unique<char[]>(length + 1);
  std::memcpy(m_nameCopy.get(), name, length + 1);
  m_name = length == 0 ? kEmptyName : name;
}

void ZORIconMenuRecord::SetDisplayName(const char16_t* displayName) {
  XQ_ASSERT(displayName);
  if (!displayName) return;
  // The count stops at the array's size, so a longer text is not read to its end.
  std::size_t length = 0;
  while (displayName[length] != u'\0' && length < XQ_STRLEN_LARGE) ++length;
  if (length >= XQ_STRLEN_LARGE) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "XQwstrlen( displayName ) < XQ_STRLEN_LARGE");
    // Reached only when the fatal reporter returns; one place is kept for the terminator, so 256
    // characters become 255.
    length = XQ_STRLEN_LARGE - 1;
  }
  std::memcpy(m_displayName, displayName, length * sizeof(char16_t));
  m_displayName[length] = u'\0';
}

void ZORIconMenuRecord::SetTexture(XQTexture* texture) {
  m_texture.reset(texture);
}

void ZORIconMenuRecord::Clear() {
  m_nameCopy.reset();
  m_texture.reset();
  m_name = kEmptyName;
  m_displayName[0] = u'\0';
}
