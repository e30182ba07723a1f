#pragma once
// The front end's list of saved games.

#include <cstdint>

#include "game/frontend/MessageSaveLoad.h"
#include "game/frontend/ZORSaveLoadEntry.h"
#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/GuiArray.h"
#include "gui/GuiColour.h"
#include "gui/Vector2.h"

class XQTexture;

namespace Gui {
class GuiFont;
class MouseState;
template <typename M>
class Signal;
class Texture;
}  // namespace Gui

/// A control of type "ZORSaveLoadList": a vertical, scrollable list of
/// saved-game rows (backdrop, thumbnail, three lines of text and, for real
/// saves, a delete icon), filled by "HandleMessage" (command 0 adds a row,
/// 1 deletes every row) and kept newest first with the new-save row on top.
/// A click on a row sends its save index on "OnSelectRow", a click on its
/// delete icon on "OnDeleteRow". The Data textures are the row backdrop, the
/// delete icon and its hovered picture; the first font serves every row.
class ZORSaveLoadList : public Gui::Control {
 public:
  explicit ZORSaveLoadList(const Gui::ControlDef& definition);
  ~ZORSaveLoadList() override;
  void Init(const Gui::ControlDef& definition) override;
  /// The wheel, the rows that fit and the layout of the rows shown.
  void Update(float seconds) override;
  /// Draws the rows shown.
  void Render() override;
  void OnHoverStart() override {}
  void OnHoverStop() override {}
  void OnLeftReleased() override;
  void OnMouseExit() override;
  void OnMouseMove(const Gui::MouseState& mouse) override;
  bool IsInteractive() const override { return true; }

  void AddRow(XQTexture* thumbnail, const Gui::GString<char16_t>& title,
              const Gui::GString<char16_t>& description, const Gui::GString<char16_t>& time, std::int32_t id,
              double sortKey);
  void ClearRows();
  void SortRows();
  /// Moves the first row shown by `step`, kept within the rows.
  void Scroll(std::int32_t step);

  const Gui::GuiArray<ZORSaveLoadEntry*>& GetRows() const { return m_rows; }
  float GetRowWidth() const { return m_rowWidth; }
  float GetRowHeight() const { return m_rowHeight; }
  std::int32_t GetFirstVisible() const { return m_firstVisible; }
  std::int32_t GetVisibleCount() const { return m_visibleCount; }
  /// The row under the mouse counted from the first row shown; -1: none.
  std::int32_t GetHovered() const { return m_hovered; }
  bool IsDeleteHovered() const { return m_bDeleteHovered; }

 private:
  void OnHandleMessage(MessageSaveLoad& message);
  /// Gap plus row height; below 1 no row is shown or hovered.
  std::int32_t RowPitch() const;
  void ComputeVisibleCount();
  /// The row shown `hovered` rows below the first, or null.
  ZORSaveLoadEntry* RowAt(std::int32_t hovered) const;

  Gui::GuiArray<ZORSaveLoadEntry*> m_rows;
  std::int32_t m_firstVisible = 0;
  std::int32_t m_visibleCount = 0;
  std::int32_t m_hovered = -1;
  bool m_bDeleteHovered = false;
  float m_wheel = 0.0f;
  float m_rowWidth = 300.0f;
  float m_rowHeight = 100.0f;
  Gui::Texture* m_pRowTexture = nullptr;
  Gui::Texture* m_pDeleteTexture = nullptr;
  Gui::Texture* m_pDeleteHighlightTexture = nullptr;
  Gui::GuiFont* m_pFont = nullptr;
  Gui::ValueIn<std::int32_t>* m_pImageW = nullptr;
  Gui::ValueIn<std::int32_t>* m_pImageH = nullptr;
  Gui::ValueIn<Gui::Vector2>* m_pThumbOffset = nullptr;
  Gui::ValueIn<Gui::Vector2>* m_pDeleteOffset = nullptr;
  Gui::ValueIn<std::int32_t>* m_pGap = nullptr;
  Gui::ValueIn<Gui::GString<char>>* m_pEmptyImage = nullptr;
  Gui::ValueIn<Gui::GuiColour>* m_pHoverColour = nullptr;
  Gui::ValueIn<Gui::GuiColour>* m_pSelColour = nullptr;
  Gui::ValueIn<Gui::GuiColour>* m_pDimColour = nullptr;
  Gui::ValueIn<std::int32_t>* m_pTextSubSz = nullptr;
  Gui::ValueIn<std::int32_t>* m_pTextTitleSz = nullptr;
  Gui::ValueIn<Gui::Vector2>* m_pTextTitleOff = nullptr;
  Gui::Signal<Gui::MessageInt>* m_pOnSelectRow = nullptr;
  Gui::Signal<Gui::MessageInt>* m_pOnDeleteRow = nullptr;
};
