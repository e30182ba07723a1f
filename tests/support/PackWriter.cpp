/*
 * Collects files in memory and lays them out as one pack image with little-endian 32-bit fields.
 * Adding only appends to the list; Build sorts a copy and works out every offset afresh, so a
 * writer can take more files and be built again.
 */
#include "tests/support/PackWriter.h"

#include "engine/core/QyPackFileManager.h"
#include "tests/support/MemoryFile.h"

#include <algorithm>

namespace {
int Fold(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

// Folding goes to lower case, which matters for bytes between the cases: '_' (95) sorts before 'A'
// (folded to 97). The unsigned casts put bytes above 0x7F after ASCII.
bool SortsBefore(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return Fold(static_cast<unsigned char>(x)) < Fold(static_cast<unsigned char>(y));
  });
}
}  // namespace

PackWriter& PackWriter::Add(const std::string& name, const std::string& data) {
  return Add(name, std::vector<uint8_t>(data.begin(), data.end()));
}

PackWriter& PackWriter::Add(const std::string& name, const std::vector<uint8_t>& data) {
  m_files.push_back(File{name, data});
  return *this;
}

// The false size reaches only the directory entry; layout still follows the real data, so later
// files stay readable.
PackWriter& PackWriter::AddDeclaring(const std::string& name, const std::string& data,
                                     uint32_t declaredSize) {
  m_files.push_back(File{name, std::vector<uint8_t>(data.begin(), data.end()), true, declaredSize});
  return *this;
}

// The caller must keep offset + 3 inside the image, as nothing is checked here.
uint32_t PackWriter::GetU32(const std::vector<uint8_t>& image, std::size_t offset) {
  return uint32_t{image[offset]} | uint32_t{image[offset + 1]} << 8 | uint32_t{image[offset + 2]} << 16 |
         uint32_t{image[offset + 3]} << 24;
}

void PackWriter::PutU32(std::vector<uint8_t>& image, std::size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<uint8_t> PackWriter::Build() const {
  std::vector<File> files = m_files;
  // Names equal but for case keep the order in which they were added.
  std::stable_sort(files.begin(), files.end(),
                   [](const File& a, const File& b) { return SortsBefore(a.name, b.name); });

  const std::size_t count = files.size();
  std::size_t namesSize = 0;
  for (const File& f : files) namesSize += f.name.size() + 1;
  // For one file "a.txt" of 3 bytes this is 24 + 12 + 6 = 42, and the image is 45 bytes.
  const std::size_t blockSize = kFirstEntry + kEntrySize * count + namesSize;
  std::size_t dataSize = 0;
  for (const File& f : files) dataSize += f.data.size();

  std::vector<uint8_t> image(blockSize + dataSize, 0);
  PutU32(image, kBlockSizeField, static_cast<uint32_t>(blockSize));
  PutU32(image, kCountField, static_cast<uint32_t>(count));
  // Stored as a distance from the field itself: 24 - 20 = 4.
  PutU32(image, kDirectoryField, static_cast<uint32_t>(kFirstEntry - kDirectoryField));

  std::size_t name = kFirstEntry + kEntrySize * count;
  std::size_t data = blockSize;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kFirstEntry + kEntrySize * i;
    // The name offset counts from its own entry, the data offset from the image start: in the
    // one-file example, 36 - 24 = 12 and 42.
    PutU32(image, entry, static_cast<uint32_t>(name - entry));
    PutU32(image, entry + 4,
           files[i].declares ? files[i].declaredSize : static_cast<uint32_t>(files[i].data.size()));
    PutU32(image, entry + 8, static_cast<uint32_t>(data));
    std::copy(files[i].name.begin(), files[i].name.end(), image.begin() + static_cast<std::ptrdiff_t>(name));
    // The extra byte is the name's terminator, already zero from the image's initial fill.
    name += files[i].name.size() + 1;
    std::copy(files[i].data.begin(), files[i].data.end(), image.begin() + static_cast<std::ptrdiff_t>(data));
    data += files[i].data.size();
  }
  return image;
}

void PackWriter::Install(const std::string& packName) const {
  QyPackFileManager::Get().AddPack(QyString(packName.c_str()), new MemoryFile(Build()));
}
