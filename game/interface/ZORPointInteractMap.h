#pragma once
// The interact map of the point-and-click controls.

#include <string>

#include "game/interface/ZORInteractMapPopulate.h"

class XQObject;

/// The point-and-click interact map: the hot spot under the cursor and the
/// action menu on the layer "INTERACT_Layer". It fills its actions for each
/// player logic mode as every interact map does, and holds whether the
/// layer's links are connected and whether the layer is hidden with the
/// game's interface; following the mouse and the menu come with the in-game
/// interface. Owned by the game logic. Main thread only.
class ZORPointInteractMap : public ZORInteractMapPopulate {
 public:
  /// Connects the GUI links of the interaction layer.
  virtual void ConnectLayer() { m_bLayerConnected = true; }
  /// The layer is not drawn while `hidden`.
  virtual void SetLayerHidden(bool hidden) { m_bLayerHidden = hidden; }
  bool IsLayerConnected() const { return m_bLayerConnected; }
  bool IsLayerHidden() const { return m_bLayerHidden; }

  ZORPointInteractMap* AsPointInteractMap() override { return this; }
  /// Whether the action menu is open (it has the mouse until it closes).
  bool IsMenuOpen() const { return m_menuOpen; }
  void SetMenuOpen(bool open) { m_menuOpen = open; }
  /// Whether the action menu of the current hot spot is shown.
  bool IsActionMenuShown() const { return m_actionMenuShown; }
  void SetActionMenuShown(bool shown) { m_actionMenuShown = shown; }
  /// The object the player interacts with (null: none).
  const char* GetCurrentInteractObject() const {
    return m_interactObject.empty() ? nullptr : m_interactObject.c_str();
  }
  void SetCurrentInteractObject(const char* name) { m_interactObject = name ? name : ""; }
  /// The target of the walk under way: its placed object (null: none) and
  /// the two names it goes by, the logic object's name and its state name
  /// (null or empty: none).
  void SetCurrentTarget(XQObject* object, const char* name, const char* stateName) {
    m_targetObject = object;
    m_targetNames[0] = name ? name : "";
    m_targetNames[1] = stateName ? stateName : "";
  }
  XQObject* GetCurrentTargetObject() const { return m_targetObject; }
  /// The target's name 0 or 1; null when it has none.
  const char* GetCurrentTargetName(int which) const {
    if (which < 0 || which > 1 || m_targetNames[which].empty()) return nullptr;
    return m_targetNames[which].c_str();
  }

 private:
  bool m_menuOpen = false;
  bool m_actionMenuShown = false;
  std::string m_interactObject;
  XQObject* m_targetObject = nullptr;
  std::string m_targetNames[2];
  bool m_bLayerConnected = false;
  bool m_bLayerHidden = false;
};
