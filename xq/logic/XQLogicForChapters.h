#pragma once
// The logic module of the chapter level.

#include "xq/logic/XQLogic.h"

/// The logic module that plays chapters: the plain module whose `Init`
/// insists on a core first.
class XQLogicForChapters : public XQLogic {
 public:
  /// Asserts "m_ptrCore", then the plain module's `Init`.
  void Init() override;
};
