#pragma once
// How the framework names a model in a saved game: by the logic object that
// carries it. The game, which knows its logic objects, provides this.

#include <cstdint>

class XQModel;

/// The provider of model ids, registered by the game (`XQSetModelIds`).
class XQModelIds {
 public:
  virtual ~XQModelIds() = default;
  /// The id of the logic object whose graphic object's model is this one; -1
  /// for a null model or when none.
  virtual std::int32_t FindLogicObjectIdOfModel(XQModel* model) = 0;
  /// The model of the logic object with that id; null for -1, or when the
  /// object has no position part or no graphic object.
  virtual XQModel* GetModelOfLogicObjectId(std::int32_t id) = 0;
};

/// Registers the process-wide provider (null takes it back).
void XQSetModelIds(XQModelIds* provider);
/// The registered provider, or null.
XQModelIds* XQGetModelIds();
