#pragma once
// Logic objects of the chapter level.

#include <array>
#include <cstdint>

#include "xq/logic/XQLogicObject.h"

/// A logic object of the chapter level: it owns native-function ids
/// 0x2000..0x2FFF and passes every other id to the plain level. Its script
/// declares with the ready flag that the object is ready for a pending chapter
/// or set change; the chapter core reads it (the game saves it beside the
/// logic-object record).
class XQLogicForChaptersObject : public XQLogicObject {
 public:
  /// Rows of the chapter level's table (ids 0x2000..0x2015).
  static constexpr std::int32_t ms_functionTableXQLogicForChaptersObjectSize = 22;

  /// As the plain level's; the ready flag is 0.
  XQLogicForChaptersObject(XQProcess* ptrOwnerProcess, const char* name);

  /// Types 0, 1 and 2 get an `XQLogicForChaptersObjectNoPosition`, type 3
  /// (`XQ_LFC_TYPE_SCENE_MANAGER`) an `XQLogicForChaptersObjectSceneManager`;
  /// any other reports "Object type %d not handled in XQLogicForChapters".
  /// Then asserts "m_ptrTypedLogicObject".
  void CreateTypedObject(std::int32_t type) override;

  /// Ids 0x2000..0x2FFF from this level's table (asserted
  /// "actualFunctionIndex < ms_functionTableXQLogicForChaptersObjectSize"),
  /// any other id from the plain level.
  int CallScriptFunction() override;
  bool HasScriptFunction(std::int32_t id) const override;

  /// The plain level's: the process becomes `RS_STOPPED`.
  void Park() override;

  /// 1: the object may enter a scene it is booked for. The game overrides it.
  virtual std::int32_t IsInterruptible();

  /// A null or empty parameter gives "player"; any other is itself, asserting
  /// "strlen( inParam ) < XQ_STRLEN_MEDIUM".
  virtual void ResolvePlayerParameter(const char* inParam, const char*& outName);

  /// The ready flag as the game saves it (`GetReadyFlag` writes, `SetReadyFlag`
  /// reads back).
  std::int32_t GetReadyFlag() const { return m_isReadyForChange; }
  void SetReadyFlag(std::int32_t flag) { m_isReadyForChange = flag; }

 protected:
  /// The chapter level's functions, row = id - 0x2000.
  static const std::array<XQScriptFunction, ms_functionTableXQLogicForChaptersObjectSize>
      ms_functionTableXQLogicForChaptersObject;

 private:
  std::int32_t m_isReadyForChange = 0;
};
