#pragma once
// The GUI root: the one object through which the game uses the GUI library.

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/Control.h"
#include "gui/CoordSystem.h"
#include "gui/EventManager.h"
#include "gui/GString.h"
#include "gui/GuiArray.h"
#include "gui/GuiInputPolicy.h"
#include "gui/GuiSortedPtrArray.h"
#include "gui/Layer.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/MouseState.h"
#include "gui/Signal.h"
#include "gui/ValueManager.h"

namespace Gui {

class ControlFactory;
class DataManager;
class GuiScriptManagerGY;
class GuiScriptTable;
class GuiSoundCallback;
class InputPolicy;
class LocalStringConversion;
class ScreenLoader;
class ToolTip;

/// The GUI root. It owns the registries of controls, layers, values and
/// events, the three root layers (main, drag, mouse) under which everything
/// is drawn, the mouse and key handling, the coordinate system, the data
/// manager, the tooltip, the script managers and the loaded screen file.
/// The game drives it once a frame: mouse state, key, screen size, input
/// policy, ProcessInput, Update, then Render after the 3D scene. The frame
/// and connection calls are virtual so that the game's tests can watch them.
/// Main thread only.
class Gui {
 public:
  Gui();
  /// Deletes what is still queued for deferred deletion first, then the
  /// parts in the reverse of their dependencies.
  virtual ~Gui();
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  // Set-up.
  /// Replaces the screen loader (the previous screen's layers leave the main
  /// root layer and are deleted) and loads the screen file into a new one;
  /// true when it was read.
  virtual bool Load(const char* fileName);
  /// Appends every main layer of the screen loader to the main root layer.
  virtual void AttachLoadedLayers();
  /// The layer of that name among the screen file's layers (main layers in
  /// file order, each before its children), or null.
  virtual Layer* FindLayer(const char* name);
  /// A new, empty, unnamed layer of this GUI (owned by the caller).
  Layer* CreateLayer() { return new Layer(this); }

  /// The value manager's translation of text keys (not owned; null: none).
  void SetLocalStringConversion(LocalStringConversion* conversion) {
    m_valueManager.SetLocalStringConversion(conversion);
  }
  LocalStringConversion* GetLocalStringConversion() const {
    return m_valueManager.GetLocalStringConversion();
  }
  /// The coordinate system's reference (the game's mouse space) and screen
  /// (window) sizes.
  void SetReferenceSize(std::int32_t width, std::int32_t height) {
    m_pCoordSystem->SetReferenceSize(width, height);
  }
  std::int32_t GetReferenceWidth() const { return m_pCoordSystem->GetReferenceWidth(); }
  std::int32_t GetReferenceHeight() const { return m_pCoordSystem->GetReferenceHeight(); }
  void SetScreenSize(std::int32_t width, std::int32_t height) {
    m_pCoordSystem->SetScreenSize(width, height);
  }
  std::int32_t GetScreenWidth() const { return m_pCoordSystem->GetScreenWidth(); }
  std::int32_t GetScreenHeight() const { return m_pCoordSystem->GetScreenHeight(); }

  // Connections.
  /// The screen file's event connections, in file order.
  virtual void ConnectGlobalEvents();
  /// Connects the links of the layer's tree.
  virtual void ConnectLinks(Layer* layer);
  /// Connects the links of the mouse layer's tree.
  virtual void ConnectRootLinks();

  // Per frame.
  /// Chains `policy` (not owned; null: none) behind the GUI's own policy;
  /// the policy chained before gets its BeginFrame first.
  virtual void SetInputPolicy(InputPolicy* policy);
  InputPolicy* GetInputPolicy() const { return m_inputPolicy.GetNext(); }
  /// Deletes the queued objects, then hands the mouse to the controls and
  /// the policies (see `HandleMouse`).
  virtual void ProcessInput();
  virtual void Update(float seconds);
  virtual void Render();
  /// Hands the key to the focused control, and to "SendNextKeyPress" when a
  /// key was requested; the focused control's answer.
  virtual bool OnKeyPress(std::int32_t keyCode);

  /// Queues an object for deletion at the start of the next ProcessInput.
  template <typename T>
  void DeleteLater(T* object) {
    if (object) m_deferred.Append(Deferred{object, [](void* p) { delete static_cast<T*>(p); }});
  }
  void AddModal(Layer* layer);
  void RemoveModal(Layer* layer);
  const GuiArray<Layer*>& GetModalLayers() const { return m_modalLayers; }
  /// The control under the mouse in the main root layer's tree, not told.
  Control* GetControlUnderMouse();
  /// Drag and drop: the drag layer's root control adopts the control; clearing
  /// empties that root's children without deleting or re-parenting them.
  void AttachToDragLayer(Control* control);
  void ClearDragLayer();

  /// The sound callback in use; null restores the silent default.
  void SetSoundCallback(GuiSoundCallback* callback);
  GuiSoundCallback* GetSoundCallback() const { return m_pSoundCallback; }
  /// The control factory in use (not owned); null restores the default.
  void SetControlFactory(ControlFactory* factory);
  ControlFactory* GetControlFactory() const { return m_pControlFactory; }

  // Parts.
  GuiSortedPtrArray<Control>& GetControlRegistry() { return m_controls; }
  GuiSortedPtrArray<Layer>& GetLayerRegistry() { return m_layers; }
  ValueManager& GetValueManager() { return m_valueManager; }
  EventManager& GetEventManager() { return m_eventManager; }
  GuiInputPolicy& GetGuiInputPolicy() { return m_inputPolicy; }
  MouseState& GetMouseState() { return *m_pMouseState; }
  CoordSystem& GetCoordSystem() { return *m_pCoordSystem; }
  DataManager& GetDataManager() { return *m_pDataManager; }
  ToolTip& GetToolTip() { return *m_pToolTip; }
  ScreenLoader* GetScreenLoader() const { return m_pScreenLoader.get(); }
  GuiScriptManagerGY& GetScriptManager() { return *m_pScriptManager; }
  GuiScriptTable& GetScriptTable() { return *m_pScriptTable; }
  Layer* GetMainRootLayer() const { return m_pMainRootLayer.get(); }
  Layer* GetDragLayer() const { return m_pDragLayer.get(); }
  Layer* GetMouseLayer() const { return m_pMouseLayer.get(); }
  bool IsKeyRequested() const { return m_bKeyRequested; }
  float GetLastFrameTime() const { return m_lastFrameTime; }
  /// Render items draw only while the drawing flag is set.
  bool IsDrawing() const { return m_bDrawing; }
  void SetDrawing(bool drawing) { m_bDrawing = drawing; }

  /// The screens: named records of the game's screens, each with its font
  /// and font size value, which the game registers. `AddScreen` takes the
  /// layer (null is ignored); one of a name already there takes the old
  /// one's place (and its place as the current screen). `FindScreen` gives
  /// the screen of that name or null (not owned).
  void AddScreen(std::unique_ptr<Layer> screen);
  Layer* FindScreen(const char* name) const;
  /// The screen shown now (one of the screens, not owned), or null.
  Layer* GetCurrentScreen() const { return m_pCurrentScreen; }
  void SetCurrentScreen(Layer* screen) { m_pCurrentScreen = screen; }

  /// The first control of that name (not owned), or null.
  Control* FindControl(const char* name) const { return m_controls.Find(name); }

 protected:
  /// The mouse step of ProcessInput; true when the mouse took part.
  bool HandleMouse();

 private:
  struct Deferred {
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
    friend bool operator==(const Deferred& a, const Deferred& b) { return a.object == b.object; }
  };

  void DeleteDeferred();
  void CreateRootLayers();
  void RequestNextKeyPress() { m_bKeyRequested = true; }
  void DeleteLoadedLayers();
  void DeleteScreenLayers();

  GuiSortedPtrArray<Control> m_controls;
  GuiSortedPtrArray<Layer> m_layers;
  ValueManager m_valueManager;
  EventManager m_eventManager;
  bool m_bKeyRequested = false;
  std::unique_ptr<MessageSlot<Gui, MessageEmpty>> m_pKeyRequestSlot;
  std::unique_ptr<Signal<MessageGui>> m_pKeyPressSignal;
  GuiArray<Layer*> m_modalLayers;
  std::unique_ptr<Layer> m_pMouseLayer;
  std::unique_ptr<Layer> m_pDragLayer;
  std::unique_ptr<Layer> m_pMainRootLayer;
  std::unique_ptr<MouseState> m_pMouseState;
  GuiInputPolicy m_inputPolicy;
  std::unique_ptr<ToolTip> m_pToolTip;
  std::unique_ptr<DataManager> m_pDataManager;
  float m_lastFrameTime = 0.0f;
  std::unique_ptr<GuiSoundCallback> m_pDefaultSoundCallback;
  GuiSoundCallback* m_pSoundCallback = nullptr;
  std::unique_ptr<CoordSystem> m_pCoordSystem;
  GuiArray<Deferred> m_deferred;
  ControlFactory* m_pControlFactory = nullptr;
  std::unique_ptr<ScreenLoader> m_pScreenLoader;
  std::unique_ptr<GuiScriptTable> m_pScriptTable;
  std::unique_ptr<GuiScriptManagerGY> m_pScriptManager;
  bool m_bDrawing = true;

  // The screens added by the game.
  std::vector<std::unique_ptr<Layer>> m_screens;
  Layer* m_pCurrentScreen = nullptr;
};

/// A new signal (owned by the caller) registered with the root's event
/// manager under (owner, name).
template <typename M>
Signal<M>* NewSignal(Gui* gui, const char* owner, const char* name) {
  return new Signal<M>(gui ? &gui->GetEventManager() : nullptr, owner, name);
}

}  // namespace Gui
