#pragma once
// The logic module of the sets level.

#include "xq/logic/XQLogicForChapters.h"

class XQObjectManagerForSets;

/// The logic module that plays chapters in sets: the chapter module with the
/// object manager through which sets are loaded and unloaded (not owned).
class XQLogicForChaptersForSets : public XQLogicForChapters {
 public:
  /// Asserts "ptrObjectManager".
  explicit XQLogicForChaptersForSets(XQObjectManagerForSets* ptrObjectManager);

  /// Asserts "m_ptrCore", then the chapter module's `Init`.
  void Init() override;
  /// The core first keeps every typed object's state in its state variables.
  void SaveStateVariables(XQStream& stream) override;

  /// Asserts "m_ptrObjectManager".
  XQObjectManagerForSets* GetObjectManager() const;

 private:
  XQObjectManagerForSets* m_ptrObjectManager;
};
