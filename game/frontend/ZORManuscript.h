#pragma once
// The manuscript screen.

#include <memory>
#include <string>

#include "game/frontend/ZORInteractableModelBase.h"
#include "gui/GString.h"

namespace Gui {
class Layer;
class MessageEmpty;
template <typename Owner, typename M>
class MessageSlot;
}  // namespace Gui

/// An old document shown as a 3D model whose every part can be examined:
/// hovering a part shows its localized description ("Selection" of the
/// owner "MANU"), clicking selects it, and the exit button (the "Exit"
/// signal of "Manuscript") closes the screen. The model is deleted when
/// the closing fade ends, so every showing loads it afresh. Owned by the
/// game logic. Main thread only.
class ZORManuscript : public ZORInteractableModelBase {
 public:
  static constexpr const char* kScreenName = "Manuscript";
  static constexpr const char* kFolder = "Data/Global/Graphics/Objects/Manuscript/";

  /// The screen of `logic` with its layers "MANU_Root_Layer",
  /// "MANU_Text_Layer" and "MANU_Exit_Layer" in `gui` (asserted
  /// "m_pUILayer", "m_pTextLayer", "m_pExitLayer"; each hidden at once).
  explicit ZORManuscript(ZORLogic* logic = nullptr, Gui::Gui* gui = nullptr);
  ~ZORManuscript() override;

  /// Shows the manuscript model `modelName`.
  void ShowManuscript(const char* modelName);
  /// Fades the exit layer in (`show`) or out; the screen stays as it is.
  virtual void ShowExit(bool show);
  /// Whether the exit button is shown: faded in by `Open` and
  /// `ShowExit(true)`, out by `Close`, `ShowExit(false)` and `Reset`.
  bool IsExitShown() const { return m_exitShown; }

  /// Every entity of the model may be picked.
  void ApplyPickFlags(QySgNode* entityRoot) override;
  /// The exit layer hidden, the last key forgotten, the model deleted.
  void Reset() override;
  /// The text whose key is the part's name.
  void ShowText(const char* partName) override;
  /// The exit layer fades out too.
  void Close() override;
  /// The exit layer fades in too.
  void Open() override;

  /// The key of the text shown last (empty after `Reset`).
  const std::string& GetLastKey() const { return m_lastKey; }

  /// The name of the image the cursor shows over the manuscript (empty:
  /// none).
  const char* GetImageName() const { return m_imageName.c_str(); }
  bool HasImageName() const { return !m_imageName.IsEmpty(); }
  void SetImageName(const char* name) { m_imageName.Assign(name); }

 private:
  void OnExit();

  std::unique_ptr<Gui::MessageSlot<ZORManuscript, Gui::MessageEmpty>> m_pExitSlot;
  Gui::Layer* m_pExitLayer = nullptr;
  std::string m_lastKey;
  Gui::GString<char> m_imageName;
  bool m_exitShown = false;
};
