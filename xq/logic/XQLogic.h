#pragma once
// The logic module: the logic core and the logic clock.

class XQLogicCore;

/// The global logic clock in seconds: the sum of all logic time steps.
/// Saved times are stored relative to it.
extern float g_logicClock;

/// The logic module. `Init` makes it and its core the ones that logic objects
/// reach (`XQLogicObject::GetLogic`, `XQLogicForChaptersForSetsObject::GetLogicCore`);
/// destroying it takes that back.
class XQLogic {
 public:
  XQLogic() = default;
  virtual ~XQLogic();
  XQLogic(const XQLogic&) = delete;
  XQLogic& operator=(const XQLogic&) = delete;

  /// Makes this module and its core the ones logic objects reach.
  void Init();

  /// The module's core. Asserts "m_ptrCore".
  XQLogicCore* GetCore() const;

  /// `g_logicClock`.
  float GetLogicClock() const { return g_logicClock; }

 protected:
  XQLogicCore* m_ptrCore = nullptr;
};
