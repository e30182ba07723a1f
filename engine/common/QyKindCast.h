#pragma once
// A checked downcast for the per-draw paths, where the same few node kinds
// are cast thousands of times a frame.

#include <cstddef>
#include <type_traits>
#include <typeinfo>

/// `dynamic_cast<To*>(from)`, with the answer for the last dynamic type seen
/// remembered (one entry per calling thread and pair of types): while the
/// objects cast are of that type, the answer is the remembered adjustment
/// of the pointer (or null), not a new search of the class hierarchy.
///
/// The adjustment depends only on the most derived type, as long as that
/// type holds one `From` subobject and no virtual base: every class this is
/// used for derives from its node base once, and none has a virtual base.
template <class To, class From>
To* QyKindCast(From* from) {
  static_assert(std::is_polymorphic_v<From>, "QyKindCast needs a polymorphic source");
  if (!from) return nullptr;
  struct Memo {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool found = false;
  };
  static thread_local Memo memo;
  const std::type_info& type = typeid(*from);
  if (memo.type != &type) {
    To* answer = dynamic_cast<To*>(from);
    memo.type = &type;
    memo.found = answer != nullptr;
    memo.offset = answer ? reinterpret_cast<const char*>(answer) - reinterpret_cast<const char*>(from) : 0;
    return answer;
  }
  using Bytes = std::conditional_t<std::is_const_v<From>, const char, char>;
  return memo.found ? reinterpret_cast<To*>(reinterpret_cast<Bytes*>(from) + memo.offset) : nullptr;
}
