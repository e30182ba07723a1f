#pragma once
// One typed, named value of a named-data store.

#include <cstdint>

/// Value types. The text form writes them as the characters I, F, S, B, V, H and M.
enum XQNamedDataType : std::int32_t {
  XQ_NDT_NO_TYPE_SET = 0,
  XQ_NDT_INTEGER = 1,
  XQ_NDT_FLOAT = 2,
  XQ_NDT_STRING = 3,
  XQ_NDT_BOOLEAN = 4,
  XQ_NDT_VECTOR3 = 5,
  XQ_NDT_HEX_BYTES = 6,
  XQ_NDT_MUTABLE_STRING = 7,
  XQ_NDT_END = 8,
  XQ_NDT_BEGIN = XQ_NDT_NO_TYPE_SET,
};

/// The element index of a single value, and the element count that marks one.
inline constexpr std::int32_t XQNDS_NOT_AN_ARRAY = -1;

/// A single value or an array of values of one type, with a name. The store
/// (`XQNamedDataStore`) creates and lays out values: names, strings, vectors,
/// hexadecimal texts and element arrays live in the store's pool; single
/// integers, floats and booleans in the value itself. Only mutable strings
/// (type 7) own their texts, on the heap; they are the only texts that can be
/// changed through the value.
///
/// Every accessor takes an element index, `XQNDS_NOT_AN_ARRAY` for a single
/// value. A wrong type or index fails an assertion through `XQFatalError`
/// ("m_type == XQ_NDT_INTEGER", "index == XQNDS_NOT_AN_ARRAY",
/// "index != XQNDS_NOT_AN_ARRAY", "index < m_numElements"); should the
/// reporter return, a getter gives 0 or null and a setter changes nothing.
class XQNamedDataValue {
 public:
  /// A fresh value: no type, no name, not an array, no data.
  XQNamedDataValue() = default;
  /// Frees the mutable texts the value owns.
  ~XQNamedDataValue();
  XQNamedDataValue(XQNamedDataValue&& other) noexcept;
  XQNamedDataValue& operator=(XQNamedDataValue&& other) noexcept;
  XQNamedDataValue(const XQNamedDataValue&) = delete;
  XQNamedDataValue& operator=(const XQNamedDataValue&) = delete;

  /// The printed name of a type ("XQ_NDT_NO_TYPE_SET" .. "XQ_NDT_MUTABLE_STRING"); "?" outside 0..7.
  static const char* GetTypeName(std::int32_t type);

  std::int32_t GetType() const { return m_type; }
  /// The name; null for a fresh value.
  const char* GetName() const { return m_name; }
  /// `XQNDS_NOT_AN_ARRAY` for a single value, else the element count.
  std::int32_t GetNumElements() const { return m_numElements; }

  // The single integers, floats and booleans the scripts read and write all
  // the time are accessed inline; arrays and wrong accesses go the checked way.
  std::int32_t GetInteger(std::int32_t index = XQNDS_NOT_AN_ARRAY) const {
    return IsSingle(XQ_NDT_INTEGER, index) ? m_data.valInt : GetIntegerChecked(index);
  }
  float GetFloat(std::int32_t index = XQNDS_NOT_AN_ARRAY) const {
    return IsSingle(XQ_NDT_FLOAT, index) ? m_data.valFloat : GetFloatChecked(index);
  }
  /// The stored 32-bit value (0 or 1 when read from text). A value of another
  /// type reports "%s: type of \"%s\" is %s, not boolean".
  std::int32_t GetBoolean(std::int32_t index = XQNDS_NOT_AN_ARRAY) const {
    return IsSingle(XQ_NDT_BOOLEAN, index) ? m_data.valBool : GetBooleanChecked(index);
  }
  /// The element's x, y and z.
  const float* GetVector3(std::int32_t index = XQNDS_NOT_AN_ARRAY) const;
  /// The text of a string or a mutable string.
  const char* GetString(std::int32_t index = XQNDS_NOT_AN_ARRAY) const;
  /// The hexadecimal text.
  const char* GetHexBytes(std::int32_t index = XQNDS_NOT_AN_ARRAY) const;

  void SetInteger(std::int32_t value, std::int32_t index = XQNDS_NOT_AN_ARRAY) {
    if (IsSingle(XQ_NDT_INTEGER, index)) {
      m_data.valInt = value;
    } else {
      SetIntegerChecked(value, index);
    }
  }
  void SetFloat(float value, std::int32_t index = XQNDS_NOT_AN_ARRAY) {
    if (IsSingle(XQ_NDT_FLOAT, index)) {
      m_data.valFloat = value;
    } else {
      SetFloatChecked(value, index);
    }
  }
  /// Stores the 32-bit value unchanged.
  void SetBoolean(std::int32_t value, std::int32_t index = XQNDS_NOT_AN_ARRAY) {
    if (IsSingle(XQ_NDT_BOOLEAN, index)) {
      m_data.valBool = value;
    } else {
      SetBooleanChecked(value, index);
    }
  }
  /// Copies x, y and z into the element.
  void SetVector3(const float* xyz, std::int32_t index = XQNDS_NOT_AN_ARRAY);
  /// Frees the element's old text and keeps a heap copy of `text` (null keeps none).
  void SetMutableString(const char* text, std::int32_t index = XQNDS_NOT_AN_ARRAY);

  /// Where a single integer, float or boolean keeps its 32 bits (read and
  /// written with memcpy); null for any other value. Stays valid as long as
  /// the value.
  void* GetSingleNumberBits() {
    const bool number = m_type == XQ_NDT_INTEGER || m_type == XQ_NDT_FLOAT || m_type == XQ_NDT_BOOLEAN;
    return number && m_numElements == XQNDS_NOT_AN_ARRAY ? static_cast<void*>(&m_data) : nullptr;
  }

  /// The element array of an integer array (null when it has no elements).
  std::int32_t* GetIntegerArray() const;
  /// The element array of a float array (null when it has no elements).
  float* GetFloatArray() const;

  /// Moves every pointer of this value that lies in the `oldSize` bytes at
  /// `oldBase` by the same distance to `newBase` (the store's pool has moved):
  /// the name and a single value's text or vector, and, with `arraysToo`, the
  /// element array and the texts it points to. Mutable texts are not touched.
  void Relocate(std::uintptr_t oldBase, std::uint32_t oldSize, char* newBase, bool arraysToo);

 private:
  friend class XQNamedDataStore;

  /// 8 bytes: a single value's number, or a pointer.
  union Data {
    std::int32_t valInt;
    float valFloat;
    std::int32_t valBool;
    char* text;
    float* vector;
    std::int32_t* intArray;
    float* floatArray;
    char** textArray;
  };
  static_assert(sizeof(Data) == 8);

  bool IsSingle(std::int32_t type, std::int32_t index) const {
    return m_type == type && index == XQNDS_NOT_AN_ARRAY && m_numElements == XQNDS_NOT_AN_ARRAY;
  }
  std::int32_t GetIntegerChecked(std::int32_t index) const;
  float GetFloatChecked(std::int32_t index) const;
  std::int32_t GetBooleanChecked(std::int32_t index) const;
  void SetIntegerChecked(std::int32_t value, std::int32_t index);
  void SetFloatChecked(float value, std::int32_t index);
  void SetBooleanChecked(std::int32_t value, std::int32_t index);
  // Asserts the type and the index; false when the access must not happen.
  bool CheckAccess(bool typeMatches, const char* typeAssertion, std::int32_t index) const;
  void FreeMutableTexts();
  void Clear();

  std::int32_t m_type = XQ_NDT_NO_TYPE_SET;
  const char* m_name = nullptr;
  std::int32_t m_numElements = XQNDS_NOT_AN_ARRAY;
  Data m_data{};
};
