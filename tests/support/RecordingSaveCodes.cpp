/*
 * Both lookups record the question before searching, so failed queries show up too.
 */
#include "tests/support/RecordingSaveCodes.h"

#include "xq/util/XQSavePointer.h"

std::int32_t RecordingSaveCodes::GetCode(XQObject* object) {
  m_objectsAsked.push_back(object);
  const auto it = m_codes.find(object);
  return it == m_codes.end() ? -1 : it->second;
}

XQObject* RecordingSaveCodes::GetObject(std::int32_t code) {
  m_codesAsked.push_back(code);
  // The map is keyed by object, so finding a code means a scan; if two objects share one, the
  // first in key order wins.
  for (const auto& [object, objectCode] : m_codes) {
    if (objectCode == code) return object;
  }
  return nullptr;
}

void RecordingSaveCodes::Clear() {
  m_codes.clear();
  m_objectsAsked.clear();
  m_codesAsked.clear();
}

RecordingSaveCodes& RegisteredTestSaveCodes() {
  static RecordingSaveCodes provider;
  static const bool registered = (XQSetSaveCodes(&provider), true);
  (void)registered;
  provider.Clear();
  return provider;
}
