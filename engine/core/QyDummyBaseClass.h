#pragma once
// Root interface of every engine object: nodes, files and the chunk headers of
// data packages derive from it. It has no data.

#include "engine/core/QyClassMacros.h"

class QyAttributeList;
class QyEditorMenu;
struct QyClassId;

/// The seven operations every engine object answers, in their fixed order.
class QyDummyBaseClass {
 public:
  virtual ~QyDummyBaseClass() = default;

  /// Called when the object is dropped as a node's user data; an attached
  /// object overrides it to delete itself.
  virtual void Discard() {}

  /// Adds the class's attributes and editor-menu entries; nothing here.
  virtual void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {}

  /// A new, constructed object of the same class; null here.
  virtual QyDummyBaseClass* CreateNew() { return nullptr; }

  virtual void SetClassIdentity(const QyClassId& /*identity*/) {}

  /// The object itself for node classes; null here.
  virtual QyDummyBaseClass* Self() { return nullptr; }

  virtual void SetName(const char* /*text*/) {}
};
