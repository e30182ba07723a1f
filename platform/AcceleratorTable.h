#pragma once
// Keyboard accelerators: key combinations that become WM_COMMAND messages.

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

struct Message;

/// One accelerator: a virtual key (with FVIRTKEY) and the modifiers FSHIFT,
/// FCONTROL and FALT that must be held, giving a command id.
struct Accelerator {
  uint8_t flags = 0;
  uint16_t key = 0;
  uint16_t command = 0;
};

/// A list of accelerators.
class AcceleratorTable {
 public:
  AcceleratorTable() = default;
  explicit AcceleratorTable(std::vector<Accelerator> entries) : entries_(std::move(entries)) {}

  /// The entries in table order.
  const std::vector<Accelerator>& Entries() const { return entries_; }

 private:
  std::vector<Accelerator> entries_;
};

}  // namespace platform
