#pragma once
// Look-ups and checks the game logic's sources share: logic objects by name,
// their graphics objects, state flags, file probes and assertions.

#include <cstdint>
#include <memory>
#include <string>

#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicObject.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"

namespace ZORLogicHelpers {

// The block of the game's header keys.
inline constexpr const char* kHeaderBlock = "header";

// Characters' graphics object types: the plain actor 102 to the agile player 107.
inline constexpr std::int32_t kFirstActorType = 102;
inline constexpr std::int32_t kLastActorType = 107;

inline void ReportAssert(const char* file, int line, const char* condition) {
  XQFatalError(file, line, "Assert failure: (%s)", condition);
}

inline ZORLogic* GameLogic() {
  return dynamic_cast<ZORLogic*>(XQLogicCore::FindLogicModule());
}

// The logic object the name stands for (aliases resolved), or null; the
// resolved name in `resolved`.
inline ZORLogicObject* FindObject(XQLogicObject* caller, const char* name, const char*& resolved) {
  resolved = nullptr;
  caller->ResolveObjectName(name, resolved);
  XQLogicCore* core = XQLogicObject::GetLogicCore();
  const std::int32_t id = core && resolved ? core->FindLogicObjectIdByName(resolved) : -1;
  return id >= 0 ? dynamic_cast<ZORLogicObject*>(core->GetLogicObjectById(static_cast<std::uint32_t>(id)))
                 : nullptr;
}

// The logic object of exactly that name, or null.
inline ZORLogicObject* FindGameObject(const char* name) {
  if (!name) return nullptr;
  XQLogicCore* core = XQLogicObject::GetLogicCore();
  const std::int32_t id = core->FindLogicObjectIdByName(name);
  return id >= 0 ? dynamic_cast<ZORLogicObject*>(core->GetLogicObjectById(static_cast<std::uint32_t>(id)))
                 : nullptr;
}

// The graphics object of a logic object that has a position, or null.
inline XQObject* GraphicOf(ZORLogicObject* lob) {
  return lob && lob->ContainsAnyType(ZOR_LOBTYPE_WITH_POSITION) ? lob->GetGraphicsObject() : nullptr;
}

inline void SetBoolean(const char* objectName, const char* variable, bool value) {
  const std::int32_t word = value ? 1 : 0;
  XQLogicObject::GetStateVars()->SetValue(objectName, variable, XQ_NDT_BOOLEAN, &word, XQNDS_NOT_AN_ARRAY,
                                          nullptr, true);
}

// Whether the file exists (an empty path never does).
inline bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  XQPlatform* platform = XQPlatform::GetPlatform();
  const std::unique_ptr<XQFile> file(platform ? platform->CreateFile() : nullptr);
  if (!file) return false;
  file->SetPathAndName(path.c_str());
  return file->Exists();
}

}  // namespace ZORLogicHelpers
