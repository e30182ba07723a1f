#pragma once
// How the game gives save codes to its own objects.

#include <cstdint>

class XQObject;

/// Save codes for graphic objects that no logic object owns (the game's puzzle
/// objects). Registered once with `XQSetSaveCodes`; it lives for the whole run.
class XQGetSpecificSaveCodes {
 public:
  virtual ~XQGetSpecificSaveCodes() = default;

  /// The object's code (at most 30 bits), or -1 when the provider has none for it.
  virtual std::int32_t GetCode(XQObject* object) = 0;
  /// The object with that code, or null. The code comes from a saved game:
  /// the provider checks it.
  virtual XQObject* GetObject(std::int32_t code) = 0;
};
