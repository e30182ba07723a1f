#pragma once
// One statement of a GUI script: a function and its parameters.

#include <cstdint>

#include "gui/GString.h"
#include "gui/GYParam.h"
#include "gui/GuiArray.h"

namespace Gui {

class GYScript;
struct GYCallBlock;

/// A function scripts can call: its name and its callback, whose answer is
/// not used.
struct GYFunction {
  const char* name;
  std::int32_t (*callback)(GYCallBlock& call);
};

/// What a function receives: the running script (only while the function
/// runs) and the statement's parameters in the order written (owned).
struct GYCallBlock {
  GYCallBlock() = default;
  ~GYCallBlock() {
    for (std::uint32_t i = 0; i < params.GetCount(); ++i) delete params[i];
  }
  GYCallBlock(const GYCallBlock&) = delete;
  GYCallBlock& operator=(const GYCallBlock&) = delete;

  GYScript* script = nullptr;
  GuiArray<GYParam*> params;
};

/// A statement: the function to call and its call block.
class GYFuncWrapper {
 public:
  explicit GYFuncWrapper(const GYFunction* function) : m_pFunction(function) {}
  GYFuncWrapper(const GYFuncWrapper&) = delete;
  GYFuncWrapper& operator=(const GYFuncWrapper&) = delete;

  const GYFunction* GetFunction() const { return m_pFunction; }
  GYCallBlock& GetCall() { return m_call; }

 private:
  const GYFunction* m_pFunction;
  GYCallBlock m_call;
};

}  // namespace Gui
