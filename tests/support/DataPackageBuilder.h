#pragma once
// Builds data packages (".Qpc" images) in tests: a root block with its chunk
// headers, followed by the resource blocks the headers point at.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// Lays out a data package the way the engine's tools store one:
/// - the root block at offset 0: the node base (80 bytes, "FromFile", count 1),
///   the definition part, the package fields to 312 (tag "QMDF", version 26,
///   header count, first-header slot, empty stored arrays with growth step
///   16), then the chunk headers chained by their next slots, their texts and
///   the block's fix-up table;
/// - each chunk's resource block after it, at the file offset its header names.
/// `Build` records where everything went, so that tests can damage the image.
class DataPackageBuilder {
 public:
  /// One chunk header and what it names.
  struct Chunk {
    /// Class tag of the header.
    std::uint32_t tag = 0;
    /// Stored instance size of the header (88 for the common head alone).
    std::uint32_t instanceSize = 88;
    /// The definition's name; none leaves the slot null.
    std::optional<std::string> name;
    /// The definition's second text; none leaves the slot null.
    std::optional<std::string> secondName;
    /// Index of the parent header; -1 for none.
    std::int32_t parentIndex = -1;
    /// Bits for the definition's base flags and second flag word.
    std::uint32_t baseFlags = 0;
    std::uint32_t secondFlags = 0;
    /// Bytes of the header's own fields, from offset 88 (padded with zeros
    /// up to the instance size).
    std::vector<std::uint8_t> fields;
    /// A whole resource block (see `ResourceBlock`); empty for none.
    std::vector<std::uint8_t> resource;
    /// Arrays the header's own pointer slots name, stored in the root block
    /// after the texts.
    struct Array {
      /// Offset of the pointer slot from the header's start.
      std::uint32_t slot = 0;
      /// The array's bytes.
      std::vector<std::uint8_t> bytes;
      /// Texts that slots inside the array name: (offset in the array, text).
      std::vector<std::pair<std::uint32_t, std::string>> texts;
      /// False leaves the slot without a fix-up entry.
      bool related = true;
    };
    std::vector<Array> arrays;
  };

  /// A chunk with a tag, a name and a parent index, the rest as by default.
  static Chunk Header(std::uint32_t tag, const std::string& name, std::int32_t parentIndex = -1);

  /// The package's format version (26 unless set).
  DataPackageBuilder& Version(std::uint32_t version);
  /// The text the root's stored name slot points at (none unless set).
  DataPackageBuilder& StoredName(const std::string& name);
  /// The stored load flags (0 unless set).
  DataPackageBuilder& LoadFlags(std::uint32_t flags);
  /// Stores a header count other than the number of chunks.
  DataPackageBuilder& HeaderCount(std::uint32_t count);
  /// Adds a chunk header; returns its index.
  std::uint32_t Add(const Chunk& chunk);

  /// The package image.
  std::vector<std::uint8_t> Build();

  /// A resource block: a node base with "FromFile" and count 1, the given
  /// tag and instance size, `fields` from offset 80 (padded with zeros up to
  /// the instance size), an optional name text, and its fix-up table.
  static std::vector<std::uint8_t> ResourceBlock(std::uint32_t tag, std::uint32_t instanceSize,
                                                 const std::vector<std::uint8_t>& fields = {},
                                                 const std::optional<std::string>& name = std::nullopt);

  /// Where `Build` put things (valid after it).
  std::uint32_t RootSize() const { return m_uiRootSize; }
  std::uint32_t HeaderOffset(std::uint32_t index) const { return m_aHeaderOffsets.at(index); }
  std::uint32_t ResourceOffset(std::uint32_t index) const { return m_aResourceOffsets.at(index); }
  /// Where the root block holds array `array` of chunk `index`.
  std::uint32_t ArrayOffset(std::uint32_t index, std::uint32_t array) const {
    return m_aArrayOffsets.at(index).at(array);
  }
  /// Offset of the root's fix-up table and its entry count.
  std::uint32_t FixupTableOffset() const { return m_uiFixupTable; }
  std::uint32_t FixupCount() const { return m_uiFixupCount; }

  /// Little-endian words in an image.
  static std::uint32_t GetU32(const std::vector<std::uint8_t>& image, std::size_t offset);
  static void PutU32(std::vector<std::uint8_t>& image, std::size_t offset, std::uint32_t value);

  /// Offsets of the root block's fields and of a header's.
  static constexpr std::uint32_t kRootBlockSize = 12;
  static constexpr std::uint32_t kRootInstanceSize = 20;
  static constexpr std::uint32_t kRootRefCount = 60;
  static constexpr std::uint32_t kRootFixupCount = 64;
  static constexpr std::uint32_t kRootVersion = 180;
  static constexpr std::uint32_t kRootHeaderCount = 240;
  static constexpr std::uint32_t kRootFirstHeader = 248;
  static constexpr std::uint32_t kRootLoadFlags = 256;
  static constexpr std::uint32_t kRootDefinitions = 264;
  static constexpr std::uint32_t kRootInstances = 288;
  static constexpr std::uint32_t kRootSize = 312;
  static constexpr std::uint32_t kHeaderTag = 8;
  static constexpr std::uint32_t kHeaderInstanceSize = 20;
  static constexpr std::uint32_t kHeaderDataOffset = 28;
  static constexpr std::uint32_t kHeaderName = 32;
  static constexpr std::uint32_t kHeaderParentIndex = 52;
  static constexpr std::uint32_t kHeaderNext = 80;

 private:
  std::uint32_t m_uiVersion = 26;
  std::optional<std::string> m_strStoredName;
  std::uint32_t m_uiLoadFlags = 0;
  std::optional<std::uint32_t> m_uiHeaderCount;
  std::vector<Chunk> m_aChunks;

  std::uint32_t m_uiRootSize = 0;
  std::uint32_t m_uiFixupTable = 0;
  std::uint32_t m_uiFixupCount = 0;
  std::vector<std::uint32_t> m_aHeaderOffsets;
  std::vector<std::uint32_t> m_aResourceOffsets;
  std::vector<std::vector<std::uint32_t>> m_aArrayOffsets;
};
