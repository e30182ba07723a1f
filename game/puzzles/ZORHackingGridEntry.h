#pragma once
// The base of the hacking puzzle's cells.

#include <cstdint>
#include <memory>
#include <string>

#include "game/puzzles/ZORHackingRotation.h"
#include "gui/EventManager.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/Signal.h"

namespace Gui {
class Control;
}
class ZORHackingGrid;
class ZORHackingGridEntryHolder;
class ZORHGEntryStartNode;
class ZORHGEntrySplitNode;
class ZORHGEntryEndNode;

/// A cell of the hacking grid: a laser source, a target, a wall, a mirror,
/// a splitter and so on (the kinds derive from it). It lives in one holder
/// or, while dragged, in `ZORHackingSelectedEntry`; its picture is a
/// "ZORHackingDragControl" made under its holder's control, driven through
/// the signals "rotate" and "allow_drag" and answering through the slots
/// "start_move", "left_c" and "right_c", all under the owner named after
/// the control plus "_r". The picture belongs to the GUI tree, not to the
/// cell. Main thread only.
class ZORHackingGridEntry {
 public:
  enum EntryType : std::int32_t {
    NONE = 0,
    START = 1,
    ROUTE = 2,
    END = 3,
    WALL = 4,
    MIRROR = 5,
    DOUBLE_MIRROR = 6,
    DOUBLE_SLIT_MIRROR = 7,
    REFRACT = 8,
    ONE_WAY = 9,
    SPLIT180 = 10,
    SPLIT45 = 11,
    FAILER = 12,
    FIXED_DOUBLE_MIRROR = 13,
  };

  /// Asserts "m_pGrid".
  ZORHackingGridEntry(ZORHackingGrid* grid, EntryType type, const char* image, const char* secondImage = "");
  virtual ~ZORHackingGridEntry();
  ZORHackingGridEntry(const ZORHackingGridEntry&) = delete;
  ZORHackingGridEntry& operator=(const ZORHackingGridEntry&) = delete;

  /// A cell of `type` (1..13), or null for any other type.
  static std::unique_ptr<ZORHackingGridEntry> Create(EntryType type, ZORHackingGrid* grid);

  virtual ZORHGEntryStartNode* AsStart() { return nullptr; }
  virtual ZORHGEntrySplitNode* AsSplit() { return nullptr; }
  virtual ZORHGEntryEndNode* AsEnd() { return nullptr; }
  /// What the cell does to a beam entering it; by default it passes.
  virtual void OnBeam(ZORHackingRotation& /*beam*/) {}
  /// Forgets what the last trace recorded.
  virtual void ResetTrace() {}
  /// 0 satisfied, 1 failed, 3 not yet satisfied.
  virtual std::int32_t Evaluate() { return 0; }
  virtual bool IsTarget() { return false; }
  /// Whether the picture is told the direction when it is made.
  virtual bool ShowsRotation() { return true; }
  /// Right button: one step clockwise when allowed.
  virtual void RotateClockwise();
  /// Left button: one step anticlockwise when allowed.
  virtual void RotateAnticlockwise();
  /// The signals some kinds add to their picture.
  virtual void ConnectExtraSignals(const char* /*owner*/, const char* /*controlName*/) {}
  virtual bool CanRotate() { return true; }
  virtual bool CanDrag() { return true; }

  /// Asserts "pHolder".
  void SetHolder(ZORHackingGridEntryHolder* holder);
  ZORHackingGridEntryHolder* GetHolder() const { return m_pHolder; }
  /// Makes the picture under the holder's control and wires it.
  void CreateControl();
  /// "allow_drag" sends true in debug mode, else `CanDrag`; interactive again.
  void UpdateAllowDrag();
  /// "allow_drag" sends `interactive`, which becomes the interactive flag.
  void SetInteractive(bool interactive);
  bool IsInteractive() const { return m_interactive; }
  /// A drag began: the holder lets go and the cell becomes the dragged one.
  void StartMove();

  ZORHackingRotation& GetRotation() { return m_rotation; }
  const ZORHackingRotation& GetRotation() const { return m_rotation; }
  EntryType GetType() const { return m_type; }
  const std::string& GetImageName() const { return m_image; }
  const std::string& GetSecondImageName() const { return m_secondImage; }
  /// The picture, while it exists (owned by the GUI tree).
  Gui::Control* GetControl() const { return m_pControl; }
  /// Forgets the picture without touching it (it was deleted elsewhere).
  void ForgetControl() { m_pControl = nullptr; }
  const std::string& GetControlName() const { return m_controlName; }
  ZORHackingGrid* GetGrid() const { return m_pGrid; }

 protected:
  /// Whether the grid is in its editor (debug) mode.
  bool InDebugMode() const;
  /// Whether the default turns may act: interactive and turnable, or debug.
  bool MayRotate();
  /// Sends `degrees` on "rotate" (nothing before the picture exists).
  void SendRotate(float degrees);
  /// A new signal under the cell's owner, connected to the picture's slot
  /// of the same name.
  template <typename M>
  std::unique_ptr<Gui::Signal<M>> ConnectSignal(const char* name) {
    auto signal = std::make_unique<Gui::Signal<M>>(GetEvents(), m_owner.c_str(), name);
    // A picture without such a slot (an unanimated texture) is left unconnected.
    Gui::EventManager* events = GetEvents();
    if (events && events->FindSlot(m_controlName.c_str(), name)) {
      events->Connect(signal.get(), m_controlName.c_str(), name);
    }
    return signal;
  }
  /// The event manager of the grid's GUI, or null.
  Gui::EventManager* GetEvents() const;

 private:
  void OnLeftClick() {
    MarkDirty();
    RotateAnticlockwise();
  }
  void OnRightClick() {
    MarkDirty();
    RotateClockwise();
  }
  void OnStartMove() { StartMove(); }
  void MarkDirty();

  ZORHackingRotation m_rotation{0};
  std::unique_ptr<Gui::Signal<Gui::MessageFloat>> m_pRotateSignal;
  std::unique_ptr<Gui::Signal<Gui::MessageBool>> m_pAllowDragSignal;
  std::unique_ptr<Gui::MessageSlot<ZORHackingGridEntry, Gui::MessageEmpty>> m_pLeftSlot;
  std::unique_ptr<Gui::MessageSlot<ZORHackingGridEntry, Gui::MessageEmpty>> m_pRightSlot;
  std::unique_ptr<Gui::MessageSlot<ZORHackingGridEntry, Gui::MessageEmpty>> m_pStartMoveSlot;
  std::string m_image;
  std::string m_secondImage;
  EntryType m_type;
  bool m_interactive = true;
  ZORHackingGridEntryHolder* m_pHolder = nullptr;
  ZORHackingGrid* m_pGrid;
  Gui::Control* m_pControl = nullptr;
  std::string m_controlName;
  std::string m_owner;
};
