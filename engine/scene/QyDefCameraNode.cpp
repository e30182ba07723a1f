/*
 * Gives a camera definition its editable lens attributes and passes its lens and placement on to
 * cameras. CreateInstance makes a lasting scene camera through the common instancing steps, while
 * DebugRender fills a short-lived one by hand to borrow its debug drawing.
 */
#include "engine/scene/QyDefCameraNode.h"

#include <cstdio>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"

QyDefCameraNode::QyDefCameraNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefCameraNode, QyDefTransformNode, "QCEN", 308, QyCameraManager::Find())

void QyDefCameraNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  // The base attributes go first, which keeps the transform entries ahead of the lens in the list.
  QyDefTransformNode::RegisterAttributes(attributes, menu);
  StaticClassDesc()->SetIcons("Icons/QyCameraNode.bmp", "Icons/QyCameraNode.bmp");
  if (!attributes) return;
  attributes->AddValue("NearZ", 0x6, &m_fNearZ);
  attributes->AddValue("FarZ", 0x6, &m_fFarZ);
  attributes->AddValue("HorizFov", 0x6, &m_fHorizFov);
  attributes->AddValue("VertFov", 0x6, &m_fVertFov);
}

void QyDefCameraNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyNodePtr made(new QySgCameraNode);
  auto* camera = static_cast<QySgCameraNode*>(made.Get());
  InitInstance(camera, uid, name, parent);
  InitInstanceTransform(camera, GetChannelIndex());
  camera->SetVertFov(m_fVertFov);
  camera->SetHorizFov(m_fHorizFov);
  camera->SetNearZ(m_fNearZ);
  camera->SetFarZ(m_fFarZ);
  camera->SetAspectRatio(m_fAspect);
  out = made;
}

void QyDefCameraNode::DebugRender() {
  // The smart pointer releases this camera on return; it never gets a name or a parent.
  const QyNodePtr made(new QySgCameraNode);
  auto* camera = static_cast<QySgCameraNode*>(made.Get());
  *camera->GetLocalMatrixForWrite() = GetMatrix();
  camera->SetVertFov(m_fVertFov);
  camera->SetHorizFov(m_fHorizFov);
  camera->SetNearZ(m_fNearZ);
  camera->SetFarZ(m_fFarZ);
  camera->SetAspectRatio(m_fAspect);
  // Must follow the write of the local matrix and precede the read of the world matrix, which
  // supplies the label's position.
  camera->UpdateWorldMatrix();
  const char* name = GetName();
  if (name) {
    // Keeps what follows the last separator: "Set|Cams/Main" becomes "Main". A name ending in a
    // separator becomes empty and prints as "()", while a null name prints as "NoName".
    for (const char* p = name; *p; ++p) {
      if (*p == '|' || *p == '\\' || *p == '/') name = p + 1;
    }
  }
  const QyMatrix44& world = camera->GetWorldMatrix();
  char label[512];
  // A long name is cut to fit the buffer, which can drop the coordinates but still ends the text
  // properly.
  std::snprintf(label, sizeof label, "(%s), %2.2f, %2.2f, %2.2f", name ? name : "NoName",
                static_cast<double>(world.m[3][0]), static_cast<double>(world.m[3][1]),
                static_cast<double>(world.m[3][2]));
  camera->DrawDebugFigure(label);
}
