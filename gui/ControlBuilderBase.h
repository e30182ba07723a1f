#pragma once
// Makes the controls of one type name.

#include "gui/GString.h"

namespace Gui {

class Control;
class ControlDef;

/// The builder of one control type, known by its type name (with its
/// cached name hash). Owned by its factory.
class ControlBuilderBase {
 public:
  explicit ControlBuilderBase(const char* typeName) : m_typeName(typeName) {}
  virtual ~ControlBuilderBase() = default;
  ControlBuilderBase(const ControlBuilderBase&) = delete;
  ControlBuilderBase& operator=(const ControlBuilderBase&) = delete;

  /// A new control of the type (owned by the caller), or null.
  virtual Control* Create(const ControlDef& definition) = 0;

  const GString<char>& GetKeyName() const { return m_typeName; }

 private:
  GString<char> m_typeName;
};

}  // namespace Gui
