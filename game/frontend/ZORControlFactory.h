#pragma once
// The GUI control factory of the game.

#include "gui/ControlFactory.h"

/// The game's control factory: the GUI library's 14 standard types, then the
/// game's 17 control types, so that screen files can name them (type names
/// matched exactly). The game application installs it before any screen
/// file is read. The base factory owns and deletes the builders. Main
/// thread only.
class ZORControlFactory : public Gui::ControlFactory {
 public:
  /// The number of the game's own control types.
  static constexpr int kNumGameTypes = 17;

  /// The standard builders, then the game's in their fixed order.
  ZORControlFactory();
  ~ZORControlFactory() override;

  /// The game's factory, made on first use and destroyed at program end.
  static ZORControlFactory& Instance();
  /// The type name of the game's control type 0 to 16, or null.
  static const char* GetGameTypeName(int index);
};
