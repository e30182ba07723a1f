/*
 * Models, their loader and the platform share one log vector that the platform holds, so loads,
 * draws and deletions appear in the order they happened.
 */
#include "tests/support/SetLoadingPlatform.h"

#include <memory>

// The log is held by reference, so a model has to be deleted before the platform whose log it
// writes to.
LoggedModel::~LoggedModel() {
  m_log.push_back("delete " + m_name);
}

void LoggedModel::SetLocalTransform(const XQMatrix4& transform, int flag) {
  static_cast<void>(transform);
  static_cast<void>(flag);
}

void LoggedModel::Render(XQRenderer* renderer) {
  static_cast<void>(renderer);
  m_log.push_back("render " + m_name);
}

XQModel* LoggingLoader::LoadModel(const char* file, const char* name, XQLogicObject* owner,
                                  const void* reserved) {
  static_cast<void>(reserved);
  m_log.push_back(std::string("model ") + file + " " + name + (owner ? " owned" : ""));
  return new LoggedModel(m_log, name);
}

// Passes on to the base loader after logging, whereas LoadModel makes its own model and reads no
// file.
XQCollisionModel* LoggingLoader::LoadCollisionModel(const char* file, const char* name) {
  m_log.push_back(std::string("collision ") + file + " " + name);
  return XQLoaderQy::LoadCollisionModel(file, name);
}

SetLoadingPlatform::SetLoadingPlatform() {
  SetFileFactory([this] { return new NamedMemoryXQFile(&files); });
  m_loader = std::make_unique<LoggingLoader>(log);
}
