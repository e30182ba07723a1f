#pragma once
// How the game names a model in a saved game: by the logic object whose
// placed object carries it.

#include <cstdint>

#include "xq/animation/XQModelIds.h"

class XQLogicCore;

/// The game's model ids: a model is named by the id of the logic object
/// whose position part's graphic object carries it. Works on the running
/// logic module unless given a core. Main thread only.
class ZORModelIds : public XQModelIds {
 public:
  explicit ZORModelIds(XQLogicCore* core = nullptr) : m_core(core) {}

  /// -1 for a null model; else the id of the first process, in id order,
  /// whose logic object has a position part whose graphic object carries
  /// `model`; -1 when none does.
  std::int32_t FindLogicObjectIdOfModel(XQModel* model) override;
  /// Null for -1 and for an id outside the logic's processes (ids come from
  /// saved games), and for an object without a position part or graphic
  /// object; else that graphic object's model.
  XQModel* GetModelOfLogicObjectId(std::int32_t id) override;

  /// Registers the game's provider as the process's model-id provider; the
  /// framework takes one per process, so later calls change nothing.
  static void Register();

 private:
  XQLogicCore* Core() const;
  XQModel* ModelOf(std::uint32_t id) const;

  XQLogicCore* m_core;
};
