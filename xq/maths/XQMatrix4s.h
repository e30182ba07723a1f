#pragma once
// The saveable form of the framework's matrix.

#include "xq/maths/XQMatrix4.h"

class XQSaveItems;

/// The same sixteen floats as `XQMatrix4`, in the same order (`right`, `rightw`,
/// `up`, `upw`, `at`, `atw`, `pos`, `posw`); this is the type that objects keep
/// where the matrix takes part in a saved game. Default: all 0 except `posw` = 1.
class XQMatrix4s : public XQMatrix4 {
 public:
  constexpr XQMatrix4s() = default;
  constexpr XQMatrix4s(const XQMatrix4& m) : XQMatrix4(m) {}  // NOLINT: converts implicitly on purpose
  XQMatrix4s& operator=(const XQMatrix4& m) {
    XQMatrix4::operator=(m);
    return *this;
  }

  /// The saved-field list "XQMatrix4s": "right" (vector), "rightw", "up"
  /// (vector), "upw", "at" (vector), "atw", "pos" (vector), "posw": the sixteen
  /// floats in member order (64 bytes).
  static XQSaveItems& GetSaveItems();
};

static_assert(sizeof(XQMatrix4s) == 64);
