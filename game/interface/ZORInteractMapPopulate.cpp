/*
 * Fills the action list anew for the player's current mode, and turns the ids in that list into
 * icons. Most modes follow one sequence: clear the list, add movements or the object's scripted
 * actions, then arrange. The modes that set the availability flag themselves do it as their last
 * step or after emptying the list. The icon getters share one lazily filled table and check every
 * id against its bounds before indexing, because ids come from script data.
 */
#include "game/interface/ZORInteractMapPopulate.h"

#include "game/characters/ZORActor.h"
#include "game/frontend/ZORCommonUIComponents.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/logic/ZORLogic.h"
#include "xq/graphics/XQTexture.h"
#include "xq/util/XQFatalError.h"

namespace {

bool IsImageId(std::int32_t imageID) {
  return imageID >= 0 && imageID < ZOR_BM_IMAGE_NUMBER_OF;
}

}  // namespace

// Fills the mutable table once per map, so a texture changed later in the common components is not
// picked up. There is no locking.
const std::array<XQTexture*, ZOR_BM_IMAGE_NUMBER_OF>& ZORInteractMapPopulate::Icons() const {
  if (!m_iconsCopied) {
    const ZORCommonUIComponents& components = ZORCommonUIComponents::Instance();
    for (std::size_t i = 0; i < m_icons.size(); ++i)
      m_icons[i] = components.GetTexture(static_cast<std::uint32_t>(i));
    m_iconsCopied = true;
  }
  return m_icons;
}

XQTexture* ZORInteractMapPopulate::GetIconForImage(std::int32_t imageID) const {
  // Image ids come from script variables.
  if (!IsImageId(imageID)) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "imageID < ZOR_BM_IMAGE_NUMBER_OF");
    // Reached only when the fatal error handler returns, so callers must accept null.
    return nullptr;
  }
  return Icons()[static_cast<std::size_t>(imageID)];
}

XQTexture* ZORInteractMapPopulate::GetIconForAction(const ZORButtonMapAction& action) const {
  if (IsImageId(action.m_imageID)) return Icons()[static_cast<std::size_t>(action.m_imageID)];
  // Called only for its report; the result is dropped. Image 30 with action 11 is reported here
  // and then gives icon 11, while two ids out of range give null.
  GetIconForImage(action.m_imageID);
  return IsImageId(action.m_actionID) ? Icons()[static_cast<std::size_t>(action.m_actionID)] : nullptr;
}

const char* ZORInteractMapPopulate::GetFirstIcon() const {
  if (m_numActions <= 0) return nullptr;
  const ZORButtonMapAction& first = m_actions[0];
  // Asked every step for the cursor: a bad image id is not reported here.
  const std::int32_t imageID = IsImageId(first.m_imageID) ? first.m_imageID : first.m_actionID;
  if (!IsImageId(imageID)) return nullptr;
  const XQTexture* icon = Icons()[static_cast<std::size_t>(imageID)];
  return icon ? icon->GetName() : nullptr;
}

void ZORInteractMapPopulate::ReadObjectActions(const char* objectName) {
  for (const char* variable : kActionVariables) ReadActionsFromVariable(objectName, variable);
}

void ZORInteractMapPopulate::PopulateFreeRoaming(const char* const* objectName) {
  ClearActions();
  AddMovementActions();
  const auto* actor = dynamic_cast<const ZORActor*>(GetPlayerActor());
  // A failed cast counts as not busy, so the object's actions are still read. A busy actor keeps
  // just the movements added above.
  if (*objectName && !(actor && actor->IsBusy())) ReadObjectActions(*objectName);
  ArrangeActions();
}

void ZORInteractMapPopulate::PopulateInScene(const char* const* /*objectName*/) {
  ResetActions();
  m_actionsAvailable = 0;
  m_updated = 0;
}

void ZORInteractMapPopulate::PopulateStatic(const char* const* objectName) {
  // Returns before clearing, so without an object the earlier actions stay as they were.
  if (!*objectName) return;
  ClearActions();
  ReadObjectActions(*objectName);
  ArrangeActions();
}

void ZORInteractMapPopulate::PopulateIndisposed(const char* const* objectName) {
  ClearActions();
  const std::int32_t result = AddIndisposedActions(objectName);
  ArrangeActions();
  // Set after arranging so that this result decides: with 0 the actions stay in the list but count
  // as unavailable.
  m_actionsAvailable = result != 0 ? 1 : 0;
}

void ZORInteractMapPopulate::PopulateInventory(const char* const* /*objectName*/) {
  // The menu that has the input along the inventory's chain puts in its
  // item actions.
  ZORLogic* logic = GetLogic();
  if (logic && logic->GetInventoryManager()->HasCurrentInventory())
    logic->GetCurrentInventory()->PopulateActiveMenu();
  // Set even when there is no current inventory and no menu was asked to add anything.
  m_actionsAvailable = 1;
}

void ZORInteractMapPopulate::PopulateHeavyProp(const char* const* objectName) {
  PopulateInventory(objectName);
}

void ZORInteractMapPopulate::PopulateSpeechMenu(const char* const* /*objectName*/) {
  ClearActions();
  AddAction(ZOR_BM_ACTION_TALK, 15);
  ArrangeActions();
  m_actionsAvailable = 1;
}

void ZORInteractMapPopulate::PopulateScreen(const char* const* /*objectName*/) {
  ResetActions();
  m_actionsAvailable = 1;
}
