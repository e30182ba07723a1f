#pragma once
// An object placed in a set.

/// Anything the framework positions, animates and draws in a set; the graphic
/// half of a positioned logic object. Saved games refer to one by a save code
/// (`XQEncodeSavePointer`).
class XQObject {
 public:
  virtual ~XQObject() = default;
};
