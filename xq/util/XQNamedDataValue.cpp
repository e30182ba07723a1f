/*
 * Reads and writes the one union slot of a value, which holds either a number or a pointer. The
 * accessors first pass CheckAccess, or in the array getters their own tests, and only then pick a
 * union member, so a failed test never reaches the data even if the fatal reporter returns. The
 * type tag and element count decide how the slot is read everywhere, including in the destructor
 * and the moves, which free or hand over mutable texts. When the pool moves, Relocate shifts the
 * pointers that led into it.
 */
#include "xq/util/XQNamedDataValue.h"

#include <cstring>
#include <utility>

#include "xq/util/XQFatalError.h"
#include "xq/util/XQStringFunctions.h"

namespace {

// Indexed directly by the type value, so the order must follow the enum: type 6 gives
// "XQ_NDT_HEX_BYTES". A new type needs its name here, or its entry would be null.
constexpr const char* kTypeNames[XQ_NDT_END] = {
    "XQ_NDT_NO_TYPE_SET", "XQ_NDT_INTEGER", "XQ_NDT_FLOAT",     "XQ_NDT_STRING",
    "XQ_NDT_BOOLEAN",     "XQ_NDT_VECTOR3", "XQ_NDT_HEX_BYTES", "XQ_NDT_MUTABLE_STRING",
};

void AssertFailed(const char* file, int line, const char* condition) {
  XQFatalError(file, line, "Assert failure: (%s)", condition);
}

// Keeps the pointer's distance from the base: with oldBase 0x1000 and oldSize 0x100, 0x1010
// becomes newBase + 0x10, while 0x1100 is already outside and stays. Testing for a lower address
// first keeps the unsigned subtraction from wrapping.
template <class P>
void MoveIntoNewPool(P*& pointer, std::uintptr_t oldBase, std::uint32_t oldSize, char* newBase) {
  const auto address = reinterpret_cast<std::uintptr_t>(pointer);
  if (!pointer || address < oldBase || address - oldBase >= oldSize) return;
  pointer = reinterpret_cast<P*>(newBase + (address - oldBase));
}

}  // namespace

XQNamedDataValue::~XQNamedDataValue() {
  FreeMutableTexts();
}

XQNamedDataValue::XQNamedDataValue(XQNamedDataValue&& other) noexcept
    : m_type(other.m_type), m_name(other.m_name), m_numElements(other.m_numElements), m_data(other.m_data) {
  // The source loses its type as well as its pointers, so its destructor finds no mutable texts
  // and the new value is their only owner.
  other.Clear();
}

XQNamedDataValue& XQNamedDataValue::operator=(XQNamedDataValue&& other) noexcept {
  if (this != &other) {
    // Must run before the fields are overwritten, because it reads the old type, count and data to
    // find what to free.
    FreeMutableTexts();
    m_type = other.m_type;
    m_name = other.m_name;
    m_numElements = other.m_numElements;
    m_data = other.m_data;
    other.Clear();
  }
  return *this;
}

// Frees nothing: the texts must already have been freed or handed to another value.
void XQNamedDataValue::Clear() {
  m_type = XQ_NDT_NO_TYPE_SET;
  m_name = nullptr;
  m_numElements = XQNDS_NOT_AN_ARRAY;
  m_data = Data{};
}

void XQNamedDataValue::FreeMutableTexts() {
  if (m_type != XQ_NDT_MUTABLE_STRING) return;
  if (m_numElements == XQNDS_NOT_AN_ARRAY) {
    XQFreeString(m_data.text);
  } else if (m_data.textArray) {
    // The element array belongs to the pool; only the texts are the value's.
    for (std::int32_t i = 0; i < m_numElements; ++i) XQFreeString(m_data.textArray[i]);
  }
}

const char* XQNamedDataValue::GetTypeName(std::int32_t type) {
  return type >= XQ_NDT_BEGIN && type < XQ_NDT_END ? kTypeNames[type] : "?";
}

// Tests the type, then single against array, then the range. After a true result, index is
// XQNDS_NOT_AN_ARRAY exactly when the value is single, so callers choose the union member by the
// index alone.
bool XQNamedDataValue::CheckAccess(bool typeMatches, const char* typeAssertion, std::int32_t index) const {
  if (!typeMatches) {
    AssertFailed(__FILE__, __LINE__, typeAssertion);
    return false;
  }
  if (m_numElements == XQNDS_NOT_AN_ARRAY) {
    if (index != XQNDS_NOT_AN_ARRAY) {
      AssertFailed(__FILE__, __LINE__, "index == XQNDS_NOT_AN_ARRAY");
      return false;
    }
    return true;
  }
  if (index == XQNDS_NOT_AN_ARRAY) {
    AssertFailed(__FILE__, __LINE__, "index != XQNDS_NOT_AN_ARRAY");
    return false;
  }
  // The unsigned comparison also catches negative indexes: with 3 elements, -2 becomes 4294967294
  // and fails just as 3 does.
  if (static_cast<std::uint32_t>(index) >= static_cast<std::uint32_t>(m_numElements)) {
    AssertFailed(__FILE__, __LINE__, "index < m_numElements");
    return false;
  }
  return true;
}

// GetInteger serves matching single values inline, so what arrives here from it is an array
// element or a wrong access.
std::int32_t XQNamedDataValue::GetIntegerChecked(std::int32_t index) const {
  if (!CheckAccess(m_type == XQ_NDT_INTEGER, "m_type == XQ_NDT_INTEGER", index)) return 0;
  return index == XQNDS_NOT_AN_ARRAY ? m_data.valInt : m_data.intArray[index];
}

float XQNamedDataValue::GetFloatChecked(std::int32_t index) const {
  if (!CheckAccess(m_type == XQ_NDT_FLOAT, "m_type == XQ_NDT_FLOAT", index)) return 0.0f;
  return index == XQNDS_NOT_AN_ARRAY ? m_data.valFloat : m_data.floatArray[index];
}

std::int32_t XQNamedDataValue::GetBooleanChecked(std::int32_t index) const {
  if (m_type != XQ_NDT_BOOLEAN) {
    XQFatalError(__FILE__, __LINE__, "%s: type of \"%s\" is %s, not boolean", "XQNamedDataValue::GetBoolean",
                 m_name ? m_name : "", GetTypeName(m_type));
    return 0;
  }
  // The type was tested above, with a message that names the value, so only the index is left to
  // check.
  if (!CheckAccess(true, "", index)) return 0;
  // Boolean arrays hold 32-bit elements and share the integer array pointer.
  return index == XQNDS_NOT_AN_ARRAY ? m_data.valBool : m_data.intArray[index];
}

const float* XQNamedDataValue::GetVector3(std::int32_t index) const {
  if (!CheckAccess(m_type == XQ_NDT_VECTOR3, "m_type == XQ_NDT_VECTOR3", index)) return nullptr;
  // Vectors lie end to end, three floats each, so element 2 starts at float 6. Widening the index
  // first keeps the product from overflowing 32 bits.
  return index == XQNDS_NOT_AN_ARRAY ? m_data.vector
                                     : m_data.floatArray + 3 * static_cast<std::size_t>(index);
}

// Both string types keep their text in the same union members. The pointer for a mutable string
// lasts only until that element is set again.
const char* XQNamedDataValue::GetString(std::int32_t index) const {
  if (!CheckAccess(m_type == XQ_NDT_STRING || m_type == XQ_NDT_MUTABLE_STRING,
                   "m_type == XQ_NDT_STRING || m_type == XQ_NDT_MUTABLE_STRING", index)) {
    return nullptr;
  }
  return index == XQNDS_NOT_AN_ARRAY ? m_data.text : m_data.textArray[index];
}

const char* XQNamedDataValue::GetHexBytes(std::int32_t index) const {
  if (!CheckAccess(m_type == XQ_NDT_HEX_BYTES, "m_type == XQ_NDT_HEX_BYTES", index)) return nullptr;
  return index == XQNDS_NOT_AN_ARRAY ? m_data.text : m_data.textArray[index];
}

void XQNamedDataValue::SetIntegerChecked(std::int32_t value, std::int32_t index) {
  if (!CheckAccess(m_type == XQ_NDT_INTEGER, "m_type == XQ_NDT_INTEGER", index)) return;
  (index == XQNDS_NOT_AN_ARRAY ? m_data.valInt : m_data.intArray[index]) = value;
}

void XQNamedDataValue::SetFloatChecked(float value, std::int32_t index) {
  if (!CheckAccess(m_type == XQ_NDT_FLOAT, "m_type == XQ_NDT_FLOAT", index)) return;
  (index == XQNDS_NOT_AN_ARRAY ? m_data.valFloat : m_data.floatArray[index]) = value;
}

void XQNamedDataValue::SetBooleanChecked(std::int32_t value, std::int32_t index) {
  if (!CheckAccess(m_type == XQ_NDT_BOOLEAN, "m_type == XQ_NDT_BOOLEAN", index)) return;
  (index == XQNDS_NOT_AN_ARRAY ? m_data.valBool : m_data.intArray[index]) = value;
}

// xyz must point to three readable floats, as all three are copied without a test.
void XQNamedDataValue::SetVector3(const float* xyz, std::int32_t index) {
  if (!CheckAccess(m_type == XQ_NDT_VECTOR3, "m_type == XQ_NDT_VECTOR3", index)) return;
  float* element =
      index == XQNDS_NOT_AN_ARRAY ? m_data.vector : m_data.floatArray + 3 * static_cast<std::size_t>(index);
  std::memcpy(element, xyz, 3 * sizeof(float));
}

void XQNamedDataValue::SetMutableString(const char* text, std::int32_t index) {
  if (!CheckAccess(m_type == XQ_NDT_MUTABLE_STRING, "m_type == XQ_NDT_MUTABLE_STRING", index)) return;
  char*& slot = index == XQNDS_NOT_AN_ARRAY ? m_data.text : m_data.textArray[index];
  // Copied before the old text is freed, so text may point into the very string being replaced.
  char* copy = XQStrDup(text);
  XQFreeString(slot);
  slot = copy;
}

// Hands out the elements for direct reading and writing, with no index checks; the caller keeps
// within GetNumElements and must fetch the pointer again after the pool moves.
std::int32_t* XQNamedDataValue::GetIntegerArray() const {
  if (m_type != XQ_NDT_INTEGER) {
    AssertFailed(__FILE__, __LINE__, "m_type == XQ_NDT_INTEGER");
    return nullptr;
  }
  if (m_numElements == XQNDS_NOT_AN_ARRAY) {
    AssertFailed(__FILE__, __LINE__, "m_numElements != XQNDS_NOT_AN_ARRAY");
    return nullptr;
  }
  return m_data.intArray;
}

float* XQNamedDataValue::GetFloatArray() const {
  if (m_type != XQ_NDT_FLOAT) {
    AssertFailed(__FILE__, __LINE__, "m_type == XQ_NDT_FLOAT");
    return nullptr;
  }
  if (m_numElements == XQNDS_NOT_AN_ARRAY) {
    AssertFailed(__FILE__, __LINE__, "m_numElements != XQNDS_NOT_AN_ARRAY");
    return nullptr;
  }
  return m_data.floatArray;
}

void XQNamedDataValue::Relocate(std::uintptr_t oldBase, std::uint32_t oldSize, char* newBase,
                                bool arraysToo) {
  MoveIntoNewPool(m_name, oldBase, oldSize, newBase);
  if (m_numElements == XQNDS_NOT_AN_ARRAY) {
    // Single mutable strings are left out because their texts are on the heap, and single numbers
    // because their slot holds no pointer.
    if (m_type == XQ_NDT_STRING || m_type == XQ_NDT_HEX_BYTES)
      MoveIntoNewPool(m_data.text, oldBase, oldSize, newBase);
    if (m_type == XQ_NDT_VECTOR3) MoveIntoNewPool(m_data.vector, oldBase, oldSize, newBase);
    return;
  }
  if (!arraysToo || m_type == XQ_NDT_NO_TYPE_SET) return;
  // The pointers of the union share the same bytes, so moving textArray moves the array of
  // whatever element type.
  MoveIntoNewPool(m_data.textArray, oldBase, oldSize, newBase);
  // The elements are read through the pointer just moved, so the pool's bytes must already be at
  // newBase. Arrays of mutable strings stop here: their array has moved, but their texts have not.
  if ((m_type == XQ_NDT_STRING || m_type == XQ_NDT_HEX_BYTES) && m_data.textArray) {
    for (std::int32_t i = 0; i < m_numElements; ++i)
      MoveIntoNewPool(m_data.textArray[i], oldBase, oldSize, newBase);
  }
}
