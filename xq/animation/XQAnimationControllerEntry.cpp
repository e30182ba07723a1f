/*
 * Manages one entry's instance, which it owns, and its counted hold on the animation. The held
 * pointer is kept apart from the public m_animation, so the right hold is given back even after
 * that field is reassigned. The model is saved as an id and the instance as a chunk of its own.
 * Loading resolves the animation and model first, then creates an instance from them and reads its
 * state.
 */
#include "xq/animation/XQAnimationControllerEntry.h"

#include "xq/animation/XQAnimation.h"
#include "xq/animation/XQAnimationInstance.h"
#include "xq/animation/XQModelIds.h"
#include "xq/util/XQSaveItemsT.h"

XQAnimationControllerEntry::~XQAnimationControllerEntry() {
  // The instance goes first, while the hold still keeps its animation alive; the release below may
  // destroy the animation.
  delete m_instance;
  XQAnimation::Release(m_heldAnimation);
}

void XQAnimationControllerEntry::HoldAnimation() {
  // Makes repeated calls harmless: one entry takes at most one hold on the same animation.
  if (m_heldAnimation == m_animation) return;
  if (m_animation) m_animation->Hold();
  XQAnimation::Release(m_heldAnimation);
  m_heldAnimation = m_animation;
}

XQSaveItems& XQAnimationControllerEntry::GetSaveItems() {
  using Entry = XQAnimationControllerEntry;
  using Items = XQSaveItemsT<Entry>;
  static Items items(nullptr, "XQAnimationControllerEntry");
  if (!items.HasItems()) {
    // The animation and the model come before the instance, which needs both.
    items.AddSingleItem<Items::TypeAnimPtr<XQAnimation>>(&Entry::m_animation, "m_animation", -1);
    items.AddSingleItem<Items::TypeT<float>>(&Entry::m_startTimeDelay, "m_startTimeDelay", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&Entry::m_startAsLooping, "m_startAsLooping", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&Entry::m_handle, "m_handle", -1);
    items.AddVirtItem<Items::TypeT<unsigned int>>(&Entry::GetModelId, &Entry::SetModelId, "Model(Virt)", -1);
    items.AddHackItem(&Entry::SaveInstance, &Entry::LoadInstance, "Instance(Hack)", -1);
  }
  return items;
}

unsigned int XQAnimationControllerEntry::GetModelId() const {
  XQModelIds* ids = XQGetModelIds();
  if (!m_model || !ids) return 0xFFFFFFFFu;
  return static_cast<unsigned int>(ids->FindLogicObjectIdOfModel(m_model));
}

void XQAnimationControllerEntry::SetModelId(unsigned int id) {
  XQModelIds* ids = XQGetModelIds();
  m_model =
      (id == 0xFFFFFFFFu || !ids) ? nullptr : ids->GetModelOfLogicObjectId(static_cast<std::int32_t>(id));
  // Kept for LoadInstance, which runs later in the list. An id of 7 that finds no model sets the
  // flag, while 0xFFFFFFFF clears it.
  m_savedModelMissing = id != 0xFFFFFFFFu && !m_model;
}

std::uint32_t XQAnimationControllerEntry::SaveInstance(const XQSaveItemsWriteContext& context) {
  if (!m_instance) return 0;
  return XQAnimationInstance::SaveToChunk(m_instance, context.m_saveGame, 0);
}

bool XQAnimationControllerEntry::LoadInstance(const XQSaveItemsReadContext& context,
                                              const XQSaveGameChunkHeader& chunk) {
  // A saved instance whose entry names a model that no logic object has is a
  // damaged save, refused rather than played on nothing. (An entry saved
  // without a model, lip sync on a face, plays as it was saved.)
  if (m_savedModelMissing) {
    SetInstance(nullptr);
    return false;
  }
  SetInstance(m_animation ? m_animation->CreateInstance(m_model) : nullptr);
  if (!m_instance) return false;
  // The instance's items are read relative to its own chunk, one nesting level deeper than the
  // entry.
  const XQSaveItemsReadContext nested{context.m_image, &chunk, context.m_depth + 1};
  if (m_instance->GetSaveItems().ReadFromChunk(m_instance, nested) != XQSaveItems::kLoadOk) {
    SetInstance(nullptr);
    return false;
  }
  m_instance->ResyncAfterLoad();
  return true;
}

void XQAnimationControllerEntry::SetInstance(XQAnimationInstance* instance) {
  // Without this test, setting the same instance again would delete it and keep a dangling
  // pointer.
  if (instance == m_instance) return;
  delete m_instance;
  m_instance = instance;
}
