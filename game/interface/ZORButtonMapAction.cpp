#include "game/interface/ZORButtonMapAction.h"

#include "xq/util/XQFatalError.h"

void ZORButtonMapAction::Set(std::int32_t actionID, std::int32_t imageID) {
  if (!ZORIsValidActionId(actionID)) {
    // A negative id fails the same check: it would index the action table.
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "actionID < ZOR_BM_ACTION_NUMBER_OF");
    return;
  }
  m_actionID = actionID;
  m_imageID = imageID == -1 ? actionID : imageID;
}
