#pragma once
// The builder of one control class.

#include "gui/ControlBuilderBase.h"
#include "gui/ControlDef.h"

namespace Gui {

/// Builds a T from the definition, then its common members and Init
/// (`Control::RegisterMembers`).
template <typename T>
class ControlBuilder : public ControlBuilderBase {
 public:
  explicit ControlBuilder(const char* typeName) : ControlBuilderBase(typeName) {}

  Control* Create(const ControlDef& definition) override {
    T* control = new T(definition);
    control->RegisterMembers(definition);
    return control;
  }
};

}  // namespace Gui
