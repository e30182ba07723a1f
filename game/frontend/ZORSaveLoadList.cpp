#include "game/frontend/ZORSaveLoadList.h"

#include <utility>

#include "engine/common/QyFloatToInt.h"
#include "gui/DataManager.h"
#include "gui/Gui.h"
#include "gui/SingleTexture.h"

ZORSaveLoadList::ZORSaveLoadList(const Gui::ControlDef& definition) : Gui::Control(definition) {}

ZORSaveLoadList::~ZORSaveLoadList() {
  ClearRows();
}

void ZORSaveLoadList::Init(const Gui::ControlDef& definition) {
  Gui::Gui* gui = GetGui();
  const Gui::GuiArray<Gui::GString<char>>& data = definition.GetData();
  const auto texture = [&](std::uint32_t index) -> Gui::Texture* {
    return gui && index < data.GetCount() ? Gui::GetTexture(gui->GetDataManager(), data[index].c_str())
                                          : nullptr;
  };
  m_pRowTexture = texture(0);
  m_pDeleteTexture = texture(1);
  m_pDeleteHighlightTexture = texture(2);
  m_rowWidth = 300.0f;
  m_rowHeight = 100.0f;
  if (Gui::SingleTexture* backdrop = m_pRowTexture ? m_pRowTexture->AsSingleTexture() : nullptr) {
    m_rowWidth = static_cast<float>(backdrop->GetRect().width);
    m_rowHeight = static_cast<float>(backdrop->GetRect().height);
  }
  m_pFont = nullptr;
  if (gui && definition.GetFonts().GetCount() > 0)
    m_pFont = Gui::LoadFontDef(gui->GetDataManager(), definition.GetFonts()[0].c_str());
  m_pImageW = CreateValueIn<std::int32_t>("ImageW", 128);
  m_pImageH = CreateValueIn<std::int32_t>("ImageH", 96);
  m_pEmptyImage = CreateValueIn<Gui::GString<char>>("EmptyImage", Gui::GString<char>());
  AddMessageSlot("HandleMessage", this, &ZORSaveLoadList::OnHandleMessage);
  ClearRows();
}

void ZORSaveLoadList::OnHandleMessage(MessageSaveLoad& message) {
  if (message.command == 0) {
    AddRow(message.thumbnail, message.title, message.description, message.time, message.id, message.sortKey);
  } else if (message.command == 1) {
    ClearRows();
  }
}

void ZORSaveLoadList::ClearRows() {
  for (std::uint32_t i = 0; i < m_rows.GetCount(); ++i) delete m_rows[i];
  m_rows.Clear();
}

void ZORSaveLoadList::AddRow(XQTexture* thumbnail, const Gui::GString<char16_t>& title,
                             const Gui::GString<char16_t>& description, const Gui::GString<char16_t>& time,
                             std::int32_t id, double sortKey) {
  auto* row = new ZORSaveLoadEntry(GetGui());
  m_rows.Append(row);
  row->id = id;
  row->sortKey = sortKey;
  for (Gui::TextRender* text : {&row->title, &row->description, &row->time}) {
    text->SetCentering(false, false);
    text->SetFont(m_pFont);
  }
  row->backdrop.SetSize(QyFloatToInt(m_rowWidth), QyFloatToInt(m_rowHeight));
  row->backdrop.AddTexture(m_pRowTexture);
  Gui::SingleTexture* deleteImage = m_pDeleteTexture ? m_pDeleteTexture->AsSingleTexture() : nullptr;
  if (id >= 0 && deleteImage) {
    row->deleteButton.SetSize(deleteImage->GetRect().width, deleteImage->GetRect().height);
    row->deleteButton.AddTexture(m_pDeleteTexture);
    row->deleteButton.AddTexture(m_pDeleteHighlightTexture);
  } else {
    row->deleteButton.SetSize(0, 0);
  }
  row->thumbnail.SetSize(m_pImageW->Get(), m_pImageH->Get());
  const Gui::GString<char>& emptyImage = m_pEmptyImage->Get();
  if (thumbnail) {
    row->thumbnailTexture = new Gui::SingleTexture("", thumbnail);
    row->thumbnail.AddTexture(row->thumbnailTexture);
    row->thumbnail.SetColour(Gui::GuiColour{255, 255, 255, 255});
  } else if (!emptyImage.IsEmpty()) {
    row->ownsThumbnailTexture = false;
    row->thumbnailTexture =
        GetGui() ? Gui::GetTexture(GetGui()->GetDataManager(), emptyImage.c_str()) : nullptr;
    row->thumbnail.AddTexture(row->thumbnailTexture);
    row->thumbnail.SetColour(Gui::GuiColour{255, 255, 255, 255});
  } else {
    row->thumbnail.SetColour(Gui::GuiColour{0, 0, 0, 255});
  }
  row->title.SetText(std::u16string_view(title.c_str(), title.Length()));
  row->description.SetText(std::u16string_view(description.c_str(), description.Length()));
  row->time.SetText(std::u16string_view(time.c_str(), time.Length()));
  SortRows();
}

void ZORSaveLoadList::SortRows() {
  const std::uint32_t count = m_rows.GetCount();
  if (count < 2) return;
  for (std::uint32_t pass = 0; pass + 1 < count; ++pass) {
    for (std::uint32_t j = 0; j + pass + 1 < count; ++j) {
      const double first = m_rows[j]->sortKey;
      const double second = m_rows[j + 1]->sortKey;
      if ((first != 0.0 && first < second) || (second == 0.0 && count > 3))
        std::swap(m_rows[j], m_rows[j + 1]);
    }
  }
}
