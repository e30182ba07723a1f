/*
 * Keeps a small book of contacts in step with a list control that it reaches only through signals.
 * A new name passes its checks first and is then stored and sent, so a refused name changes
 * neither side. A pick comes back through a slot and is held as a name plus a flag until the
 * scripts clear it.
 */
#include "game/interface/ZORPDAPhone.h"

#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicObject.h"
#include "gui/Gui.h"
#include "gui/GuiString.h"
#include "gui/Layer.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQStringFunctions.h"

namespace {

constexpr const char* kPDAPhoneOwner = "PDA_PHONE";

// The reporter may return, so callers must still leave or guard against null after this call.
void AssertFailed(const char* what) {
  XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", what);
}

}  // namespace

ZORPDAPhone::ZORPDAPhone(Gui::Gui* gui) {
  m_pEntries.reset(Gui::NewSignal<Gui::MessageListBoxEntry>(gui, kPDAPhoneOwner, "SendMessage"));
  using Slot = Gui::MessageSlot<ZORPDAPhone, Gui::MessageText>;
  m_pOnPhone = std::make_unique<Slot>(gui ? &gui->GetEventManager() : nullptr, kPDAPhoneOwner, "OnPhone",
                                      this, &ZORPDAPhone::OnPhone);
  if (gui) {
    m_pPhoneLayer = gui->FindLayer("PDAL_Phone");
    if (!m_pPhoneLayer) AssertFailed("m_pPhoneLayer");
    if (m_pPhoneLayer) m_pPhoneLayer->Hide();
  }
}

ZORPDAPhone::~ZORPDAPhone() = default;

void ZORPDAPhone::Show() {
  if (m_pPhoneLayer) m_pPhoneLayer->Show();
  m_shown = true;
}

void ZORPDAPhone::Hide() {
  if (m_pPhoneLayer) m_pPhoneLayer->Hide();
  m_shown = false;
}

void ZORPDAPhone::AddEntry(const char* name) {
  if (!name) {
    AssertFailed("itemName");
    return;
  }
  // Searched before the size check, so repeating a known name is silent even when the book is
  // full.
  for (const std::string& entry : m_entries) {
    if (XQStringsEqualNoCase(entry.c_str(), name)) return;
  }
  if (m_entries.size() >= kMaxEntries) {
    XQFatalError(__FILE__, __LINE__, "Phone Menu now full, trying to add '%s'", name);
    return;
  }
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  XQStateVariables* variables = logic ? logic->GetStateVariables() : nullptr;
  // The default of -1 makes a missing name, a missing variable table and a stored negative number
  // fail the same check below.
  const std::int32_t textID =
      variables ? variables->GetIntegerOr("icon_text", name, XQNDS_NOT_AN_ARRAY, -1) : -1;
  if (textID < 0) {
    AssertFailed("textID >= 0");
    return;
  }
  ZORLogicCore* core = ZORLogicObject::GetZORLogicCore();
  const char16_t* displayName = core ? core->FindText(textID) : nullptr;
  if (!displayName) {
    AssertFailed("displayName");
    return;
  }
  m_entries.emplace_back(name);
  Gui::MessageListBoxEntry message;
  Gui::ToWide(name, message.text0);
  message.text1.Assign(displayName);
  message.string0.Assign(name);
  message.value = kCommandAdd;
  Send(message);
}

void ZORPDAPhone::ClearEntries() {
  Gui::MessageListBoxEntry message;
  message.value = kCommandRemoveAll;
  Send(message);
  m_entries.clear();
}

bool ZORPDAPhone::IsPickedName(const char* name) const {
  // The flag is needed because ClearPicked leaves the old name in place.
  return m_picked && name && XQStringsEqualNoCase(m_pickedName.c_str(), name);
}

void ZORPDAPhone::OnPhone(Gui::MessageText& message) {
  Gui::GString<char> picked;
  Gui::ToNarrow(message.value.c_str(), picked);
  // The converted string's pointer can be null, and a std::string must not be assigned from null.
  m_pickedName = picked.c_str() ? picked.c_str() : "";
  m_picked = true;
}

void ZORPDAPhone::Send(Gui::MessageListBoxEntry& message) {
  if (m_pEntries) m_pEntries->Send(message);
}
