#include "xq/objectmanager/XQLoaderQy.h"

#include "xq/objectmanager/XQCollisionModel.h"

XQCollisionModel* XQLoaderQy::LoadCollisionModel(const char* file, const char* name) {
  static_cast<void>(file);
  static_cast<void>(name);
  return new XQCollisionModel;
}
