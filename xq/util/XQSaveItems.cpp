/*
 * Loads and stores records of saved fields and defines the stored form of several field types.
 * Loading compares the record size with the chunk before ReadItems starts; each Read takes a
 * position and returns the one behind its value, or nothing on failure. Storing collects the
 * record in a stream and then makes it the chunk writer's data, while texts go into the same
 * writer's string table.
 */
#include "xq/util/XQSaveItems.h"

#include <bit>

#include "xq/storage/XQStreamGrowableMemory.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveItemsT.h"
#include "xq/util/XQSaveLogicLinks.h"
#include "xq/util/XQStringFunctions.h"

int XQSaveItems::ReadFromChunk(void* object, const XQSaveItemsReadContext& context) {
  if (!context.m_chunk) {
    OnLoadError();
    return kLoadNoChunk;
  }
  // Checked before any field is read, so results 6 and 7 leave the object untouched, unlike result
  // 2.
  if (TotalBytes() != context.m_chunk->GetDataSize()) {
    OnLoadError();
    return kLoadSizeMismatch;
  }
  if (!ReadItems(object, context, 0)) {
    OnLoadError();
    return kLoadFailed;
  }
  return kLoadOk;
}

void XQSaveItems::WriteToChunk(void* object, const XQSaveItemsWriteContext& context) {
  XQStreamGrowableMemory stream;
  WriteItems(object, context, stream);
  context.m_writer->GetDataBuffer().AssignFromStream(stream);
}

// Shifting puts the lowest byte first whatever the host's byte order: 5 is stored as 05 00 00 00.
void XQSaveItems::WriteU32(XQStreamGrowableMemory& stream, std::uint32_t value) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                  static_cast<unsigned char>(value >> 16),
                                  static_cast<unsigned char>(value >> 24)};
  stream.Write(bytes, 4);
}

void XQSaveItems::WriteU8(XQStreamGrowableMemory& stream, std::uint8_t value) {
  stream.Write(&value, 1);
}

std::optional<std::uint32_t> XQSaveItems::ReadU32(const XQSaveItemsReadContext& context,
                                                  std::uint32_t position) {
  if (!context.m_chunk) return std::nullopt;
  return context.m_chunk->GetDataReader().ReadU32LE(position);
}

std::optional<std::uint8_t> XQSaveItems::ReadU8(const XQSaveItemsReadContext& context,
                                                std::uint32_t position) {
  if (!context.m_chunk) return std::nullopt;
  return context.m_chunk->GetDataReader().ReadU8(position);
}

void XQSaveItems::TypeBool::Write(Value& value, const XQSaveItemsWriteContext&,
                                  XQStreamGrowableMemory& stream) {
  // A bool takes a full 4-byte unit; reading accepts any nonzero value as true.
  WriteU32(stream, value ? 1 : 0);
}

std::optional<std::uint32_t> XQSaveItems::TypeBool::Read(Value& value, const XQSaveItemsReadContext& context,
                                                         std::uint32_t position) {
  const std::optional<std::uint32_t> stored = ReadU32(context, position);
  if (!stored) return std::nullopt;
  value = *stored != 0;
  return position + 4;
}

void XQSaveItems::TypeAbsTime32::Write(Value& value, const XQSaveItemsWriteContext&,
                                       XQStreamGrowableMemory& stream) {
  // Stored relative to the logic clock, so the distance survives a clock that differs on loading:
  // 112.5 at clock 100 is stored as 12.5 and becomes 52.5 at clock 40.
  const float relative = value - XQSaveLogicLinks::Get().GetLogicClock();
  WriteU32(stream, std::bit_cast<std::uint32_t>(relative));
}

std::optional<std::uint32_t> XQSaveItems::TypeAbsTime32::Read(Value& value,
                                                              const XQSaveItemsReadContext& context,
                                                              std::uint32_t position) {
  const std::optional<std::uint32_t> stored = ReadU32(context, position);
  if (!stored) return std::nullopt;
  value = std::bit_cast<float>(*stored) + XQSaveLogicLinks::Get().GetLogicClock();
  return position + 4;
}

void XQSaveItems::TypeHeapStrPtr::Write(Value& value, const XQSaveItemsWriteContext& context,
                                        XQStreamGrowableMemory& stream) {
  // A null text adds nothing to the table and is stored as 0xFFFFFFFF.
  WriteU32(stream, context.m_writer->AddString(value));
}

std::optional<std::uint32_t> XQSaveItems::TypeHeapStrPtr::Read(Value& value,
                                                               const XQSaveItemsReadContext& context,
                                                               std::uint32_t position) {
  const std::optional<std::uint32_t> offset = ReadU32(context, position);
  // An offset outside the table fails the read here, before GetString would assert. A value from
  // ReadU32 also proves that the chunk is not null.
  if (!offset || !context.m_chunk->IsStringIdValid(*offset)) return std::nullopt;
  char* text = XQStrDup(context.m_chunk->GetString(*offset));
  // The old text is released only after the new one has been copied, and a failed read above
  // leaves it in place.
  XQFreeString(value);
  value = text;
  return position + 4;
}
