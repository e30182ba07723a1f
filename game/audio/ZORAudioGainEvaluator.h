#pragma once
// A gain of the game's sounds, worked out from the logic.

#include <cstdint>

class ZORLogic;

/// One gain evaluator of a group of sounds: it works out a sound's gain from
/// the logic's state while it is active. The evaluation comes with the game's
/// audio. Owned by the game application. Main thread only.
class ZORAudioGainEvaluator {
 public:
  /// A new evaluator of `group` over `logic`, owned by the caller.
  static ZORAudioGainEvaluator* Create(std::int32_t group, ZORLogic* logic) {
    return new ZORAudioGainEvaluator(group, logic);
  }
  virtual ~ZORAudioGainEvaluator() = default;
  ZORAudioGainEvaluator(const ZORAudioGainEvaluator&) = delete;
  ZORAudioGainEvaluator& operator=(const ZORAudioGainEvaluator&) = delete;

  std::int32_t GetGroup() const { return m_group; }
  ZORLogic* GetLogic() const { return m_pLogic; }
  void SetActive(bool active) { m_active = active; }
  bool IsActive() const { return m_active; }

 private:
  ZORAudioGainEvaluator(std::int32_t group, ZORLogic* logic) : m_group(group), m_pLogic(logic) {}

  std::int32_t m_group;
  ZORLogic* m_pLogic;
  bool m_active = false;
};
