/*
 * Implements three framework files: one over a byte vector, one that finds its bytes by name in a
 * table, and one over C library disk files. The named file wraps a new memory file at each
 * successful open, so it starts again at position 0. Mode 1 opens for reading; only the disk file
 * also takes mode 2, for writing.
 */
#include "tests/support/FakeXQFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

std::uint32_t MemoryXQFile::Read(void* buffer, std::uint32_t count) {
  ++m_readCalls;
  // The position never passes the size, because Seek refuses that, so this cannot wrap. With 10
  // bytes and position 8, a read of 5 gives 2.
  const std::uint32_t available = GetSize() - m_position;
  const std::uint32_t copied = std::min(count, available);
  if (copied) std::memcpy(buffer, m_bytes.data() + m_position, copied);
  m_position += copied;
  return copied;
}

std::uint32_t MemoryXQFile::Write(const void* buffer, std::uint32_t count) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  // Grows only when the write runs past the end: 5 bytes written at position 8 of 10 make 13.
  if (m_bytes.size() < m_position + count) m_bytes.resize(m_position + count);
  std::copy(bytes, bytes + count, m_bytes.begin() + m_position);
  m_position += count;
  return count;
}

std::int32_t MemoryXQFile::Seek(std::int32_t offset, std::uint32_t origin) {
  // Origin 2 counts back from the end: with 10 bytes, offset 3 lands on 7. The 64-bit sum lets a
  // negative target be seen and refused.
  std::int64_t target = origin == 0   ? offset
                        : origin == 1 ? std::int64_t{m_position} + offset
                                      : GetSize() - std::int64_t{offset};
  if (origin > 2 || target < 0 || target > GetSize()) return -1;
  m_position = static_cast<std::uint32_t>(target);
  return static_cast<std::int32_t>(m_position);
}

bool NamedMemoryXQFile::Open(std::uint32_t mode) {
  const auto entry = m_table->find(GetPathAndName());
  if (mode != 1 || entry == m_table->end()) return false;
  // The open file has its own copy of the bytes, so later changes to the table do not reach it.
  m_data = std::make_unique<MemoryXQFile>(entry->second);
  return true;
}

std::string DiskXQFile::DiskPath() {
  std::string path = ResolvePath();
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool DiskXQFile::Exists() {
  if (m_file) return true;
  std::FILE* probe = std::fopen(DiskPath().c_str(), "rb");
  if (!probe) return false;
  std::fclose(probe);
  return true;
}

bool DiskXQFile::Open(std::uint32_t mode) {
  if (mode == 1) m_file = std::fopen(DiskPath().c_str(), "rb");
  if (mode == 2) m_file = std::fopen(DiskPath().c_str(), "wb");
  return m_file != nullptr;
}

void DiskXQFile::Close() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
}

std::uint32_t DiskXQFile::Read(void* buffer, std::uint32_t count) {
  return m_file ? static_cast<std::uint32_t>(std::fread(buffer, 1, count, m_file)) : 0;
}

std::uint32_t DiskXQFile::Write(const void* buffer, std::uint32_t count) {
  return m_file ? static_cast<std::uint32_t>(std::fwrite(buffer, 1, count, m_file)) : 0;
}

std::int32_t DiskXQFile::Seek(std::int32_t offset, std::uint32_t origin) {
  if (!m_file || origin > 2) return -1;
  long target = origin == 0   ? offset
                : origin == 1 ? std::ftell(m_file) + offset
                              : static_cast<long>(GetSize()) - offset;
  if (std::fseek(m_file, target, SEEK_SET) != 0) return -1;
  return static_cast<std::int32_t>(std::ftell(m_file));
}

std::uint32_t DiskXQFile::GetPos() {
  return m_file ? static_cast<std::uint32_t>(std::ftell(m_file)) : 0;
}

std::uint32_t DiskXQFile::GetSize() {
  if (!m_file) return 0;
  // The size is found by moving to the end, so the position is saved and put back; otherwise the
  // next read would start there.
  const long position = std::ftell(m_file);
  std::fseek(m_file, 0, SEEK_END);
  const long size = std::ftell(m_file);
  std::fseek(m_file, position, SEEK_SET);
  return static_cast<std::uint32_t>(size);
}
