#pragma once
// The table of a class's saved fields: the base of every table.

#include <cstdint>
#include <optional>

#include "xq/util/XQSaveItemsReadContext.h"
#include "xq/util/XQSaveItemsWriteContext.h"

class XQStreamGrowableMemory;

/// The saved fields of one class, after those of its parent class's table.
/// A record is the parent's fields first, then the class's own, in the order
/// they were declared, each as little-endian units; never a copy of memory.
/// Tables are made by `XQSaveItemsT`; see there for declaring one.
///
/// `object` is the address of the object whose class the table belongs to.
/// Saved classes derive from the class of their parent table as their first
/// base, so that the parent reads and writes the same address.
class XQSaveItems {
 public:
  /// Results of `ReadFromChunk`.
  static constexpr int kLoadOk = 0;
  static constexpr int kLoadFailed = 2;
  static constexpr int kLoadNoChunk = 6;
  static constexpr int kLoadSizeMismatch = 7;

  explicit XQSaveItems(XQSaveItems* parent) : m_parent(parent) {}
  virtual ~XQSaveItems() = default;
  XQSaveItems(const XQSaveItems&) = delete;
  XQSaveItems& operator=(const XQSaveItems&) = delete;

  /// True when the table has items of its own.
  virtual bool HasItems() const = 0;

  /// Bytes of a record: the parent's total plus those of the table's items.
  virtual std::uint32_t TotalBytes() const = 0;

  /// Reads the object from the context's chunk: 6 without a chunk, 7 when the
  /// chunk's data size differs from `TotalBytes`, 2 when an item fails, else 0.
  /// A failed read leaves the object partly loaded (the items before the
  /// failure are applied); its owner discards it.
  virtual int ReadFromChunk(void* object, const XQSaveItemsReadContext& context);

  /// Writes the object's record as the data of the context's chunk writer.
  virtual void WriteToChunk(void* object, const XQSaveItemsWriteContext& context);

  /// Appends the record to the stream. Asserts
  /// "numWritten-initialBytesWritten==totalBytes".
  virtual void WriteItems(void* object, const XQSaveItemsWriteContext& context,
                          XQStreamGrowableMemory& stream) = 0;

  /// Reads the record from the context chunk's data at `position`; returns the
  /// position behind it, or nothing when an item fails or the data end first.
  virtual std::optional<std::uint32_t> ReadItems(void* object, const XQSaveItemsReadContext& context,
                                                 std::uint32_t position) = 0;

  /// Called on every failure of a read; does nothing (a place to break).
  void OnLoadError() {}

  XQSaveItems* GetParent() const { return m_parent; }

  /// Value types of saved fields (defined in XQSaveItemsT.h), each with its
  /// stored size and form.
  template <class V>
  struct TypeT;
  template <class E>
  struct TypeEnum;
  struct TypeBool;
  template <class U>
  struct TypeObj;
  template <class P>
  struct TypeLobPtr;
  template <class P>
  struct TypeGraphicsObjPtr;
  struct TypeAbsTime32;
  struct TypeHeapStrPtr;
  template <class P>
  struct TypeAnimPtr;

  /// The 4-byte and 1-byte units of the stored forms.
  static void WriteU32(XQStreamGrowableMemory& stream, std::uint32_t value);
  static void WriteU8(XQStreamGrowableMemory& stream, std::uint8_t value);
  /// Reads from the context chunk's data; nothing beyond its end or without a chunk.
  static std::optional<std::uint32_t> ReadU32(const XQSaveItemsReadContext& context, std::uint32_t position);
  static std::optional<std::uint8_t> ReadU8(const XQSaveItemsReadContext& context, std::uint32_t position);

 protected:
  XQSaveItems* m_parent;
};
