#include "xq/util/XQSaveGameChunkHeader.h"

#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"

const unsigned char* XQSaveGameChunkHeader::GetData() const {
  return m_image->GetData() + m_offset + XQSaveGame::kHeaderSize;
}

QyByteReader XQSaveGameChunkHeader::GetDataReader() const {
  return QyByteReader({GetData(), m_dataSize});
}

const char* XQSaveGameChunkHeader::GetString(std::uint32_t stringId) const {
  // clang-format off
  XQ_ASSERT(stringId==0xFFFFFFFF||stringId<this->textSize);
  // clang-format on
  if (!IsStringIdValid(stringId) || stringId == 0xFFFFFFFF) return nullptr;
  // The table ends in a zero byte (checked when the image was made).
  return reinterpret_cast<const char*>(GetData() + m_dataSize + stringId);
}
