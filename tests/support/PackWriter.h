#pragma once
// Builds pack files in memory for tests: header, sorted directory, names, data.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// Collects named files and lays them out as a pack image: the 24-byte header,
/// the directory of 12-byte entries right behind it, the names, then the data
/// of each file in directory order. Names are sorted the way the reader
/// searches them (ignoring the case of 'A'..'Z', other bytes unsigned).
class PackWriter {
 public:
  /// Adds a file; the name is stored as given.
  PackWriter& Add(const std::string& name, const std::string& data);
  PackWriter& Add(const std::string& name, const std::vector<uint8_t>& data);
  /// Adds a file whose entry declares `declaredSize` bytes while the pack
  /// holds only `data` behind it (a damaged or hostile pack).
  PackWriter& AddDeclaring(const std::string& name, const std::string& data, uint32_t declaredSize);

  /// The pack image.
  std::vector<uint8_t> Build() const;
  /// Adds the pack image to the running engine's pack-file manager under
  /// `packName` (later packs hide the files of earlier ones).
  void Install(const std::string& packName) const;

  /// Byte offsets of the image's fields, for tests that damage them.
  static constexpr std::size_t kBlockSizeField = 12;
  static constexpr std::size_t kCountField = 16;
  static constexpr std::size_t kDirectoryField = 20;
  static constexpr std::size_t kFirstEntry = 24;
  static constexpr std::size_t kEntrySize = 12;

  static uint32_t GetU32(const std::vector<uint8_t>& image, std::size_t offset);
  static void PutU32(std::vector<uint8_t>& image, std::size_t offset, uint32_t value);

 private:
  struct File {
    std::string name;
    std::vector<uint8_t> data;
    bool declares = false;
    uint32_t declaredSize = 0;
  };
  std::vector<File> m_files;
};
