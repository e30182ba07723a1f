#pragma once
// A screen that shows one 3D model over the game.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/QyNodePtr.h"
#include "gui/GString.h"

namespace Gui {
class Gui;
class Layer;
template <typename T>
class ValueOut;
}  // namespace Gui
class QySgCameraNode;
class QySgNode;
class QySgWindowBaseNode;
class ZORInputPolicy;
class ZORInteractableModel;
class ZORLogic;
class ZORMouseController;
class ZORZORInteractableModelFEControl;

/// The screen of an interactable model (the city map, the manuscript): one
/// model shown over the game under a GUI screen. The player points at the
/// model's parts, whose names the screen shows, and clicks one to select
/// it: the view glides to frame that part and the scripts learn which part
/// was chosen. Scripts then zoom back out, clear the selection or close the
/// screen. States: closed (0) --Show--> open (2) --Close--> closing (1)
/// --the UI layer has faded out, next `Update`--> closed. The model stays
/// loaded between showings (a second `Show` of the same name reuses it)
/// until `DeleteModel` (every set change). Owned by the game logic; the
/// game application hides it with the whole interface.
///
/// With an engine, the screen has two windows over the whole screen, the
/// model window (named after the screen) and the UI window (the name
/// followed by "UI"), drawn with one camera of its own; each window renders
/// a scene root of its own: the model's under the first, the control that
/// draws the GUI under the second. Windows and roots are enabled while the
/// screen shows.
///
/// A screen with GUI layers (`UseLayers`) has a UI layer that fades in when
/// it opens and out when it closes (its alpha is the screen's fade), a text
/// layer that fades in with a part's text and is hidden whenever the screen
/// opens, closes or resets, and a text value the text layer shows. Main
/// thread only.
class ZORInteractableModelBase {
 public:
  static constexpr std::int32_t kClosed = 0;
  static constexpr std::int32_t kClosing = 1;
  static constexpr std::int32_t kOpen = 2;
  /// The framing margin unless a screen sets another.
  static constexpr float kDefaultFramingMargin = 0.25f;
  /// Both fields of view of the screen's camera, in degrees, and its
  /// aspect ratio.
  static constexpr float kFieldOfView = 60.0f;
  static constexpr float kAspectRatio = 0.75f;

  /// A closed screen named `name` (its UI window takes the name followed by
  /// "UI") of the logic `logic`, its layers in `gui` (none: a screen
  /// without GUI, as tools and tests make). Its windows, camera and scene
  /// roots come from the engine's managers (none without them).
  ZORInteractableModelBase(const char* name, ZORLogic* logic, Gui::Gui* gui);
  /// Disables the windows and roots and lets them, the camera, the control
  /// and the model go.
  virtual ~ZORInteractableModelBase();
  ZORInteractableModelBase(const ZORInteractableModelBase&) = delete;
  ZORInteractableModelBase& operator=(const ZORInteractableModelBase&) = delete;

  // --- The screen's operations, in slot order ---

  /// Told when the selection was cleared; nothing here.
  virtual void OnSelectionCleared() {}
  /// Marks which entities below `entityRoot` may be picked.
  virtual void ApplyPickFlags(QySgNode* entityRoot) = 0;
  /// The model's view back to its default; the active flag cleared; the UI
  /// layer hidden.
  virtual void Reset();
  /// Connects the value and event links of the screen's UI layer.
  virtual void ConnectLinks();
  /// Shows the text of a part (its name without the entity prefix).
  virtual void ShowText(const char* partName) = 0;
  /// Fades the text layer out.
  virtual void HideText();
  /// Hides the screen (`hide`, or whenever it is not active) or shows it
  /// again; shown, the mouse follows the model's mouse flag (asserts
  /// "m_pModel.IsValid()"). The UI layer is disabled while hidden.
  virtual void SetHidden(bool hide);
  /// The screen's UI layer alpha / 255 (0 to 1; 0 without one).
  virtual float GetFade() const;
  /// The model becomes unpickable; closing; the UI layer fades out.
  virtual void Close();
  /// The model's view reset, the model pickable; open; the UI layer fades
  /// in.
  virtual void Open();

  // --- Scripts and the logic ---

  /// Shows the model `modelName` of `folder`: the loaded one again when it
  /// has that name (its view reset, transparent until the next fade
  /// step), else a newly loaded one; active, then `Open`.
  void Show(const char* modelName, const char* folder);
  /// Closed, the model released, not active (a set change).
  void DeleteModel();
  /// Once per logic step: a closing screen whose UI layer has faded out is
  /// closed and `Reset`.
  void Update();
  /// Clears the model's selection (nothing without a model), then
  /// `OnSelectionCleared`.
  void ResetSelection();
  /// The model glides back to its default view (nothing without a model).
  void ZoomOut();
  /// Whether a part is selected (false without a model).
  bool HasSelection() const;
  /// Whether the selected part's name is exactly `name` (false without a
  /// model or a name).
  bool IsSelectedEntity(const char* name) const;

  /// Set from `Show` until the screen is reset or its model deleted; the
  /// player logic leaves the screen's player mode when it falls.
  bool IsActive() const { return m_active != 0; }
  /// Open or closing.
  bool IsShown() const { return m_state != kClosed; }
  std::int32_t GetState() const { return m_state; }
  /// For tools and tests: the screen as though shown (open and active,
  /// without a model) or closed.
  void SetShown(bool shown);
  bool AreLinksConnected() const { return m_linksConnected; }
  /// Whether the game's interface hides the screen.
  bool IsHidden() const { return m_hidden; }
  /// Whether the screen's windows and scene roots are enabled.
  bool AreWindowsEnabled() const { return m_windowsEnabled; }

  // --- The engine's side (null without an engine) ---

  QySgWindowBaseNode* GetModelWindow() const;
  QySgWindowBaseNode* GetUIWindow() const;
  QySgCameraNode* GetCamera() const;
  QySgNode* GetModelSceneRoot() const;
  QySgNode* GetUISceneRoot() const;
  /// The control drawing the GUI (made by the first `Show`).
  ZORZORInteractableModelFEControl* GetControl() const;

  /// The text the text value holds (empty without one).
  const Gui::GString<char16_t>& GetText() const;

  const std::string& GetName() const { return m_name; }
  ZORInteractableModel* GetModel() const { return m_model.get(); }
  float GetFramingMargin() const { return m_framingMargin; }
  ZORLogic* GetLogic() const { return m_logic; }
  Gui::Gui* GetGui() const { return m_gui; }
  /// The game's mouse controller and input policy, or null.
  ZORMouseController* GetMouseController() const;
  ZORInputPolicy* GetInputPolicy() const;

 protected:
  /// A new model `modelName` of `folder` for this screen: the engine's
  /// file through the platform's files (`ZORInteractableModel::Load`), an
  /// empty stand-in without a file manager.
  virtual std::unique_ptr<ZORInteractableModel> CreateModel(const char* modelName, const char* folder);
  void SetFramingMargin(float margin) { m_framingMargin = margin; }
  void SetLinksConnected() { m_linksConnected = true; }

  /// The screen's GUI: the text value `textValue` of the owner `textOwner`
  /// and, with a GUI, the UI and text layers (`FindLayer`).
  void UseLayers(const char* uiLayer, const char* textLayer, const char* textOwner, const char* textValue);
  /// The GUI's layer `name`, hidden at once; a missing one is the assertion
  /// `assertion`. Null without a GUI.
  Gui::Layer* FindLayer(const char* name, const char* assertion) const;
  /// The translation of `key` (the key itself without a string manager)
  /// into the text value, the text layer faded in.
  void ShowTranslatedText(const char* key);
  Gui::Layer* GetUILayer() const { return m_pUILayer; }
  Gui::Layer* GetTextLayer() const { return m_pTextLayer; }

 private:
  // Sets or clears the enabled flag of both windows and both scene roots.
  void EnableWindows(bool enabled);
  // The windows' and the mouse's part of `SetHidden`.
  void HideWindows(bool hide);
  void CreateEngineNodes();

  std::string m_name;
  ZORLogic* m_logic;
  Gui::Gui* m_gui;
  float m_framingMargin = kDefaultFramingMargin;
  std::unique_ptr<ZORInteractableModel> m_model;
  std::int32_t m_state = kClosed;
  std::int32_t m_active = 0;
  bool m_windowsEnabled = false;
  bool m_linksConnected = false;
  bool m_hidden = false;
  QyNodePtr m_ptrCamera;
  QyNodePtr m_ptrModelWindow;
  QyNodePtr m_ptrUIWindow;
  QyNodePtr m_ptrModelRoot;
  QyNodePtr m_ptrUIRoot;
  QyNodePtr m_ptrControl;
  std::unique_ptr<Gui::ValueOut<Gui::GString<char16_t>>> m_pText;
  Gui::Layer* m_pUILayer = nullptr;
  Gui::Layer* m_pTextLayer = nullptr;
};
