#pragma once
// The logic module's answers to what saved-field tables ask of the logic.

#include "xq/util/XQSaveLogicLinks.h"

/// Answers through the current logic module and its core. The module installs
/// one while it is the current module.
class XQLogicSaveLinks : public XQSaveLogicLinks {
 public:
  float GetLogicClock() const override;
  std::uint32_t GetSavedId(XQLogicObject& object) const override;
  bool FindSavedLogicObject(std::uint32_t id, XQLogicObject*& object) const override;
  std::int32_t FindIdOfGraphicObject(XQObject* object) const override;
  XQObject* FindGraphicObjectOfId(std::uint32_t id) const override;
};
