#include "engine/core/QyWorldInverses.h"

#include <cstdint>
#include <memory>

#include "engine/common/QyMatrixBits.h"

namespace {

struct Memo {
  QyMatrix44 world;
  QyMatrix44 inverse;
  QyMatrix44 inverseOrtho;
  bool valid = false;
};

// Enough slots that the nodes of a large set seldom share one.
constexpr unsigned kSlotBits = 14;
constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;

Memo& SlotOf(const void* owner) {
  static const std::unique_ptr<Memo[]> memos = std::make_unique<Memo[]>(kSlots);
  // Fibonacci hashing spreads the node addresses, which lie a node's size
  // apart, over the slots.
  const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(owner));
  return memos[(address * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
}

}  // namespace

void QyGetWorldInverses(const void* owner, const QyMatrix44& world, QyMatrix44& inverse,
                        QyMatrix44& inverseOrtho) {
  Memo& memo = SlotOf(owner);
  if (!memo.valid || !QySameMatrixBits(memo.world, world)) {
    memo.world = world;
    memo.inverse = world;
    memo.inverse.InverseAffine();
    memo.inverseOrtho = world;
    memo.inverseOrtho.Orthonormalise();
    memo.inverseOrtho.InverseAffine();
    memo.valid = true;
  }
  inverse = memo.inverse;
  inverseOrtho = memo.inverseOrtho;
}
