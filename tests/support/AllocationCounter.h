#pragma once
// Counts the allocations a piece of code makes through the global operator new.

#include <cstdint>

/// While a scope is open, every allocation through the global `operator new`
/// (plain and array forms, throwing and not) on the opening thread is
/// counted. Linking this file into a test program replaces the global
/// allocation functions of that program with ones that count and then use
/// `malloc` and `free`. Scopes may nest; each counts from its own start.
class AllocationCountScope {
 public:
  AllocationCountScope();
  ~AllocationCountScope();
  AllocationCountScope(const AllocationCountScope&) = delete;
  AllocationCountScope& operator=(const AllocationCountScope&) = delete;

  /// Allocations on this thread since the scope opened.
  std::uint64_t Count() const;

 private:
  std::uint64_t m_uStart = 0;
};
