#pragma once
// Tagged allocation scopes: the framework brackets some allocations with them
// so that a memory tracker could charge them to a scope.

#include <cstdint>

/// The allocation context: `Enter` (tag) opens a scope, `Leave` closes the
/// innermost. No tracker is built in, so scopes change nothing but their
/// nesting depth; a `Leave` without a scope open does nothing. Main thread
/// only.
class XQAllocationContext {
 public:
  /// The one context.
  static XQAllocationContext& Get() {
    static XQAllocationContext context;
    return context;
  }

  void Enter(std::uint32_t tag) {
    static_cast<void>(tag);
    ++m_depth;
  }
  void Leave() {
    if (m_depth != 0) --m_depth;
  }
  /// Scopes open now.
  std::uint32_t GetDepth() const { return m_depth; }

 private:
  XQAllocationContext() = default;
  std::uint32_t m_depth = 0;
};
