#pragma once
// Makes controls by type name.

namespace Gui {

class Control;
class ControlDef;

/// Builds a control of the definition's type (constructor, members, Init);
/// the game installs its own factory with its own types. The library's
/// default factory knows no type yet and builds nothing. Main thread only.
class ControlFactory {
 public:
  virtual ~ControlFactory() = default;
  /// A new control owned by the caller, or null when the type is unknown.
  virtual Control* Create(const ControlDef& definition);

  /// The library's default factory (lives for the whole process).
  static ControlFactory* GetDefault();
};

}  // namespace Gui
