#pragma once
// A whole sets level for tests: a platform whose files open only under the
// names listed, a loader that records the models it loads, an application
// with a recording camera manager, and a sets-level logic over in-memory
// logic files and a recording object manager.

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/FakeXQFiles.h"
#include "tests/support/SetsLogic.h"
#include "xq/application/XQApplicationForChaptersForSets.h"
#include "xq/camera/XQCameraManagerForSets.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/objectmanager/XQLoaderQy.h"

/// A framework file that opens for reading only under the names listed.
class ListedXQFile : public MemoryXQFile {
 public:
  explicit ListedXQFile(const std::set<std::string>* names) : MemoryXQFile({}), m_names(names) {}
  bool Open(std::uint32_t mode) override { return mode == 1 && m_names->count(GetPathAndName()) != 0; }

 private:
  const std::set<std::string>* m_names;
};

/// A loader whose models are `FakeModel`s without nodes; it records
/// "FILE NAME OWNER TEXTURES" for each load.
class RecordingLoaderQy : public XQLoaderQy {
 public:
  XQModel* LoadModel(const char* file, const char* modelName, XQLogicObject* owner, const void*) override;
  std::vector<std::string> loads;
};

/// A camera manager that records the operations the logic asks of it, as
/// "Name args" texts, besides doing them.
class RecordingCameraManagerForSets : public XQCameraManagerForSets {
 public:
  void SetNormalMode(float blendTime) override;
  void SetCameraOverride(std::int32_t cameraOverride) override;
  std::int32_t ClearTarget() override {
    calls.push_back("ClearTarget");
    return 0;
  }
  std::int32_t StartCameraAnimation(const char* name, const XQCameraAnimationData* animData,
                                    float startTime) override;
  void SetShake(float intensity, float time, float fadeIn, float fadeOut) override;
  bool IsCameraAnimationFinished(float dt, float& overrun) override;

  std::vector<std::string> calls;
  /// What `IsCameraAnimationFinished` answers.
  bool finished = false;
  float overrunToGive = 0.0f;
};

/// An application of chapters and sets with a `RecordingCameraManagerForSets`.
class SetsTestApplication : public XQApplicationForChaptersForSets {
 public:
  explicit SetsTestApplication(XQPlatform* platform) : XQApplicationForChaptersForSets(platform) {
    m_ptrCameraManager = &cameras;
  }
  bool IsSfxOn() override { return false; }
  bool IsMusicOn() override { return false; }
  RecordingCameraManagerForSets cameras;
};

/// A `SetsTestPlatform` whose loader is a `RecordingLoaderQy` and whose
/// files open only under the names in `openable`.
class SetsWorldPlatform : public SetsTestPlatform {
 public:
  SetsWorldPlatform();
  RecordingLoaderQy& Loader() { return *static_cast<RecordingLoaderQy*>(m_loader.get()); }
  std::set<std::string> openable;
};

/// Named-data text of a string array value.
std::string StringArrayText(const char* name, const std::vector<std::string>& values);
/// Named-data text of the drawing variables a positioned object's model
/// takes ("render_priority" as given, visible, collisions on), plus `more`.
std::string PositionedObjectVariables(std::int32_t renderPriority = 0, const std::string& more = "");

/// One object of a `SetsWorld` section: its name, type and the values of its
/// own block of section variables.
struct SetsWorldObject {
  std::string name;
  std::int32_t type = 0;
  std::string variables;
};

/// A sets-level logic whose section "paris" (chapter "ch1") holds the
/// objects given, with a script per type that waits in a native call; the
/// set images of `manager.sets` are loaded by name. Set-level objects are the
/// core's own. Members in the order they must be made; one at a time.
struct SetsWorld {
  SetsWorldPlatform platform;
  SetsTestApplication application{&platform};
  MemorySetsLogic logic;
  MemorySetsCore& core = logic.Core();
  RecordingObjectManagerForSets& manager = logic.Manager();

  /// Loads section "paris" with the objects (ids 10, 11, ... in order), the
  /// "set_activation" lists (set name, object names) and the "globals"
  /// values given, then starts chapter "ch1"; every object's process is
  /// then runnable.
  void Load(const std::vector<SetsWorldObject>& objects,
            const std::vector<std::pair<std::string, std::vector<std::string>>>& activation,
            const std::string& globals = "");
  /// The set-level object of that id.
  XQLogicForChaptersForSetsObject& Object(std::uint32_t id);
};
