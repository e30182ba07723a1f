#include "game/logic/ZORLogicObject.h"

#include "xq/storage/XQByteBuffer.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkWriter.h"

void ZORLogicObject::WriteSaveChunk(XQSaveGameChunkWriter& chunk) const {
  unsigned char record[kRecordSize];
  SaveSyncState(record);
  chunk.SetVersion(static_cast<std::uint32_t>(kRecordVersion));
  chunk.GetDataBuffer().Assign(record, kRecordSize);
}

std::int32_t ZORLogicObject::ReadSaveChunk(const XQSaveGameChunkHeader& chunk) {
  return RestoreSyncState(chunk.GetData(), chunk.GetDataSize()) ? 0 : 2;
}
