#pragma once
// A growable array of node handles.

#include "engine/common/QyArray.h"
#include "engine/core/QyNodePtr.h"

/// `QyArray` of `QyNodePtr`: every element holds a reference to its node;
/// growing copies the handles (adding references) and drops the old ones
/// (releasing them), and clearing releases them all.
class QyNodePtrArray : public QyArray<QyNodePtr> {
 public:
  using QyArray<QyNodePtr>::QyArray;
  using QyArray<QyNodePtr>::Add;

  /// Appends a handle to the node (adding a reference; null is stored as an
  /// empty handle). Returns its index.
  uint32_t Add(QyNodeBase* node) { return QyArray<QyNodePtr>::Add(QyNodePtr(node)); }
};
