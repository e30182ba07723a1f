#pragma once
// The front end's list of saved games.

#include <cstdint>

#include "game/frontend/MessageSaveLoad.h"
#include "game/frontend/ZORSaveLoadEntry.h"
#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/GuiArray.h"

class XQTexture;

namespace Gui {
class GuiFont;
class Texture;
}  // namespace Gui

/// A control of type "ZORSaveLoadList" holding saved-game rows, filled by
/// "HandleMessage" (command 0 adds a row, 1 deletes every row) and kept in
/// descending order of sort key. The Data textures are the row backdrop,
/// the delete button and its highlight; the first font serves every row.
class ZORSaveLoadList : public Gui::Control {
 public:
  explicit ZORSaveLoadList(const Gui::ControlDef& definition);
  ~ZORSaveLoadList() override;
  void Init(const Gui::ControlDef& definition) override;
  void Update(float /*seconds*/) override {}
  void Render() override {}

  void AddRow(XQTexture* thumbnail, const Gui::GString<char16_t>& title,
              const Gui::GString<char16_t>& description, const Gui::GString<char16_t>& time, std::int32_t id,
              double sortKey);
  void ClearRows();
  void SortRows();

  const Gui::GuiArray<ZORSaveLoadEntry*>& GetRows() const { return m_rows; }
  float GetRowWidth() const { return m_rowWidth; }
  float GetRowHeight() const { return m_rowHeight; }

 private:
  void OnHandleMessage(MessageSaveLoad& message);

  Gui::GuiArray<ZORSaveLoadEntry*> m_rows;
  float m_rowWidth = 300.0f;
  float m_rowHeight = 100.0f;
  Gui::Texture* m_pRowTexture = nullptr;
  Gui::Texture* m_pDeleteTexture = nullptr;
  Gui::Texture* m_pDeleteHighlightTexture = nullptr;
  Gui::GuiFont* m_pFont = nullptr;
  Gui::ValueIn<std::int32_t>* m_pImageW = nullptr;
  Gui::ValueIn<std::int32_t>* m_pImageH = nullptr;
  Gui::ValueIn<Gui::GString<char>>* m_pEmptyImage = nullptr;
};
