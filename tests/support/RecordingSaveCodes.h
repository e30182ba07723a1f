#pragma once
// A save-code provider for tests: objects given codes by hand, every question
// recorded.

#include <cstdint>
#include <map>
#include <vector>

#include "xq/util/XQGetSpecificSaveCodes.h"

/// Gives the codes set with `SetCode`; -1 and null for anything else.
class RecordingSaveCodes : public XQGetSpecificSaveCodes {
 public:
  std::int32_t GetCode(XQObject* object) override;
  XQObject* GetObject(std::int32_t code) override;

  void SetCode(XQObject* object, std::int32_t code) { m_codes[object] = code; }
  /// Forgets the codes and the questions.
  void Clear();

  std::vector<XQObject*> m_objectsAsked;
  std::vector<std::int32_t> m_codesAsked;

 private:
  std::map<XQObject*, std::int32_t> m_codes;
};

/// The provider registered (with `XQSetSaveCodes`, which takes one provider
/// per process) on the first call, cleared on every call.
RecordingSaveCodes& RegisteredTestSaveCodes();
