#pragma once
// Named blocks of named, typed values, read and written as text.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQStrLen.h"

class XQSeekableStream;
class XQStream;
class XQTokenParser;

/// Longest token, string value and single-value line of the text form.
inline constexpr std::uint32_t XQNDS_MAXSIZE_DATA_ITEM = 2048;
// Length limits of the text form (XQStrLen.h): block names with their paths,
// section lines and messages (XLARGE); single-value names with their
// terminator, number texts and array header lines (MEDIUM); path separators
// (SMALL).

/// A sequence of named blocks, each a sequence of named, typed values
/// (`XQNamedDataValue`), in the order they were added. Block names are unique
/// without regard to case, and so are value names within a block; every block
/// holds at least one value, and new values always go to the last block.
///
/// Names, strings, vectors, hexadecimal texts and element arrays live in one
/// pool (10,752 bytes after `Reset`, grown by half, at most `kMaxPoolBytes`);
/// the block and value tables start at 8 and 128 entries and double.
///
/// Text form (`TextWrite`, `TextRead`; every line ends in CR LF):
///
///     {name}
///     <TAB>I:<TAB>count = 5
///     <TAB>F[2]:<TAB>speeds
///     <TAB><TAB>[0] = 1.500000
///     <TAB><TAB>[1] = -2.000000
///     {\name}
///
/// Type characters: I integer, F float, S string, B boolean (TRUE, FALSE),
/// V vector ([ x, y, z ]), H hexadecimal bytes, M mutable string; strings are
/// quoted and hold no double quote and no line break. Comments (slash-star,
/// "//" and "$$" to the line end) may stand between tokens.
///
/// Every error goes through `Error` to `XQFatalError`; syntax errors of the
/// reader through the token parser, prefixed "Line %d: ". Lookups that find
/// nothing give -1 or null. One thread at a time.
class XQNamedDataStore {
 public:
  /// Most bytes the pool may hold. An array whose elements would not fit under
  /// it is refused when read ("Invalid array size") and fatal when added.
  static constexpr std::uint32_t kMaxPoolBytes = 64u * 1024u * 1024u;

  /// An empty store (`Reset`).
  XQNamedDataStore();
  virtual ~XQNamedDataStore();
  XQNamedDataStore(const XQNamedDataStore&) = delete;
  XQNamedDataStore& operator=(const XQNamedDataStore&) = delete;

  /// Frees everything and starts empty: 8 blocks, 128 values, a pool of 10,752
  /// bytes, no current block, block limit 0.
  virtual void Reset();

  /// Adds the blocks of the text form read from the stream (up to the block
  /// limit when it is not 0). Any syntax error is fatal. The parser reads one
  /// character beyond the last "}" it takes.
  virtual void TextRead(XQStream& stream);

  /// What a checked read found wrong: the text the reader would have
  /// reported, and the line of the source it stopped on.
  struct ReadError {
    std::string message;
    std::int32_t line = 0;
  };

  /// `TextRead` for a source that may be damaged (a saved game): the first
  /// error ends the read and is returned in `error` instead of being reported,
  /// and the result is false. The store then holds what was read before the
  /// error; its owner discards it.
  bool TextReadChecked(XQStream& stream, ReadError& error);

  /// Writes the text form (nothing for an empty store). A string that holds a
  /// double quote, a carriage return or a line feed, or a float that is not a
  /// finite number, could not be read back: it is reported through `Error`.
  virtual void TextWrite(XQStream& stream);

  /// Writes the binary form (little-endian; names as their `XQHashStr`):
  /// i32 total storage a reader would need, i32 block count, i32 value
  /// count, then per block its name hash, u16 value count and per value its
  /// name hash, u8 type, u8 array flag and data (arrays: u16 element count,
  /// then the elements). Strings are written with their u32 length,
  /// hexadecimal texts as u16 byte count and bytes. The total is written
  /// provisionally and then over-written through `Seek`; the stream ends up
  /// behind the form. Returns the result of the last `Seek`.
  ///
  /// Fatal assertions: a block of more than 65,535 values, an array of more
  /// than 65,535 elements, a hexadecimal text of more than 2,046 bytes, a
  /// write that does not take its full width.
  virtual std::int32_t BinaryWrite(XQSeekableStream& stream);

  virtual std::uint32_t GetNumValues() const { return m_numValuesInStore; }
  virtual std::uint32_t GetNumBlocks() const { return m_numBlocksInStore; }

  /// The index of the block, or -1; names compared without regard to case.
  virtual std::int32_t GetBlockIndexByName(const char* blockName) const;
  /// The block's name, or null when the index is out of range.
  virtual const char* GetBlockName(std::int32_t index) const;

  /// Makes the block current for `GetNextVar` and returns its number of values;
  /// -1 and no current block when there is no such block.
  virtual std::int32_t BeginBlock(const char* blockName);
  /// The next value of the current block; null without a current block. Reading
  /// past its end reports "Attempt to get too many variables from block ...".
  virtual XQNamedDataValue* GetNextVar();

  /// The value's index, or -1. Type 0 accepts any type; another type that
  /// differs reports "Type mismatch on variable ..." (the index is still
  /// returned). Asserts "varName" and "strlen( varName ) > 0".
  virtual std::int32_t GetVarIndexByName(const char* blockName, const char* varName, std::int32_t type);
  /// The value at the index and the name of the block that holds it.
  virtual XQNamedDataValue* GetVarByIndex(std::uint32_t index, const char*& blockName);
  /// The value at the index. An index beyond the last reports
  /// "Index %d out of range 0-%d in XQNamedDataStore::GetVarByIndex()".
  virtual XQNamedDataValue* GetVarByIndex(std::uint32_t index);
  /// The value, or null.
  virtual XQNamedDataValue* GetVar(const char* blockName, const char* varName, std::int32_t type);

  /// Adds a single value to the block (a new last block, or the last one).
  /// `dataBytes`: a 32-bit integer, float or boolean; a text for strings, mutable
  /// strings and hexadecimal texts; 3 floats for a vector.
  virtual void NewSingleValue(const char* blockName, const char* identifier, std::int32_t type,
                              const void* dataBytes);
  /// Adds a whole array from packed data: 4 bytes per integer, float or
  /// boolean, 12 per vector; texts back to back, each with its terminator,
  /// padded to a multiple of 4 (or `stride` bytes apart for strings when it is
  /// not 0).
  virtual void NewArrayWithValues(const char* blockName, const char* identifier, std::int32_t type,
                                  std::uint32_t numElements, const void* data, std::uint32_t stride);
  /// Starts an array of types 1 to 6 with zeroed elements; it counts once
  /// `EndArrayValue` is called.
  virtual void NewArrayValue(const char* blockName, const char* identifier, std::int32_t type,
                             std::uint32_t numElements);
  /// Finishes the array being filled.
  virtual void EndArrayValue();
  /// Fills one element of the array being built (data as for `NewSingleValue`).
  virtual void NewArrayElement(std::int32_t type, std::uint32_t index, const void* data);

  /// Reports the message through `XQFatalError`.
  virtual void Error(const char* message);

  /// How many blocks `TextRead` reads; 0 means all.
  void SetBlockLimit(std::uint32_t limit) { m_blockLimit = limit; }
  std::uint32_t GetBlockLimit() const { return m_blockLimit; }

  /// Pool figures, for tests and measurements.
  std::uint32_t GetPoolCapacity() const { return m_poolCapacity; }
  std::uint32_t GetPoolUsed() const { return m_poolUsed; }

 private:
  class TextReader;
  friend class TextReader;

  // Indices by the case-folded hash of their names (open addressing).
  class NameIndex {
   public:
    NameIndex() { Clear(); }
    void Clear();
    void Insert(std::uint32_t hash, std::uint32_t index);
    // The first stored index with this hash for which `matches` holds, or -1.
    template <class Matches>
    std::int32_t Find(std::uint32_t hash, Matches matches) const;

   private:
    // (hash << 32) | (index + 1); 0 marks an empty slot.
    std::vector<std::uint64_t> m_slots;
    std::uint32_t m_count = 0;
  };

  // Formats into a 1,024-byte buffer (cut at 1,023 characters) and calls
  // `Error`; during a checked read it keeps the message instead.
  void ReportError(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // "Assert failure: (condition)" through `XQFatalError`; during a checked
  // read it counts as an error and keeps the message instead.
  void AssertFailed(const char* file, int line, const char* condition);
  void KeepCheckedError(const char* message);

  char* AllocData(const void* data, std::uint32_t size, std::uint32_t alignment = 4);
  char* CopyText(const char* text);
  void GrowValues();
  // Moves the pool into a block of `capacity` bytes, pointers following.
  void GrowPool(std::uint64_t capacity);
  // Makes room for what a text of `bytes` bytes can hold at most, so that
  // reading it copies nothing while the tables grow: pool bytes as many as
  // the text's (capped at the largest pool), values one per 24 bytes.
  void ReserveForText(std::uint32_t bytes);
  bool CheckNames(const char* blockName, const char* identifier);
  // Finds or starts the block for a new value; false when the value must not be added.
  bool AddOrContinueBlock(const char* blockName, const char* identifier, const char* operation);
  // Counts the value being built.
  void FinishValue();
  // The folded hash of the name of the value being added (set by
  // `AddOrContinueBlock`, used by `FinishValue`).
  std::uint32_t m_pendingNameHash = 0;
  std::uint32_t BlockEnd(std::uint32_t block) const;
  std::int32_t FindBlock(const char* blockName) const;
  // Writes one value's data; adds its size to `bytes` and its share of the
  // total storage to `storage`.
  void BinaryWriteData(XQStream& stream, const XQNamedDataValue& value, std::uint32_t& bytes,
                       std::uint32_t& storage);
  bool WriteLine(XQStream& stream, const std::string& line, bool section);
  bool AppendValueText(const XQNamedDataValue& value, std::int32_t index, const char* blockName,
                       std::string& line);

  std::uint32_t m_maxBlocks = 0;
  std::uint32_t m_maxValues = 0;
  std::uint32_t m_poolCapacity = 0;
  std::uint32_t m_poolUsed = 0;
  std::uint32_t m_numBlocksInStore = 0;
  std::uint32_t m_numValuesInStore = 0;
  std::int32_t m_lastArrayIndex = XQNDS_NOT_AN_ARRAY;
  // 0 none, 1 a single value is being added, 2 an array is being filled.
  std::uint32_t m_valueState = 0;
  std::uint32_t m_blockLimit = 0;
  // Errors reported so far; the reader stops at the first.
  std::uint32_t m_errorCount = 0;
  // Where the errors go during a checked read; null otherwise.
  ReadError* m_checkedError = nullptr;

  std::uint32_t m_iterValuesInBlock = 0;
  std::uint32_t m_iterIndexInBlock = 0;
  std::uint32_t m_iterNextValue = 0;
  const char* m_currentBlockName = nullptr;

  std::unique_ptr<const char*[]> m_blockNames;
  std::unique_ptr<std::uint32_t[]> m_blockStarts;
  // Room for m_maxValues; the value being built sits at m_numValuesInStore.
  std::vector<XQNamedDataValue> m_dataValues;
  std::unique_ptr<char[]> m_pool;

  // Case-folded name hashes: of every block name, and of the value names of the
  // last block (the only one that takes new values), to index.
  NameIndex m_blockIndex;
  NameIndex m_lastBlockValueIndex;
};
