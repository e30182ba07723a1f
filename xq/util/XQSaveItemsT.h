#pragma once
// Saved-field tables of classes, and the value types and item kinds they hold.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "xq/maths/XQMatrix4.h"
#include "xq/storage/XQStreamGrowableMemory.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveAnimationLinks.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkId.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"
#include "xq/util/XQSaveLogicLinks.h"
#include "xq/util/XQSavePointer.h"

class XQAnimation;
class XQLogicObject;
class XQObject;

// ---------------------------------------------------------------------------
// Value types. Each gives the field's C++ type (`Value`), its stored size, and
// how it is written and read; a read returns the position behind the value or
// nothing when the value is refused.

/// A plain value: int, unsigned int or float (4 bytes), char or unsigned char
/// (1 byte), or an `XQMatrix4` (its 16 floats in member order, 64 bytes).
template <class V>
struct XQSaveItems::TypeT {
  static_assert(std::is_same_v<V, int> || std::is_same_v<V, unsigned int> || std::is_same_v<V, float> ||
                    std::is_same_v<V, char> || std::is_same_v<V, unsigned char> ||
                    std::is_same_v<V, XQMatrix4>,
                "a saved value is int, unsigned int, float, char, unsigned char or XQMatrix4");
  using Value = V;

  static std::uint32_t Size() { return std::is_same_v<V, XQMatrix4> ? 64 : sizeof(V); }

  static void Write(Value& value, const XQSaveItemsWriteContext&, XQStreamGrowableMemory& stream) {
    if constexpr (std::is_same_v<V, XQMatrix4>) {
      for (const float f : Floats(value)) WriteU32(stream, std::bit_cast<std::uint32_t>(f));
    } else if constexpr (sizeof(V) == 1) {
      WriteU8(stream, static_cast<std::uint8_t>(value));
    } else {
      WriteU32(stream, std::bit_cast<std::uint32_t>(value));
    }
  }

  static std::optional<std::uint32_t> Read(Value& value, const XQSaveItemsReadContext& context,
                                           std::uint32_t position) {
    if constexpr (std::is_same_v<V, XQMatrix4>) {
      float floats[16];
      for (int i = 0; i < 16; ++i) {
        const std::optional<std::uint32_t> bits = ReadU32(context, position + 4 * i);
        if (!bits) return std::nullopt;
        floats[i] = std::bit_cast<float>(*bits);
      }
      value.right = XQVector3(floats[0], floats[1], floats[2]);
      value.rightw = floats[3];
      value.up = XQVector3(floats[4], floats[5], floats[6]);
      value.upw = floats[7];
      value.at = XQVector3(floats[8], floats[9], floats[10]);
      value.atw = floats[11];
      value.pos = XQVector3(floats[12], floats[13], floats[14]);
      value.posw = floats[15];
      return position + 64;
    } else if constexpr (sizeof(V) == 1) {
      const std::optional<std::uint8_t> byte = ReadU8(context, position);
      if (!byte) return std::nullopt;
      value = static_cast<V>(*byte);
      return position + 1;
    } else {
      const std::optional<std::uint32_t> bits = ReadU32(context, position);
      if (!bits) return std::nullopt;
      value = std::bit_cast<V>(*bits);
      return position + 4;
    }
  }

 private:
  static std::array<float, 16> Floats(const XQMatrix4& m) {
    return {m.right.x, m.right.y, m.right.z, m.rightw, m.up.x,  m.up.y,  m.up.z,  m.upw,
            m.at.x,    m.at.y,    m.at.z,    m.atw,    m.pos.x, m.pos.y, m.pos.z, m.posw};
  }
};

/// An enumeration as its 32-bit value. E must have a fixed 32-bit underlying
/// type (enum E : std::int32_t), so that every stored value is one of E's values.
template <class E>
struct XQSaveItems::TypeEnum {
  static_assert(std::is_enum_v<E> && sizeof(E) == 4,
                "a saved enumeration has a fixed 32-bit underlying type");
  using Value = E;

  static std::uint32_t Size() { return 4; }
  static void Write(Value& value, const XQSaveItemsWriteContext&, XQStreamGrowableMemory& stream) {
    WriteU32(stream, static_cast<std::uint32_t>(value));
  }
  static std::optional<std::uint32_t> Read(Value& value, const XQSaveItemsReadContext& context,
                                           std::uint32_t position) {
    const std::optional<std::uint32_t> stored = ReadU32(context, position);
    if (!stored) return std::nullopt;
    value = static_cast<E>(static_cast<std::underlying_type_t<E>>(*stored));
    return position + 4;
  }
};

/// A boolean as 4 bytes: 1 when true, else 0; read back as "not 0".
struct XQSaveItems::TypeBool {
  using Value = bool;
  static std::uint32_t Size() { return 4; }
  static void Write(Value& value, const XQSaveItemsWriteContext& context, XQStreamGrowableMemory& stream);
  static std::optional<std::uint32_t> Read(Value& value, const XQSaveItemsReadContext& context,
                                           std::uint32_t position);
};

/// An embedded record of class U, inline, through U's own table
/// (`U::GetSaveItems()`, a static function returning `XQSaveItems&`).
template <class U>
struct XQSaveItems::TypeObj {
  using Value = U;
  static std::uint32_t Size() { return U::GetSaveItems().TotalBytes(); }
  static void Write(Value& value, const XQSaveItemsWriteContext& context, XQStreamGrowableMemory& stream) {
    U::GetSaveItems().WriteItems(&value, context, stream);
  }
  static std::optional<std::uint32_t> Read(Value& value, const XQSaveItemsReadContext& context,
                                           std::uint32_t position) {
    return U::GetSaveItems().ReadItems(&value, context, position);
  }
};

/// A logic object (P derives from `XQLogicObject`) as the id of its owner
/// process; -1 for null. On reading, an id that no process has, or whose logic
/// object is not a P, is refused.
template <class P>
struct XQSaveItems::TypeLobPtr {
  using Value = P*;
  static std::uint32_t Size() { return 4; }
  static void Write(Value& value, const XQSaveItemsWriteContext&, XQStreamGrowableMemory& stream) {
    XQLogicObject* object = value;
    WriteU32(stream, object ? XQSaveLogicLinks::Get().GetSavedId(*object) : 0xFFFFFFFFu);
  }
  static std::optional<std::uint32_t> Read(Value& value, const XQSaveItemsReadContext& context,
                                           std::uint32_t position) {
    const std::optional<std::uint32_t> id = ReadU32(context, position);
    if (!id) return std::nullopt;
    if (*id == 0xFFFFFFFFu) {
      value = nullptr;
      return position + 4;
    }
    XQLogicObject* found = nullptr;
    if (!XQSaveLogicLinks::Get().FindSavedLogicObject(*id, found)) return std::nullopt;
    P* object = dynamic_cast<P*>(found);
    if (found && !object) return std::nullopt;
    value = object;
    return position + 4;
  }
};

/// A graphic object (P derives from `XQObject`) as its save code
/// (`XQEncodeSavePointer`). On reading, a code with tag 3, or one whose object
/// is not a P, is refused.
template <class P>
struct XQSaveItems::TypeGraphicsObjPtr {
  using Value = P*;
  static std::uint32_t Size() { return 4; }
  static void Write(Value& value, const XQSaveItemsWriteContext&, XQStreamGrowableMemory& stream) {
    WriteU32(stream, XQEncodeSavePointer(value));
  }
  static std::optional<std::uint32_t> Read(Value& value, const XQSaveItemsReadContext& context,
                                           std::uint32_t position) {
    const std::optional<std::uint32_t> code = ReadU32(context, position);
    if (!code || (*code & 3) == 3) return std::nullopt;
    XQObject* found = XQDecodeSavePointer(*code);
    P* object = dynamic_cast<P*>(found);
    if (found && !object) return std::nullopt;
    value = object;
    return position + 4;
  }
};

/// A moment on the logic clock (float seconds), stored relative to the clock:
/// a time 2.5 s ahead of the clock at saving is 2.5 s ahead of it at loading.
struct XQSaveItems::TypeAbsTime32 {
  using Value = float;
  static std::uint32_t Size() { return 4; }
  static void Write(Value& value, const XQSaveItemsWriteContext& context, XQStreamGrowableMemory& stream);
  static std::optional<std::uint32_t> Read(Value& value, const XQSaveItemsReadContext& context,
                                           std::uint32_t position);
};

/// A heap text that the object owns (made by `XQStrDup`), stored as its offset
/// in the chunk's string table (0xFFFFFFFF for null). Reading frees the old
/// text and keeps a copy of the stored one; an offset outside the table is
/// refused.
struct XQSaveItems::TypeHeapStrPtr {
  using Value = char*;
  static std::uint32_t Size() { return 4; }
  static void Write(Value& value, const XQSaveItemsWriteContext& context, XQStreamGrowableMemory& stream);
  static std::optional<std::uint32_t> Read(Value& value, const XQSaveItemsReadContext& context,
                                           std::uint32_t position);
};

/// An animation (P derives from `XQAnimation`) as its name (the animation
/// manager's name for it: for a tagged animation the file part, '$', the tag),
/// stored as its offset in the chunk's string table; asserts "animFileName" on
/// writing. Reading has the installed animation links load the tagged
/// animations of the file part (the name up to its first '$', or the whole
/// name), then take the animation by the whole name; one that does not
/// resolve is fatal ("pAnim"). An offset outside the string table, or no name,
/// is refused.
template <class P>
struct XQSaveItems::TypeAnimPtr {
  using Value = P*;
  static std::uint32_t Size() { return 4; }
  static void Write(Value& value, const XQSaveItemsWriteContext& context, XQStreamGrowableMemory& stream) {
    const char* animFileName = value ? value->GetName() : nullptr;
    XQ_ASSERT(animFileName);
    WriteU32(stream, context.m_writer->AddString(animFileName));
  }
  static std::optional<std::uint32_t> Read(Value& value, const XQSaveItemsReadContext& context,
                                           std::uint32_t position) {
    const std::optional<std::uint32_t> offset = ReadU32(context, position);
    if (!offset || !context.m_chunk->IsStringIdValid(*offset)) return std::nullopt;
    const char* name = context.m_chunk->GetString(*offset);
    if (!name) return std::nullopt;
    P* pAnim = static_cast<P*>(XQSaveAnimationLinks::Get().LoadSavedAnimation(name));
    XQ_ASSERT(pAnim);
    if (!pAnim) return std::nullopt;
    value = pAnim;
    return position + 4;
  }
};

// ---------------------------------------------------------------------------

/// The saved-field table of class T. A class declares it once, in the
/// function that returns it (as a rule its virtual `GetSaveItems`):
///
///     XQSaveItems& Foo::GetSaveItems() {
///       using Items = XQSaveItemsT<Foo>;
///       static Items items(&Base::GetSaveItems(), "Foo");
///       if (!items.HasItems()) {
///         items.AddSingleItem<Items::TypeT<int>>(&Foo::m_count, "m_count", -1);
///         items.AddSingleItem<Items::TypeObj<XQVector3>>(&Foo::m_position, "m_position", -1);
///         items.AddPtrItem(&Foo::m_router, "m_router", -1);
///       }
///       return items;
///     }
///
/// Item kinds and their stored forms:
/// - single item: one field in its type's form;
/// - array item: the elements of a fixed array field in index order;
/// - virtual item: the value a getter returns; on reading it goes to a setter;
/// - pointer item: the chunk number of the owned object's own chunk (0 for
///   null). The owned object must exist before loading; a stored 0 leaves it
///   as it is;
/// - heap-array item: the number of an "HPA_____" chunk listing the chunk
///   numbers of the elements of a heap array of owned objects;
/// - hack item: the chunk number that a save function returns (0: none); on
///   reading a load function gets that chunk;
/// - load-callback item: nothing stored; a member function runs at its place.
/// Owned objects give their 8-character chunk identifier by `GetSaveId()` and
/// their table by `GetSaveItems()`.
///
/// Names and markers document the declaration; they are not stored. Tables
/// hold no per-object state. One thread at a time.
template <class T>
class XQSaveItemsT : public XQSaveItems {
 public:
  /// One saved field.
  class Item {
   public:
    explicit Item(int marker) : m_marker(marker) {}
    virtual ~Item() = default;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;
    /// Stored bytes.
    virtual std::uint32_t Size() const = 0;
    /// Reads the field at `position`; the position behind it, or nothing.
    virtual std::optional<std::uint32_t> Read(T& object, const XQSaveItemsReadContext& context,
                                              std::uint32_t position) const = 0;
    virtual void Write(T& object, const XQSaveItemsWriteContext& context,
                       XQStreamGrowableMemory& stream) const = 0;
    int GetMarker() const { return m_marker; }

   private:
    int m_marker;
  };

  template <class Type>
  class SingleItem : public Item {
   public:
    SingleItem(typename Type::Value T::*field, int marker) : Item(marker), m_field(field) {}
    std::uint32_t Size() const override { return Type::Size(); }
    std::optional<std::uint32_t> Read(T& object, const XQSaveItemsReadContext& context,
                                      std::uint32_t position) const override {
      return Type::Read(object.*m_field, context, position);
    }
    void Write(T& object, const XQSaveItemsWriteContext& context,
               XQStreamGrowableMemory& stream) const override {
      Type::Write(object.*m_field, context, stream);
    }

   private:
    typename Type::Value T::*m_field;
  };

  template <class Type, class E, std::size_t N>
  class ArrayItem : public Item {
    static_assert(std::is_same_v<E, typename Type::Value>, "the array's elements are of the item's type");

   public:
    ArrayItem(E (T::*field)[N], int marker) : Item(marker), m_field(field) {}
    std::uint32_t Size() const override { return static_cast<std::uint32_t>(N) * Type::Size(); }
    std::optional<std::uint32_t> Read(T& object, const XQSaveItemsReadContext& context,
                                      std::uint32_t position) const override {
      std::optional<std::uint32_t> at = position;
      for (std::size_t i = 0; i < N && at; ++i) at = Type::Read((object.*m_field)[i], context, *at);
      return at;
    }
    void Write(T& object, const XQSaveItemsWriteContext& context,
               XQStreamGrowableMemory& stream) const override {
      for (std::size_t i = 0; i < N; ++i) Type::Write((object.*m_field)[i], context, stream);
    }

   private:
    E (T::*m_field)[N];
  };

  /// `getter` and `setter` are member functions of T or callables taking a T&
  /// (the setter also the value).
  template <class Type, class G, class S>
  class VirtItem : public Item {
   public:
    VirtItem(G getter, S setter, int marker) : Item(marker), m_getter(getter), m_setter(setter) {}
    std::uint32_t Size() const override { return Type::Size(); }
    std::optional<std::uint32_t> Read(T& object, const XQSaveItemsReadContext& context,
                                      std::uint32_t position) const override {
      typename Type::Value value{};
      const std::optional<std::uint32_t> at = Type::Read(value, context, position);
      if (at) std::invoke(m_setter, object, value);
      return at;
    }
    void Write(T& object, const XQSaveItemsWriteContext& context,
               XQStreamGrowableMemory& stream) const override {
      typename Type::Value value = std::invoke(m_getter, object);
      Type::Write(value, context, stream);
    }

   private:
    G m_getter;
    S m_setter;
  };

  template <class Owned>
  class PtrItem : public Item {
   public:
    PtrItem(Owned* T::*field, int marker) : Item(marker), m_field(field) {}
    std::uint32_t Size() const override { return 4; }
    std::optional<std::uint32_t> Read(T& object, const XQSaveItemsReadContext& context,
                                      std::uint32_t position) const override {
      const std::optional<std::uint32_t> number = ReadU32(context, position);
      if (!number) return std::nullopt;
      Owned* child = object.*m_field;
      // The loader does not create owned objects; and a stored 0 (nothing was
      // owned at saving) leaves the owned object as it is.
      if (!child || *number == 0) return position + 4;
      if (!ReadOwned(child, context, *number)) return std::nullopt;
      return position + 4;
    }
    void Write(T& object, const XQSaveItemsWriteContext& context,
               XQStreamGrowableMemory& stream) const override {
      Owned* child = object.*m_field;
      WriteU32(stream, child ? WriteOwned(child, context) : 0);
    }

   private:
    Owned* T::*m_field;
  };

  template <class Owned, class Count>
  class HeapObjPtrArrItem : public Item {
   public:
    HeapObjPtrArrItem(Owned** T::*array, Count T::*count, int marker)
        : Item(marker), m_array(array), m_count(count) {}
    std::uint32_t Size() const override { return 4; }
    std::optional<std::uint32_t> Read(T& object, const XQSaveItemsReadContext& context,
                                      std::uint32_t position) const override {
      const std::optional<std::uint32_t> number = ReadU32(context, position);
      if (!number || *number == 0 || !context.m_image) return std::nullopt;
      const XQSaveGameChunkHeader* list =
          context.m_image->FindChunk(nullptr, XQSaveGameChunkId(kHeapArrayIdent, 0, 0), *number);
      if (!list) return std::nullopt;
      // The array and its elements exist already, with the saved count.
      const std::uint64_t count = static_cast<std::uint64_t>(object.*m_count);
      Owned** elements = object.*m_array;
      if (list->GetDataSize() != 4 * count || (count > 0 && !elements)) return std::nullopt;
      const QyByteReader numbers = list->GetDataReader();
      for (std::uint64_t i = 0; i < count; ++i) {
        const std::optional<std::uint32_t> elementNumber = numbers.ReadU32LE(4 * i);
        if (!elementNumber || *elementNumber == 0 || !elements[i]) return std::nullopt;
        if (!ReadOwned(elements[i], context, *elementNumber)) return std::nullopt;
      }
      return position + 4;
    }
    void Write(T& object, const XQSaveItemsWriteContext& context,
               XQStreamGrowableMemory& stream) const override {
      XQStreamGrowableMemory numbers;
      const std::uint64_t count = static_cast<std::uint64_t>(object.*m_count);
      Owned** elements = object.*m_array;
      for (std::uint64_t i = 0; i < count; ++i) {
        Owned* element = elements[i];
        XQ_ASSERT(element);
        WriteU32(numbers, element ? WriteOwned(element, context) : 0);
      }
      XQSaveGameChunkWriter list(kHeapArrayIdent, 0);
      list.GetDataBuffer().AssignFromStream(numbers);
      WriteU32(stream, context.m_saveGame->AddChunk(list));
    }

   private:
    Owned** T::*m_array;
    Count T::*m_count;
  };

  /// `save` (object, write context) -> chunk number or 0; `load` (object, read
  /// context, chunk header) -> success. Member functions of T or callables.
  template <class Save, class Load>
  class HackItem : public Item {
   public:
    HackItem(Save save, Load load, int marker) : Item(marker), m_save(save), m_load(load) {}
    std::uint32_t Size() const override { return 4; }
    std::optional<std::uint32_t> Read(T& object, const XQSaveItemsReadContext& context,
                                      std::uint32_t position) const override {
      const std::optional<std::uint32_t> number = ReadU32(context, position);
      if (!number) return std::nullopt;
      if (*number == 0) return position + 4;
      const XQSaveGameChunkHeader* chunk =
          context.m_image ? context.m_image->FindChunkByNumber(*number) : nullptr;
      if (!chunk || !std::invoke(m_load, object, context, *chunk)) return std::nullopt;
      return position + 4;
    }
    void Write(T& object, const XQSaveItemsWriteContext& context,
               XQStreamGrowableMemory& stream) const override {
      WriteU32(stream, static_cast<std::uint32_t>(std::invoke(m_save, object, context)));
    }

   private:
    Save m_save;
    Load m_load;
  };

  class LoadCallbackItem : public Item {
   public:
    using Callback = bool (T::*)(const XQSaveItemsReadContext&);
    LoadCallbackItem(Callback callback, int marker) : Item(marker), m_callback(callback) {}
    std::uint32_t Size() const override { return 0; }
    std::optional<std::uint32_t> Read(T& object, const XQSaveItemsReadContext& context,
                                      std::uint32_t position) const override {
      if (!(object.*m_callback)(context)) return std::nullopt;
      return position;
    }
    void Write(T&, const XQSaveItemsWriteContext&, XQStreamGrowableMemory&) const override {}

   private:
    Callback m_callback;
  };

  /// The identifier of the chunk that lists a heap array's elements.
  static constexpr const char* kHeapArrayIdent = "HPA_____";

  /// A table after `parent` (null for a root class), named after its class.
  XQSaveItemsT(XQSaveItems* parent, const char* className) : XQSaveItems(parent), m_className(className) {}

  const char* GetClassName() const { return m_className; }
  std::uint32_t GetNumItems() const { return static_cast<std::uint32_t>(m_items.size()); }

  // Declaring items: one call per field, in stored order. Each returns the new
  // item count. Names document the declaration only.

  template <class Type>
  int AddSingleItem(typename Type::Value T::*field, const char* /*name*/, int marker) {
    return Add(std::make_unique<SingleItem<Type>>(field, marker));
  }
  template <class Type, class E, std::size_t N>
  int AddArrayItem(E (T::*field)[N], const char* /*name*/, int marker) {
    return Add(std::make_unique<ArrayItem<Type, E, N>>(field, marker));
  }
  /// Named after what the accessors stand for, with "(Virt)".
  template <class Type, class G, class S>
  int AddVirtItem(G getter, S setter, const char* /*name*/, int marker) {
    return Add(std::make_unique<VirtItem<Type, G, S>>(getter, setter, marker));
  }
  template <class Owned>
  int AddPtrItem(Owned* T::*field, const char* /*name*/, int marker) {
    return Add(std::make_unique<PtrItem<Owned>>(field, marker));
  }
  /// Named with "(HeapArray)".
  template <class Owned, class Count>
  int AddHeapObjPtrArrItem(Owned** T::*array, Count T::*count, const char* /*name*/, int marker) {
    return Add(std::make_unique<HeapObjPtrArrItem<Owned, Count>>(array, count, marker));
  }
  /// Named with "(Hack)".
  template <class Save, class Load>
  int AddHackItem(Save save, Load load, const char* /*name*/, int marker) {
    return Add(std::make_unique<HackItem<Save, Load>>(save, load, marker));
  }
  /// Named with "(LoadCallback)".
  int AddLoadCallbackItem(typename LoadCallbackItem::Callback callback, const char* /*name*/, int marker) {
    return Add(std::make_unique<LoadCallbackItem>(callback, marker));
  }

  bool HasItems() const override { return !m_items.empty(); }

  std::uint32_t TotalBytes() const override {
    std::uint32_t total = m_parent ? m_parent->TotalBytes() : 0;
    for (const auto& item : m_items) total += item->Size();
    return total;
  }

  void WriteItems(void* object, const XQSaveItemsWriteContext& context,
                  XQStreamGrowableMemory& stream) override {
    const std::uint32_t initialBytesWritten = stream.GetSize();
    if (m_parent) m_parent->WriteItems(object, context, stream);
    T& saved = *static_cast<T*>(object);
    for (const auto& item : m_items) item->Write(saved, context, stream);
    const std::uint32_t numWritten = stream.GetSize();
    const std::uint32_t totalBytes = TotalBytes();
    // clang-format off
    XQ_ASSERT(numWritten-initialBytesWritten==totalBytes);
    // clang-format on
  }

  std::optional<std::uint32_t> ReadItems(void* object, const XQSaveItemsReadContext& context,
                                         std::uint32_t position) override {
    if (!context.m_chunk) return Failed();
    const std::uint32_t end = context.m_chunk->GetDataSize();
    std::optional<std::uint32_t> at = position;
    if (m_parent) {
      at = m_parent->ReadItems(object, context, position);
      if (!at) return Failed();
    }
    T& loaded = *static_cast<T*>(object);
    for (const auto& item : m_items) {
      // Each item is read whole or not at all.
      if (*at > end || item->Size() > end - *at) return Failed();
      at = item->Read(loaded, context, *at);
      if (!at || *at > end) return Failed();
    }
    return at;
  }

 private:
  int Add(std::unique_ptr<Item> item) {
    m_items.push_back(std::move(item));
    return static_cast<int>(m_items.size());
  }

  std::optional<std::uint32_t> Failed() {
    OnLoadError();
    return std::nullopt;
  }

  // Writes an owned object into a chunk of its own; returns the chunk's number.
  template <class Owned>
  static std::uint32_t WriteOwned(Owned* owned, const XQSaveItemsWriteContext& context) {
    XQSaveGameChunkWriter writer(owned->GetSaveId(), 0);
    owned->GetSaveItems().WriteToChunk(owned, XQSaveItemsWriteContext{context.m_saveGame, &writer});
    return context.m_saveGame->AddChunk(writer);
  }

  // Reads an owned object from its chunk, found by its identifier and number.
  template <class Owned>
  static bool ReadOwned(Owned* owned, const XQSaveItemsReadContext& context, std::uint32_t number) {
    if (!context.m_image) return false;
    const XQSaveGameChunkHeader* chunk =
        context.m_image->FindChunk(nullptr, XQSaveGameChunkId(owned->GetSaveId(), 0, 0), number);
    if (!chunk) return false;
    const XQSaveItemsReadContext nested{context.m_image, chunk, context.m_depth + 1};
    return owned->GetSaveItems().ReadFromChunk(owned, nested) == kLoadOk;
  }

  const char* m_className;
  std::vector<std::unique_ptr<Item>> m_items;
};
