#pragma once
// The registry of every engine class descriptor.

#include <cstdint>

class QyClassDesc;

/// Every registered class descriptor, in registration order. Created on the
/// first registration (growth step 16, 16 slots reserved), only appended to,
/// and emptied and deleted by `Destroy` at the end of the program's main
/// body. Main thread only.
class QyClassRegistry {
 public:
  /// Appends a descriptor (not owned), creating the registry on first use,
  /// and gives it the default display colour 0xD0, 0xF5, 0xF5.
  static void Add(QyClassDesc* desc);
  /// Tears down every descriptor in registration order, then empties and
  /// deletes the registry. Registering again afterwards starts a new one.
  static void Destroy();
  /// Number of registered descriptors.
  static std::uint32_t GetCount();
  /// The descriptor at an index below the count, or null.
  static QyClassDesc* GetAt(std::uint32_t index);

  /// Finds the class of a stored block by its class tag and instance size:
  /// the managers are searched in list order and, in each, its classes array
  /// in order, for the first descriptor with the tag. When its instance size
  /// equals `instanceSize` it is written to `found` and 1 is returned; when
  /// the sizes differ 0 is returned at once (no further search); when no
  /// listed class has the tag, 0. `found` is left alone on 0 and may be null.
  static int FindVTable(QyClassDesc** found, std::uint32_t tag, std::uint32_t instanceSize);
};
