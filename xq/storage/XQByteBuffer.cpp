/*
 * Manages one malloc block, with copies and stream input all going through Assign. Assign fills
 * the new block before it frees the old one.
 */
#include "xq/storage/XQByteBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "xq/storage/XQStreamGrowableMemory.h"

XQByteBuffer::XQByteBuffer(const XQByteBuffer& other) {
  // The members start out as null and 0, so Assign has no old block to free here.
  Assign(other.m_data, other.m_size);
}

XQByteBuffer& XQByteBuffer::operator=(const XQByteBuffer& other) {
  if (this != &other) Assign(other.m_data, other.m_size);
  return *this;
}

XQByteBuffer::~XQByteBuffer() {
  Free();
}

unsigned char* XQByteBuffer::Assign(const void* data, std::uint32_t size) {
  unsigned char* block = nullptr;
  if (size > 0) {
    block = static_cast<unsigned char*>(std::malloc(size));
    // Thrown before any member changes, so the buffer keeps its old block and size.
    if (!block) throw std::bad_alloc();
    if (data) std::memcpy(block, data, size);
  }
  // Freed only now: the source may lie in the old block.
  std::free(m_data);
  m_data = block;
  m_size = block ? size : 0;
  return m_data;
}

unsigned char* XQByteBuffer::AssignFromStream(const XQStreamGrowableMemory& stream) {
  return Assign(stream.GetBuffer(), stream.GetSize());
}

void XQByteBuffer::Clear() {
  m_data = nullptr;
  m_size = 0;
}

void XQByteBuffer::Free() {
  std::free(m_data);
  Clear();
}
