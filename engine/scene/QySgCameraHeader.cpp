/*
 * Reads a stored camera record and, in viewer mode, applies it to the runtime camera of the same
 * name. `LoadStored` comes first, since `CreateDefNode` works from the fields it fills.
 */
#include "engine/scene/QySgCameraHeader.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodeBase.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QySgCameraHeader, QyChunkHeaderBase, "QCIH", 176, QyCameraManager::Find())

bool QySgCameraHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  const QyByteReader bytes = block.GetStoredBytes();
  // This one check covers the reads below: the last float starts at 172 and ends at 176.
  if (!bytes.Has(offset, 176)) return false;
  // Rows are stored one after another: i = 6 is row 1, column 2, read at offset + 120.
  for (int i = 0; i < 16; ++i) m_mLocal.m[i / 4][i % 4] = *bytes.ReadF32LE(offset + 96 + 4 * i);
  m_fFov = *bytes.ReadF32LE(offset + 164);
  m_fNearZ = *bytes.ReadF32LE(offset + 168);
  m_fFarZ = *bytes.ReadF32LE(offset + 172);
  return true;
}

void QySgCameraHeader::CreateDefNode() {
  const QyApp* app = QyApp::Find();
  QyCameraManager* manager = QyCameraManager::Find();
  if (!app || !app->GetViewerMode() || !manager) return;
  QyNodePtr found = manager->FindSgByName(GetName());
  auto* camera = dynamic_cast<QySgCameraNode*>(found.Get());
  if (!camera) {
    camera = new QySgCameraNode;
    manager->AddSgNode(camera);
    camera->SetName(GetName());
  }
  *camera->GetLocalMatrixForWrite() = m_mLocal;
  camera->UpdateWorldMatrix();
  // Set after the matrix update, the lens values leave the projection dirty until the camera's
  // next `Update`.
  camera->SetVertFov(m_fFov);
  camera->SetHorizFov(m_fFov);
  camera->SetNearZ(m_fNearZ);
  camera->SetFarZ(m_fFarZ);
}
