#pragma once
// A framework platform for tests that load sets: its files are a table of
// names in memory, and its loader makes models that log what is done with
// them.

#include <string>
#include <vector>

#include "tests/support/FakeXQFiles.h"
#include "tests/support/FakeXQPlatform.h"
#include "xq/objectmanager/XQLoaderQy.h"
#include "xq/objectmanager/XQModel.h"

/// A model that logs its drawing ("render NAME") and its deletion
/// ("delete NAME").
class LoggedModel : public XQModel {
 public:
  LoggedModel(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
  ~LoggedModel() override;
  QyNodePtr GetEntity() override { return {}; }
  QyNodePtr GetSecondNode() override { return {}; }
  void SetLocalTransform(const XQMatrix4& transform, int flag) override;
  void Render(XQRenderer* renderer) override;

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

/// A loader whose models are `LoggedModel`s named after the name asked for;
/// it logs "model FILE NAME" (" owned" with a logic object) and "collision
/// FILE NAME".
class LoggingLoader : public XQLoaderQy {
 public:
  explicit LoggingLoader(std::vector<std::string>& log) : m_log(log) {}
  XQModel* LoadModel(const char* file, const char* name, XQLogicObject* owner, const void* reserved) override;
  XQCollisionModel* LoadCollisionModel(const char* file, const char* name) override;

 private:
  std::vector<std::string>& m_log;
};

/// The platform: `files` by name, a `LoggingLoader` writing to `log`.
class SetLoadingPlatform : public FakeXQPlatform {
 public:
  SetLoadingPlatform();
  NamedMemoryXQFile::Table files;
  std::vector<std::string> log;
};
