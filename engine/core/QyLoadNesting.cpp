/*
 * Keeps one stack of load names for the process: the constructor pushes a name it accepts and the
 * destructor pops it.
 */
#include "engine/core/QyLoadNesting.h"

#include <vector>

#include "engine/common/QyString.h"

namespace {

// The names of the loads under way, outermost first.
std::vector<QyString>& Loads() {
  static std::vector<QyString> loads;
  return loads;
}

}  // namespace

QyLoadNesting::QyLoadNesting(const char* name) {
  if (!name) return;
  std::vector<QyString>& loads = Loads();
  if (static_cast<int>(loads.size()) >= QY_LOAD_NESTING_MAX) return;
  for (const QyString& load : loads) {
    if (QyStrICmp(load.GetText(), name) == 0) return;
  }
  loads.emplace_back(name);
  m_bEntered = true;
}

QyLoadNesting::~QyLoadNesting() {
  // Pops the innermost name, so entered objects must end in reverse order of their construction.
  if (m_bEntered) Loads().pop_back();
}

int QyLoadNesting::GetDepth() {
  return static_cast<int>(Loads().size());
}
