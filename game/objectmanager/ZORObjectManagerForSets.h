#pragma once
// The game's object manager for sets.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/physics/QyCollisionCallback.h"
#include "game/characters/ZORRoamPointList.h"
#include "game/puzzles/ZORBoxPuzzleManager.h"
#include "xq/collision/XQCollisionReport.h"
#include "xq/objectmanager/XQObjectManagerForSets.h"

class QyCollObject_Base;
class XQObject;
class XQSphere;
class ZORBirdManager;

/// A triangle filter of the collision queries: whether a triangle hit, by
/// its world normal and its surface flags, goes to the report callback.
using ZORTriangleFilter = bool (*)(const XQVector3& normal, std::int32_t flags);

/// While set, collision queries report no hit on this object (the box a
/// push looks past). Set and cleared around one query, main thread only.
extern XQObject* g_boxObjectToIgnore;

/// The game's object manager: the framework's set objects, plus the set's
/// walking and flight paths, box puzzles, roam points and birds. The game
/// application owns it and hands it to its logic. Main thread only.
class ZORObjectManagerForSets : public XQObjectManagerForSets {
 public:
  ZORObjectManagerForSets();
  ~ZORObjectManagerForSets() override;

  /// The framework's update, then the box puzzles, the birds and the
  /// cut-scene loader.
  void Update(float dt, const XQVector3& position) override;
  /// Loads, beside the set data file at `path`, the walking paths
  /// (the file name less its extension, then ".path") and the birds' flight
  /// paths (the file name less its extension, then "_fly.path"), both in the
  /// set's folder; then the framework's set; then the set's box puzzles and
  /// its roam points; then, when the set's scenes placed a centrifuge effect,
  /// its configuration (`CentrifugeConfigFile`).
  void LoadSet(const char* setName, const char* path) override;
  /// The framework's set, the box puzzles, the roam points and the
  /// centrifuge's configuration go.
  void DeleteSet() override;

  /// Draws the box puzzles, then the objects of priorities -9,999,999 to 999
  /// and then 1,000 to 9,999,999 (the sectors are drawn elsewhere).
  virtual void RenderObjects(XQRenderer* renderer);

  /// The names `LoadSet` gives the path finder for a set data file.
  static std::string WalkPathFile(const std::string& setPath);
  static std::string FlightPathFile(const std::string& setPath);
  /// The centrifuge's configuration beside the set data file: the file name
  /// less its extension, then "_centrifuge.txt" (`QySgJovCentrifugeConfigFile`).
  static std::string CentrifugeConfigFile(const std::string& setPath);

  /// The body group bits a query's bodies must all hold.
  static constexpr std::uint32_t kQueryGroupMask = 0xA0000u;
  /// The collision meshes' per-triangle table of surface flags.
  static constexpr std::uint32_t kSurfaceFlagsTable = 9001;

  /// Whether the line from `from` to `to` hits a collision mesh of the set:
  /// each triangle hit goes to `callback` with `report` (which may stop the
  /// query); without a callback the first hit answers true. A level
  /// specifier other than the polygonal level 0 is fatal.
  virtual bool LineHitsAnything(const XQVector3& from, const XQVector3& to, std::uint32_t levelSpecifier,
                                XQCollisionReportCallback callback, XQCollisionReport* report);
  /// Queries each unit of the object's collision model at the mathematical
  /// level `levelIndex`, in unit order, against the set's collision meshes:
  /// a sphere unit as a sphere of its world centre and radius, a line unit
  /// as a line between its world end points, each as the querying unit
  /// with the framework's default report callback. Another unit type is
  /// fatal "object \"%s\" has invalid type of collision unit" (the model's
  /// name); an object without a collision model or level queries nothing.
  virtual void QueryObjectLevel(XQObject* object, std::uint32_t levelIndex, std::uint32_t levelSpecifier,
                                XQCollisionReport* report, ZORTriangleFilter filter);
  /// A sphere and a line against the set's collision meshes, reported with
  /// the framework's default report callback through the filter.
  virtual void QuerySphere(const XQSphere& sphere, std::uint32_t levelSpecifier, XQCollisionReport* report,
                           ZORTriangleFilter filter);
  virtual void QueryLine(const XQVector3& from, const XQVector3& to, std::uint32_t levelSpecifier,
                         XQCollisionReport* report, ZORTriangleFilter filter);

  /// The engine query every collision query of the game runs: `shape`
  /// against the rigid bodies holding every bit of `kQueryGroupMask`, each
  /// triangle hit turned into a world-space triangle of the framework and
  /// passed through `filter` (none keeps every triangle) to `callback` with
  /// `report`; `unit` is the collision unit the query is made for (none
  /// allowed), given to each triangle. The callback's last answer, 0 when
  /// nothing was hit.
  int RunQuery(QyCollObject_Base* shape, const void* unit, XQCollisionReportCallback callback,
               XQCollisionReport* report, ZORTriangleFilter filter);

  /// The engine's collision callback of the queries. On each hit: without a
  /// report callback it stops the query and answers 1; otherwise it fills
  /// a triangle (distance, the triangle's index, its surface flags from the
  /// mesh's table 9001 or 0, the contact point, corners and normal in world
  /// space through the hit node, the normal normalised when longer than
  /// 1e-7, the querying unit, and the collidee: the placed object named by
  /// the framework's user record of the hit node, that is the graphic
  /// object of its logic object's positioned part when it has one, else the
  /// record's own object, none without a record) and, when the filter keeps
  /// it, answers whether
  /// the callback returned non-zero, which stops the query; a triangle the
  /// filter drops answers 0. A filter without a report is fatal
  /// "!!m_report" (the filter stands in front of a report).
  class ColliCallback : public QyCollisionCallback {
   public:
    ColliCallback(const void* unit, XQCollisionReportCallback callback, XQCollisionReport* report,
                  ZORTriangleFilter filter);
    void OnHit(QyCollQuery* query, QyCollHit* hit) override;
    /// The answer to the last hit (0 before any).
    int GetAnswer() const { return m_answer; }

   private:
    const void* m_unit;
    XQCollisionReportCallback m_callback;
    XQCollisionReport* m_report;
    ZORTriangleFilter m_filter;
    int m_answer = 0;
  };

  ZORBoxPuzzleManager& GetBoxPuzzleManager() { return m_boxPuzzleManager; }
  ZORRoamPointList& GetRoamPointList() { return m_roamPointList; }
  ZORBirdManager& GetBirdManager() { return *m_birdManager; }

 private:
  // Reports a level specifier other than the polygonal level 0: true when
  // the query must not run.
  static bool RefuseLevel(std::uint32_t levelSpecifier);
  // The configuration of every centrifuge effect, from the file beside the
  // set at `setPath` when the loaded scenes hold one; none otherwise. A
  // missing or malformed file is reported on the debug output and leaves
  // the effect idle: the game goes on without its sequence.
  static void ConfigureCentrifuge(const std::string& setPath);

  ZORBoxPuzzleManager m_boxPuzzleManager;
  ZORRoamPointList m_roamPointList;
  std::unique_ptr<ZORBirdManager> m_birdManager;
};
