/*
 * Tracks the process's material manager, makes temporary materials and puts the device into the
 * default render state. The first object constructed stays the instance until it is destroyed.
 * Copying starts from the virtual AllocTempMaterial, so a derived manager that overrides
 * allocation changes copies too.
 */
#include "engine/render/QyMaterialManagerBase.h"

#include "engine/common/QyFatal.h"
#include "engine/core/QyClassDesc.h"
#include "engine/render/QyDefMaterialHeader.h"
#include "engine/render/QyDefMaterialNode.h"
#include "engine/render/QyDeviceState.h"

QyMaterialManagerBase* QyMaterialManagerBase::ms_pInstance = nullptr;

QyMaterialManagerBase::QyMaterialManagerBase() {
  SetPriority(QY_MATERIAL_MANAGER_PRIORITY);
  // The prototype of the material manager class is made after the static
  // object; it is never the manager.
  if (!ms_pInstance) ms_pInstance = this;
}

QyMaterialManagerBase::~QyMaterialManagerBase() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyMaterialManagerBase& QyMaterialManagerBase::Get() {
  if (!ms_pInstance) {
    QyReportFatal(__FILE__, __LINE__, "QyMaterialManagerBase::Get: there is no material manager");
  }
  // Relies on QyReportFatal not returning, since the pointer is null on that path.
  return *ms_pInstance;
}

QY_DEFINE_CLASS_BY_IDENTITY(QyMaterialManagerBase, QyManagerBase, "QMAM", 240)

int QyMaterialManagerBase::Init() {
  SetName("QyMaterialManager");
  // Called from the base class, so a derived manager also takes this class's identity.
  SetClassIdentity(StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyDefMaterialNode::StaticClassDesc());
  classes.Add(QyDefMaterialHeader::StaticClassDesc());
  return 1;
}

QyNodePtr QyMaterialManagerBase::AllocTempMaterial() {
  return QyNodePtr(new QyDefMaterialNode);
}

QyNodePtr QyMaterialManagerBase::CopyTempMaterial(QyNodeBase* material) {
  QyNodePtr copy = AllocTempMaterial();
  // The casts give null for a null argument or a node of another class; the copy then stays a
  // plain temporary material.
  auto* source = dynamic_cast<QyDefMaterialNode*>(material);
  auto* target = dynamic_cast<QyDefMaterialNode*>(copy.Get());
  if (source && target) {
    target->SetRenderStateWord(source->GetRenderStateWord());
    // Copies each stage, including empty ones, so the target matches the source's textures stage
    // by stage.
    for (std::uint32_t stage = 0; stage < QyDefMaterialNode::TEXTURE_STAGES; ++stage) {
      target->SetTextureStage(source->GetTexture(stage), stage);
    }
  }
  return copy;
}

void QyMaterialManagerBase::SetDefaultRenderStates() {
  // The cached word is set before the device check, so it is the default even when there is no
  // device to send states to.
  m_uiCachedStateWord = QY_MATERIAL_DEFAULT_RENDER_STATE;
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  if (!device) return;
  device->SetRenderState(platform::GPU_RS_ZENABLE, 1);
  device->SetRenderState(platform::GPU_RS_ZWRITEENABLE, 1);
  device->SetRenderState(platform::GPU_RS_ZFUNC, 4);  // less or equal
  device->SetRenderState(platform::GPU_RS_CULLMODE, 3);
  device->SetRenderState(platform::GPU_RS_ALPHABLENDENABLE, 0);
  device->SetRenderState(platform::GPU_RS_ALPHATESTENABLE, 0);
}
