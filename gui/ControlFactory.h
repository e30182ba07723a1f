#pragma once
// Makes controls by type name.

#include "gui/ControlBuilderBase.h"
#include "gui/GuiSortedPtrArray.h"

namespace Gui {

class Control;
class ControlDef;
class Gui;

/// Builds a control of the definition's type through the builder of that
/// type name (found by name hash, then the exact bytes; the builder added
/// last wins among equal names). The library's factory knows the 14
/// standard types; a game derives its own and adds its types. A factory
/// owns its builders. Main thread only.
class ControlFactory {
 public:
  /// The 14 standard builders, in the order of their type names.
  ControlFactory();
  virtual ~ControlFactory();
  ControlFactory(const ControlFactory&) = delete;
  ControlFactory& operator=(const ControlFactory&) = delete;

  /// A new control for `gui` (the definition's GUI becomes `gui`), owned by
  /// the caller; null, with a log line, when no builder makes one.
  virtual Control* Create(Gui* gui, const ControlDef& definition);

  /// Takes the builder; it stands before older builders of its name.
  void AddBuilder(ControlBuilderBase* builder);

  /// The library's default factory (lives for the whole process).
  static ControlFactory* GetDefault();

 private:
  GuiSortedPtrArray<ControlBuilderBase> m_builders;
};

}  // namespace Gui
