/*
 * Scans the manager's runtime nodes for a name suffix and falls back to a lookup by full name only
 * when no node matches.
 */
#include "engine/draw/QyFindMaterialByNameSuffix.h"

#include <string_view>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/draw/QyMaterialManagerBase.h"

QyNodePtr& QyFindMaterialByNameSuffix(QyNodePtr& out, const char* text) {
  // Emptied before the null checks, so an early return never leaves the caller's previous node in
  // `out`.
  out.Release();
  QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  if (!text || !materials) return out;
  const std::string_view suffix = text;
  for (QySgNode* node = materials->GetFirstSgNode(); node; node = node->GetNextNode()) {
    const std::string_view name = node->GetName() ? node->GetName() : "NoName";
    // The length test must come first: the sizes are unsigned, so "Oak" against "_Floor" would
    // wrap 3 - 6 and make `substr` throw. Empty text matches the first node.
    if (name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
      out.Reset(node);
      return out;
    }
  }
  out = materials->FindDefByName(text);
  return out;
}
