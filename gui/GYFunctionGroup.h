#pragma once
// A named table of GUI script functions ("Control", "Layer", "Event").

#include <cstdint>
#include <cstring>

#include "gui/GString.h"
#include "gui/GYFuncWrapper.h"

namespace Gui {

/// A group name and a table of functions (not owned; the tables are
/// static). Names are found by hash, then text, the first of a name.
class GYFunctionGroup {
 public:
  GYFunctionGroup(const GYFunction* table, std::uint32_t count, const char* name)
      : m_name(name), m_count(count), m_pTable(table) {}

  const GString<char>& GetName() const { return m_name; }
  /// The function of that name (`count` characters of `name`), or null.
  const GYFunction* Find(const char* name, std::uint32_t count) const {
    const std::uint32_t hash = GString<char>::ComputeHash(name, count);
    for (std::uint32_t i = 0; i < m_count; ++i) {
      const char* candidate = m_pTable[i].name;
      const std::uint32_t length = GString<char>::Measure(candidate);
      if (length == count && GString<char>::ComputeHash(candidate, length) == hash &&
          std::memcmp(candidate, name, count) == 0)
        return &m_pTable[i];
    }
    return nullptr;
  }

 private:
  GString<char> m_name;
  std::uint32_t m_count;
  const GYFunction* m_pTable;
};

}  // namespace Gui
