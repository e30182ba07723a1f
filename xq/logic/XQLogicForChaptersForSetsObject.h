#pragma once
// Logic objects of the sets level, which may be positioned in the world.

#include <cstdint>

#include "xq/logic/XQLogicForChaptersObject.h"

class XQObject;

/// The type bit of a positioned logic object: one that owns a graphic object.
inline constexpr std::int32_t XQ_LFCFS_TYPE_BIT_WITH_POSITION = 0x10000;

/// A logic object of the sets level.
class XQLogicForChaptersForSetsObject : public XQLogicForChaptersObject {
 public:
  XQLogicForChaptersForSetsObject(XQProcess* ptrOwnerProcess, const char* name)
      : XQLogicForChaptersObject(ptrOwnerProcess, name) {}

  /// The graphic object of a positioned logic object. Asserts
  /// "ContainsType( XQ_LFCFS_TYPE_BIT_WITH_POSITION )".
  virtual XQObject* GetGraphicsObject() = 0;

  /// The logic core of the sets level. Asserts "ms_ptrLogicCore".
  static XQLogicCore* GetLogicCore();
};
