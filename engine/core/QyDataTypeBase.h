#pragma once
// The interface of an attribute value type: writing a value as text, reading
// it from text and comparing two values.

#include <cstdint>

class QyAttribute;
class QyFile;

/// An attribute data type. One object of each type lives in the
/// `QyDataTypeTable`, found by the low byte of an attribute's type word.
///
/// The base class itself is the raw-byte type: each element is one byte,
/// written as "%02x "; it is not read from text (the field keeps its value)
/// and never compares equal.
///
/// Text forms are read the way the standard formatted scan reads the type's
/// format: numbers skip leading white space, "%08x" reads at most eight
/// characters (an optional sign and "0x" prefix included), "%f" any float
/// syntax; a field whose text does not scan keeps its value. Main thread only.
class QyDataTypeBase {
 public:
  virtual ~QyDataTypeBase();

  /// Writes the value the entry points at (its value address, its element
  /// count) into the file with the file's formatted write.
  virtual void ToText(QyFile& file, const QyAttribute& entry) const;
  /// Reads the entry's text (empty when it has none) into the value at
  /// `destination`, for each of the attribute's elements.
  virtual void FromText(const QyAttribute& attribute, const QyAttribute& entry, void* destination) const;
  /// 1 when the attribute's value and the entry's value are equal, else 0.
  virtual int Compare(const QyAttribute& attribute, const QyAttribute& entry) const;

 protected:
  /// Scans "%08x" at `text`: white space, an optional sign, an optional "0x"
  /// prefix followed by a digit, then hexadecimal digits, at most eight
  /// characters after the white space. Advances `text` past what it read;
  /// false, with `value` and `text` unchanged, when no digit is found.
  static bool ScanHex32(const char*& text, std::uint32_t& value);
  /// Scans "%f" at `text`: white space, then any float syntax. Advances
  /// `text`; false, with `value` and `text` unchanged, when nothing scans.
  static bool ScanFloat(const char*& text, float& value);
  /// Scans up to `count` floats one after another (as "%f %f ..."), stopping
  /// at the first that does not scan; the floats it did not reach keep their
  /// values.
  static void ScanFloats(const char* text, float* values, int count);
  /// Writes `count` floats as "%f" separated by single blanks, no trailing blank.
  static void PrintFloats(QyFile& file, const float* values, int count);
  /// The element count to use: `count`, or 0 when it is negative.
  static std::uint32_t Elements(std::int32_t count) {
    return count > 0 ? static_cast<std::uint32_t>(count) : 0u;
  }
};
