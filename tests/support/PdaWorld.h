#pragma once
// The engine with a PDA package, a camera, areas and lights, for the tests
// and the benchmark of the PDA and its model.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/SetLoadingPlatform.h"
#include "xq/objectmanager/XQLoaderQy.h"
#include "xq/objectmanager/XQModel.h"

/// The held model the platform gives for the hand's PDA: an entity of its
/// own (unless made without), counting its transforms.
class PdaHandModel : public XQModel {
 public:
  explicit PdaHandModel(bool withEntity);
  QyNodePtr GetEntity() override { return m_ptrEntity; }
  QyNodePtr GetSecondNode() override { return m_ptrEntity; }
  void SetLocalTransform(const XQMatrix4& /*transform*/, int /*flag*/) override {}
  void SetTransform(const XQMatrix4& matrix, bool force) override;

  int transforms = 0;

 private:
  QyNodePtr m_ptrEntity;
};

/// A loader that gives a `PdaHandModel` for the hand's PDA (counting the
/// loads; without entity while `withEntity` is false) and nothing else.
class PdaHandLoader : public XQLoaderQy {
 public:
  XQModel* LoadModel(const char* file, const char* name, XQLogicObject* owner, const void* reserved) override;
  int loads = 0;
  bool withEntity = true;
};

/// The set-loading platform with a `PdaHandLoader`.
class PdaPlatform : public SetLoadingPlatform {
 public:
  PdaPlatform();
  PdaHandLoader* hand = nullptr;
};

class QyDefLightNode;
class QySgAreaNode;
class QySgCameraNode;
class QySgLightNode;
class QySgNode;

/// The headless engine's managers (base paths "C:\\Prep" and "Data"), a
/// `PdaPlatform` unless the test brings a platform of its own, and a
/// current camera ("PdaCamera") at the origin looking along +z with a
/// 90-degree field of view. Packages are installed on demand under their
/// data paths; areas and lights are made in code and let go of at the end.
class PdaWorld {
 public:
  explicit PdaWorld(bool withPlatform = true);
  ~PdaWorld();
  PdaWorld(const PdaWorld&) = delete;
  PdaWorld& operator=(const PdaWorld&) = delete;

  /// A package of one drawn entity "QyEntity_Uid_PdaEntity" whose resource's
  /// box runs from (-0.1, `low`, 0) to (0.1, `high`, 0.02), with
  /// `children` entities under it, and, when `withLight`, a light
  /// definition "pda_light".
  static std::vector<std::uint8_t> Package(float low = 0.0f, float high = 0.5f, std::uint32_t children = 0,
                                           bool withLight = false);
  /// That package's chunks, for a package that holds more.
  static DataPackageBuilder PackageChunks(float low = 0.0f, float high = 0.5f, std::uint32_t children = 0,
                                          bool withLight = false);
  /// A package of a light definition only (no entity).
  static std::vector<std::uint8_t> PackageWithoutEntity();
  /// Installs `bytes` as the package at `dataPath` (without extension, as
  /// the model names it; the file is `dataPath` + ".qpc").
  void Install(const std::string& dataPath, const std::vector<std::uint8_t>& bytes);

  /// The camera at `position` with the rows right, up, forward and the
  /// vertical field of view in degrees.
  void PlaceCamera(const QyVector3& position, const QyVector3& right, const QyVector3& up,
                   const QyVector3& forward, float fovDegrees);
  QySgCameraNode* Camera() const;

  /// An enabled area from `low` to `high` under a scene root of its own.
  QySgAreaNode* Area(const QyVector3& low, const QyVector3& high);
  /// A light of colour (r, g, b) and range at `position`, named `name`,
  /// lighting `area` (none: no area); placed in the light manager's list.
  QySgLightNode* Light(const char* name, const QyVector3& position, const std::array<float, 3>& colour,
                       float range, QySgAreaNode* area);
  static QyDefLightNode* DefinitionOf(QySgLightNode* light);

  HeadlessEngine engine;
  /// The world's platform (null when the test brings its own).
  std::unique_ptr<PdaPlatform> platform;

 private:
  QyNodePtr m_ptrCamera;
  QyNodePtr m_ptrRoot;
  std::vector<QyNodePtr> m_aDefinitions;
  std::vector<QyNodePtr> m_aNodes;
};
