#pragma once
// The run-time object overlay: the manager that draws the debug text of every
// node, manager and framework service over the picture.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/core/QyManagerBase.h"

/// Priority of the overlay manager: after every other manager but the thread manager.
inline constexpr std::int32_t QY_ROS_MANAGER_PRIORITY = 10000;

/// The engine's one overlay manager: a static object made by the engine's
/// bootstrap, the manager of its own class, which it lists in its
/// `PostInit`. The prototype its class registration makes is no manager (it
/// is taken off the manager list). Main thread only.
class QyROSManager : public QyManagerBase {
 public:
  /// Priority `QY_ROS_MANAGER_PRIORITY`, name "QyROS Manager". The first
  /// overlay manager made (the static object) becomes the one `Get` answers.
  QyROSManager();
  ~QyROSManager() override;

  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QMRM", instance size 2340, parent
  /// `QyManagerBase`, manager the static overlay manager) with a new
  /// prototype.
  static void RegisterClass();

  /// Lists the manager's own class; 1.
  int PostInit() override;

  /// The overlay manager; a fatal error when none exists.
  static QyROSManager& Get();
  /// The overlay manager, or null.
  static QyROSManager* Find() { return ms_pInstance; }

  /// Draws `text` (zero-terminated bytes, '\n' starts a new line) at a point
  /// of the virtual screen: `position` x and y (y downwards) at depth
  /// `position` z, in `colour` (ARGB, alpha in the top byte). `alignment` 0 to
  /// 8 places the text against the point (0: its top-left corner there);
  /// `limit` is the number of characters other than '\n' to take, -1 for all.
  /// Returns the x just behind the last glyph drawn, 0 when nothing was drawn.
  /// The text is queued with the frame's overlay batch, not drawn at once;
  /// until the overlay's font and batch are built nothing is queued.
  virtual float DrawText2D(std::uint32_t colour, const QyVector3& position, std::int32_t alignment,
                           const char* text, std::int32_t limit);

 private:
  static QyROSManager* ms_pInstance;
};
