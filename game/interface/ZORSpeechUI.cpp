/*
 * Passes the speech menu's items and text out to the GUI and turns the control's clicks and
 * highlights into calls on the menu. Init has to run first, as it finds the layer and makes the
 * outputs and the input slots. The input handlers only set the current item or note a click; the
 * menu acts on that in a later step.
 */
#include "game/interface/ZORSpeechUI.h"

#include "game/interface/MessageLinear.h"
#include "game/interface/ZORIconMenuRecord.h"
#include "game/interface/ZORLinearButtonMenu.h"
#include "game/interface/ZORSpeechMenu.h"
#include "game/logic/ZORLogic.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/MessageSlot.h"
#include "gui/Signal.h"
#include "gui/ValueOut.h"
#include "xq/util/XQFatalError.h"

namespace {

constexpr const char* kSpeechUIOwner = "TALK";

}  // namespace

ZORSpeechUI::ZORSpeechUI() = default;

// Defined here, where the signal, slot and output types are complete; the header only declares
// them, and unique_ptr needs the full type to delete one.
ZORSpeechUI::~ZORSpeechUI() = default;

void ZORSpeechUI::Init(Gui::Gui* gui, ZORLogic* logic) {
  m_pText = std::make_unique<Gui::ValueOut<Gui::GString<char16_t>>>(gui ? &gui->GetValueManager() : nullptr,
                                                                    kSpeechUIOwner, "Text");
  m_pLogic = logic;
  m_pGui = gui;
  m_pSpeechLayer = nullptr;
  if (gui) {
    m_pSpeechLayer = gui->FindLayer("TALK_Root_Layer");
    if (!m_pSpeechLayer) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_pSpeechLayer");
    // Should the error call return, the view goes on without a layer; the methods below test for
    // null.
    if (m_pSpeechLayer) m_pSpeechLayer->SetVisible(false);
  }
  m_pItems.reset(Gui::NewSignal<Gui::MessageLinear>(gui, kSpeechUIOwner, "ItemsMessage"));
  m_pSetSelected.reset(Gui::NewSignal<Gui::MessageInt>(gui, kSpeechUIOwner, "SetSelected"));
  Gui::EventManager* events = gui ? &gui->GetEventManager() : nullptr;
  using Slot = Gui::MessageSlot<ZORSpeechUI, Gui::MessageInt>;
  m_pLeftSelect =
      std::make_unique<Slot>(events, kSpeechUIOwner, "LeftSelect", this, &ZORSpeechUI::OnLeftSelect);
  m_pRightSelect =
      std::make_unique<Slot>(events, kSpeechUIOwner, "RightSelect", this, &ZORSpeechUI::OnRightSelect);
  m_pHighlight = std::make_unique<Slot>(events, kSpeechUIOwner, "Highlight", this, &ZORSpeechUI::OnHighlight);
}

void ZORSpeechUI::ConnectLinks() {
  ZORInterfaceView::ConnectLinks();
  if (m_pGui && m_pSpeechLayer) m_pGui->ConnectLinks(m_pSpeechLayer);
}

void ZORSpeechUI::SetHidden(bool hidden) {
  ZORInterfaceView::SetHidden(hidden);
  if (m_pSpeechLayer) m_pSpeechLayer->SetEnabled(!hidden);
}

void ZORSpeechUI::ShowLayer() {
  if (m_pSpeechLayer) m_pSpeechLayer->Fade(true);
}

void ZORSpeechUI::HideLayer() {
  if (m_pSpeechLayer) m_pSpeechLayer->Fade(false);
}

void ZORSpeechUI::SetText(const char16_t* text) {
  if (m_pText) m_pText->Set(Gui::GString<char16_t>(text ? text : u""));
}

const Gui::GString<char16_t>& ZORSpeechUI::GetText() const {
  static const Gui::GString<char16_t> empty;
  return m_pText ? m_pText->GetValue() : empty;
}

void ZORSpeechUI::RefreshItems(ZORSpeechMenu* menu) {
  XQ_ASSERT(menu);
  if (!menu || !m_pItems) return;
  Gui::MessageLinear clear(1, "");
  m_pItems->Send(clear);
  const ZORLinearButtonMenu& icons = menu->GetIcons();
  for (std::int32_t i = 0; i < icons.GetCount(); ++i) {
    const char* name = icons.GetRecord(i)->GetNameCopy();
    // A nameless item is still sent, as an empty text, so the number of items sent equals the
    // menu's count and positions agree with its indices.
    Gui::MessageLinear item(0, name ? name : "");
    m_pItems->Send(item);
  }
}

// Asked anew for each message, since the menu is replaced when the game logic restarts and a
// stored pointer would dangle.
ZORSpeechMenu* ZORSpeechUI::Menu() const {
  return m_pLogic ? m_pLogic->GetSpeechMenu() : nullptr;
}

void ZORSpeechUI::OnLeftSelect(Gui::MessageInt& message) {
  if (ZORSpeechMenu* menu = Menu()) {
    // The item is set before the click is noted, because the noted click carries no index: the
    // menu later chooses whatever is current.
    menu->SetCurrent(message.value);
    menu->RequestChooseClick();
  }
}

void ZORSpeechUI::OnRightSelect(Gui::MessageInt& message) {
  // A right click only moves the highlight and chooses nothing.
  if (ZORSpeechMenu* menu = Menu()) menu->SetCurrent(message.value);
}

void ZORSpeechUI::OnHighlight(Gui::MessageInt& message) {
  if (ZORSpeechMenu* menu = Menu()) menu->SetCurrent(message.value);
}
