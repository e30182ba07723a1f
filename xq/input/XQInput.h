#pragma once
// A named input of the framework: a key, a mouse button, a mouse axis, the
// wheel, or a value the program sets itself.

#include <cstdint>
#include <memory>

/// A named input with a value range. Its controller updates it once per
/// frame; the game reads its value and asks whether it is active.
///
/// The consumed mark holds whether the input was active before the update
/// that changed it last, so `IsActive(true)` is true only in the update in
/// which the input became active. The creator owns the input. Main thread
/// only.
class XQInput {
 public:
  /// Copies the name (asserts "m_name": a name is given) and the range
  /// (asserts "m_minValue < m_maxValue"); not consumed.
  XQInput(const char* name, float minValue, float maxValue);
  virtual ~XQInput();
  XQInput(const XQInput&) = delete;
  XQInput& operator=(const XQInput&) = delete;

  /// The input's value within (or, for a mouse axis, beyond) its range.
  virtual float GetValue() = 0;
  /// Whether the input is active; with `newlyOnly`, only when it was not
  /// active before the last update (the consumed mark is clear).
  virtual bool IsActive(bool newlyOnly) = 0;
  /// Sets the input from a value as if the device had reported it.
  virtual void SetRaw(float value) = 0;
  /// The consumed mark becomes whether the input is active now; controllers
  /// call it before they update the input.
  virtual void SetConsumed();

  const char* GetName() const { return m_name.get(); }
  float GetMinValue() const { return m_minValue; }
  float GetMaxValue() const { return m_maxValue; }
  /// The consumed mark (1: the input was active before its last update).
  std::uint32_t GetConsumed() const { return m_consumed; }

 protected:
  /// `active`, unless only a new activation counts and the mark is set.
  bool Report(bool active, bool newlyOnly) const { return active && !(newlyOnly && m_consumed != 0); }

  float m_minValue;
  float m_maxValue;

 private:
  std::unique_ptr<char[]> m_name;
  std::uint32_t m_consumed = 0;
};
