/*
 * Makes a sector delete its models, with both setters running the matching remover before the base
 * class takes the new pointer.
 */
#include "xq/objectmanager/XQSector.h"

#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQModel.h"

XQSector::~XQSector() {
  XQSector::RemoveModel();
  XQSector::RemoveCollisionModel();
}

void XQSector::SetModel(XQModel* model) {
  RemoveModel();
  AttachModel(model);
}

int XQSector::RemoveModel() {
  // Saved first, since the base call may clear the member the delete needs.
  XQModel* model = m_model;
  const int result = XQObject::RemoveModel();
  delete model;
  return result;
}

void XQSector::SetCollisionModel(XQCollisionModel* model) {
  RemoveCollisionModel();
  XQObject::SetCollisionModel(model);
}

void XQSector::RemoveCollisionModel() {
  delete m_collisionModel;
  XQObject::RemoveCollisionModel();
}
