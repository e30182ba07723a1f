#pragma once
// The crash reporter's entry point.

#include <cstdint>

/// The process's crash reporter. Writing the report is not there yet:
/// installing records the disposition only.
class QyExceptionHandler {
 public:
  /// Installs the reporter for the process; disposition 2 ends the process
  /// after a report. The engine passes 2.
  static void Install(std::uint32_t disposition);

  /// The disposition given to `Install`; 0 before.
  static std::uint32_t GetDisposition();
};
