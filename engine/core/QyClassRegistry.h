#pragma once
// The registry of every engine class descriptor.

#include <cstdint>

class QyClassDesc;

/// Every registered class descriptor, in registration order. Created on the
/// first registration; emptied and deleted by `Destroy` at the end of the
/// program's main body. Main thread only.
class QyClassRegistry {
 public:
  /// Appends a descriptor (not owned), creating the registry on first use.
  static void Add(QyClassDesc* desc);
  /// Tears down every descriptor in registration order, then empties and
  /// deletes the registry. Registering again afterwards starts a new one.
  static void Destroy();
  /// Number of registered descriptors.
  static std::uint32_t GetCount();
};
