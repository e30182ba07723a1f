#pragma once
// Helpers shared by the project and workspace manager tests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/QyNodeBase.h"
#include "engine/core/QyRefArray.h"

/// The names of the nodes in order; "<none>" for an empty slot or a node without a name.
inline std::vector<std::string> NodeNames(QyRefArray& nodes) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(nodes.GetCount()));
  for (int32_t i = 0; i < nodes.GetCount(); ++i)
    names.push_back(nodes[i] && nodes[i]->GetName() ? nodes[i]->GetName() : "<none>");
  return names;
}
