/*
 * Holds an element tree and reads its contents: children are found by name, and the typed readers
 * pass the element's text to NumberScan. The public lookups both end in one private search that
 * takes a name with its length and hash. Destroying an element destroys its whole subtree.
 */
#include "gui/XMLAttribute.h"

#include <cstring>

#include "gui/NumberScan.h"

namespace Gui {

XMLAttribute::~XMLAttribute() {
  for (std::uint32_t i = 0; i < m_children.GetCount(); ++i) {
    XMLAttribute* child = m_children[i];
    if (child->m_bInReaderStorage) {
      // Either branch runs this destructor for the child's own children, so the recursion goes as
      // deep as the tree.
      child->~XMLAttribute();
    } else {
      delete child;
    }
  }
}

XMLAttribute* XMLAttribute::FindChild(const char* name, std::uint32_t length, std::uint32_t hash) const {
  for (std::uint32_t i = 0; i < m_children.GetCount(); ++i) {
    const GString<char>& candidate = m_children[i]->m_name;
    // Equal lengths are checked before memcmp, which keeps it inside both strings.
    if (candidate.GetHash() == hash && candidate.Length() == length &&
        std::memcmp(candidate.c_str(), name, length) == 0)
      return m_children[i];
  }
  return nullptr;
}

XMLAttribute* XMLAttribute::FindChild(const GString<char>& name) const {
  return FindChild(name.c_str(), name.Length(), name.GetHash());
}

XMLAttribute* XMLAttribute::FindChild(const char* name) const {
  const std::uint32_t length = GString<char>::Measure(name);
  return FindChild(name ? name : "", length, GString<char>::ComputeHash(name, length));
}

bool XMLAttribute::GetChildText(GString<char>& out, const char* name) const {
  if (const XMLAttribute* child = FindChild(name)) {
    out = child->m_text;
    return true;
  }
  out.Assign(nullptr);
  return false;
}

void XMLAttribute::GetInt(std::int32_t& target) const {
  const char* text = m_text.c_str();
  NumberScan::ScanInt(text, target);
}

void XMLAttribute::GetUInt32(std::uint32_t& target) const {
  const char* text = m_text.c_str();
  NumberScan::ScanUInt(text, target);
}

void XMLAttribute::GetFloat(float& target) const {
  const char* text = m_text.c_str();
  NumberScan::ScanFloat(text, target);
}

void XMLAttribute::GetBool(bool& target) const {
  // Starting at 0 makes text without a number false. Scanning as a float keeps "0.5" true.
  float value = 0.0f;
  const char* text = m_text.c_str();
  NumberScan::ScanFloat(text, value);
  target = value != 0.0f;
}

}  // namespace Gui
