#pragma once
// The game's logic objects.

#include <cstdint>

#include "xq/logic/XQLogicForChaptersForSetsObject.h"

class XQSaveGameChunkHeader;
class XQSaveGameChunkWriter;

/// A logic object of the game: the sets level's object with the game's own
/// record in saved games. Made by the game's logic core for every process.
class ZORLogicObject : public XQLogicForChaptersForSetsObject {
 public:
  using XQLogicForChaptersForSetsObject::XQLogicForChaptersForSetsObject;

  /// The identifier of the object's chunk: "LOB_____".
  static const char* GetSaveId() { return "LOB_____"; }

  /// Writes the object's record as the chunk's data (the logic object's
  /// sync state, `XQLogicObject::kRecordSize` bytes, version
  /// `XQLogicObject::kRecordVersion`).
  virtual void WriteSaveChunk(XQSaveGameChunkWriter& chunk) const;
  /// Reads the record back: 0, or 2 for a chunk of another size, version
  /// or type (nothing changed then).
  virtual std::int32_t ReadSaveChunk(const XQSaveGameChunkHeader& chunk);
};
