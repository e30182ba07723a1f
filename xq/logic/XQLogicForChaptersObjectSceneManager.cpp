#include "xq/logic/XQLogicForChaptersObjectSceneManager.h"

#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/util/XQSaveItemsT.h"

XQSaveItems& XQLogicForChaptersObjectSceneManager::GetSaveItems() {
  using Items = XQSaveItemsT<XQLogicForChaptersObjectSceneManager>;
  static Items items(&XQLogicObjectBase::GetBaseSaveItems(), "XQLogicForChaptersObjectSceneManager");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeAbsTime32>(&XQLogicForChaptersObjectSceneManager::m_sceneTimeToWaitUntil,
                                              "m_sceneTimeToWaitUntil", -1);
  }
  return items;
}

void XQLogicForChaptersObjectSceneManager::SetWaitTarget(float x) {
  m_sceneTimeToWaitUntil = XQLogicObject::GetLogic()->GetLogicClock() - x;
}
