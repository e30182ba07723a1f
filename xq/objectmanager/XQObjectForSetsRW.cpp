#include "xq/objectmanager/XQObjectForSetsRW.h"

#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionUnitPolygonalQyDynamic.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQModelQy.h"
#include "xq/objectmanager/XQObjectAnimator.h"
#include "xq/objectmanager/XQSimpleRouter.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

XQObjectForSetsRW::~XQObjectForSetsRW() {
  delete m_objectAnimator;
}

XQSaveItems& XQObjectForSetsRW::GetSaveItems() {
  using Items = XQSaveItemsT<XQObjectForSetsRW>;
  static Items items(&XQObjectForSets::GetSaveItems(), "XQObjectForSetsRW");
  if (!items.HasItems()) items.AddPtrItem(&XQObjectForSetsRW::m_objectAnimator, "m_objectAnimator", -1);
  return items;
}

namespace {
// The bone the runtime objects refer their moves to.
constexpr std::int32_t kReferenceBone = 6000;
}  // namespace

void XQObjectForSetsRW::SetModel(XQModel* model) {
  // Routes belong to the model the object shows: a new one starts idle.
  delete m_router;
  m_router = new XQSimpleRouter(this);

  AttachModel(model);
  m_referenceBoneId = model && model->FindBone(kReferenceBone) != -1 ? kReferenceBone : -1;
}

int XQObjectForSetsRW::RemoveModel() {
  delete m_router;
  m_router = nullptr;

  return XQObject::RemoveModel();
}

void XQObjectForSetsRW::Update(float dt) {
  if (m_router) m_router->Update(dt);

  XQObject::Update(dt);
}

template <class Visit>
void XQObjectForSetsRW::ForEachDynamicUnitModel(Visit visit) {
  if (!m_collisionModel) return;
  // Looked up only when the polygonal array reaches level 0: a lookup past
  // the end would grow it.
  if (m_collisionModel->GetNumSecondaryLevels() == 0) return;
  const XQCollisionLevel* level = m_collisionModel->GetLevel(POLYGONAL_COLLISION_LEVEL(0));
  if (!level) return;
  for (std::uint32_t i = 0; i < level->GetNumUnits(); ++i) {
    XQCollisionUnit* unit = level->GetUnit(i);
    if (!unit || unit->GetKind() != 4) continue;
    if (auto* dynamic = dynamic_cast<XQCollisionUnitPolygonalQyDynamic*>(unit)) {
      if (XQModelQy* model = dynamic->GetModel()) visit(*model);
    }
  }
}

void XQObjectForSetsRW::UpdateModels() {
  XQObject::UpdateModels();
  ForEachDynamicUnitModel([](XQModelQy& model) { model.Refresh(); });
}

void XQObjectForSetsRW::ReportNoSkeletalController(const char* operation) {
  if (GetModel()) {
    const char* modelName = GetModel()->GetName();
    XQFatalError(
        __FILE__, __LINE__,
        "XQObjectForSetsRW::%s('%s') - object has no skeletal animation controller (dff has not been "
        "exported with a hierarchy).",
        operation, modelName ? modelName : "");
  } else {
    XQFatalError(
        __FILE__, __LINE__,
        "XQObjectForSetsRW::%s() - object has no skeletal animation controller (no model has been set "
        "on this object so it's not live).",
        operation);
  }
}

void XQObjectForSetsRW::SetSkeletalStateToAnimationEnd(const char* /*name*/) {
  if (!m_skeletalAnimationController) {
    ReportNoSkeletalController("SetSkeletalStateToAnimationEnd");
    return;
  }
  m_skeletalAnimationController->RemoveAllEntries();
}

void XQObjectForSetsRW::PlaySkeletalAnimation(const char* /*file*/, bool /*looped*/, float /*startTime*/,
                                              const XQMatrix4* /*root*/, int playFlags) {
  if (!m_skeletalAnimationController) {
    ReportNoSkeletalController("PlaySkeletalAnimation");
    return;
  }
  static_cast<void>(playFlags);
}

bool XQObjectForSetsRW::UpdateSkeletalAnimationFinished(float /*dt*/, float& overrun) {
  overrun = 0.0f;
  XQ_ASSERT(m_skeletalAnimationController);
  if (!m_skeletalAnimationController) return true;
  if (m_skeletalAnimationController->m_numberOfEntries > 0) return false;
  m_skeletalAnimationController->RemoveAllEntries();
  return true;
}
