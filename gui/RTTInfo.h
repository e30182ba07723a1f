#pragma once
// Run-time type records of the GUI's message classes.

#include <cstdint>

namespace Gui {

/// One message class's type record: an id taken from the library's counter
/// when the record is built, and its parent class's record. The ids follow
/// the order in which the records are built; none is stored in a file.
/// Records are built once at start-up, on the main thread.
class RTTInfo {
 public:
  /// Takes the next id; `parent` is the parent class's record or null.
  explicit RTTInfo(const RTTInfo* parent);
  RTTInfo(const RTTInfo&) = delete;
  RTTInfo& operator=(const RTTInfo&) = delete;

  std::uint32_t GetId() const { return m_uiId; }
  const RTTInfo* GetParent() const { return m_pParent; }
  /// True when this record is `other` or derives from it.
  bool IsKindOf(const RTTInfo& other) const;

  /// The id the next record takes.
  static std::uint32_t PeekNextId() { return ms_uiNextId; }

 private:
  static std::uint32_t ms_uiNextId;
  std::uint32_t m_uiId;
  const RTTInfo* m_pParent;
};

}  // namespace Gui
