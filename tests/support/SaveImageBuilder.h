#pragma once
// Builds saved-game body images byte by byte, so tests can make well-formed
// images and damage them field by field.

#include <cstdint>
#include <string>
#include <vector>

/// Lays out an image as the saved-game writer does: the 32-byte file header
/// ("ZOR_SAVE", the header value at 16, the first chunk at 28), then each chunk
/// at a multiple of 16 with its 32-byte header, data, string table and '*'
/// padding. Chunk numbers count from 1 unless given.
class SaveImageBuilder {
 public:
  explicit SaveImageBuilder(std::uint32_t headerValue = 20) : m_headerValue(headerValue) {}

  /// Adds a chunk; `number` 0 takes the next number in order.
  SaveImageBuilder& Add(const std::string& ident, const std::vector<std::uint8_t>& data,
                        const std::vector<std::uint8_t>& strings = {}, std::uint32_t instance = 0,
                        std::uint32_t version = 0, std::uint32_t number = 0);

  std::vector<std::uint8_t> Build() const;

  /// The header value and chunks (with their numbers) of an image that
  /// `XQSaveGameImage` takes, in file order, ready to be changed and built
  /// again.
  static SaveImageBuilder Parse(const std::vector<std::uint8_t>& image);
  /// The data or string table of the first chunk of that identifier and
  /// instance; null when there is none.
  std::vector<std::uint8_t>* Data(const std::string& ident, std::uint32_t instance = 0);
  std::vector<std::uint8_t>* Strings(const std::string& ident, std::uint32_t instance = 0);
  /// Drops every chunk of that identifier and instance.
  SaveImageBuilder& Remove(const std::string& ident, std::uint32_t instance = 0);
  /// The identifiers of the chunks, in order.
  std::vector<std::string> Idents() const;

  /// Offset of chunk i's header (0 is the first chunk) in what `Build` makes.
  std::uint32_t ChunkOffset(std::size_t i) const;

  static void PutU32(std::vector<std::uint8_t>& image, std::size_t offset, std::uint32_t value);
  static std::uint32_t GetU32(const std::vector<std::uint8_t>& image, std::size_t offset);
  /// The four little-endian bytes of a value.
  static std::vector<std::uint8_t> U32(std::uint32_t value);

 private:
  struct Chunk {
    std::string ident;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> strings;
    std::uint32_t instance;
    std::uint32_t version;
    std::uint32_t number;
  };
  Chunk* FindChunk(const std::string& ident, std::uint32_t instance);
  std::uint32_t m_headerValue;
  std::vector<Chunk> m_chunks;
};
