// The sample's centrifuge: the effect and the scene it runs in the second
// set, and the configuration file beside the set's data file.

#include <string>
#include <vector>

#include "engine/common/QyVector3.h"
#include "tests/support/CentrifugeConfigWriter.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/EntityResourceBuilder.h"
#include "tests/support/ProjectTestWorld.h"
#include "tests/support/SampleInstallBuilder.h"

namespace {

// The definition of the figure in the sector's package.
constexpr const char* kFigureDefinition = "QyEntity_Uid_SampleCentrifugeFigure";
// The areas' definitions and their corners: the room above the floor, which
// holds the views the camera cuts between (and nothing else placed), so that
// the camera stands in an area the sequence switches off.
constexpr const char* kCentrifugeAreaDefinitions[3] = {"Centrifuge|Hall", "Centrifuge|Pit", "Centrifuge|Rim"};
constexpr float kCentrifugeAreaMin[3] = {-3.0f, 3.2f, -3.0f};
constexpr float kCentrifugeAreaMax[3] = {13.0f, 6.0f, 13.0f};

std::string CentrifugeShown() {
  return ProjectElement("QyNodeBase", TextElement("m_uiBaseFlags", "00000181"));
}

// A particle system definition `name` with one emitter `emitter` of a few
// static particles a second over the floor (and its particle type), then
// `children`, and its instances, named `name` and ":0" to ":count - 1" in
// that order, so that the emitter's instances take the same numbers.
std::string CentrifugeSystem(const std::string& name, const std::string& emitter, int count,
                             const std::string& children = "") {
  std::string made = ProjectElement("DeQPAM:QPSD", TextElement("Name", name) + CentrifugeShown());
  made += ProjectElement(
      "DeQPAM:QPED",
      TextElement("Name", emitter) + TextElement("QyParent", "QPAM?QPSD?" + name) + CentrifugeShown() +
          ProjectElement("QyDefParticleEmitterNode",
                         TextElement("SpawnRatePps", "2.0") + TextElement("PosMin", "3.0 0.5 3.0") +
                             TextElement("PosMax", "5.0 1.0 5.0") + TextElement("VelMin", "0.5") +
                             TextElement("VelMax", "1.0") + TextElement("DirMin", "0.0 1.0 0.0") +
                             TextElement("DirMax", "0.0 1.0 0.0")));
  made += ProjectElement(
      "DeQPAM:QPPS",
      TextElement("Name", name + "Type") + TextElement("QyParent", "QPAM?QPED?" + emitter) +
          CentrifugeShown() +
          ProjectElement("QyDefParticleNodeBase",
                         TextElement("MinLife", "1.0") + TextElement("MaxLife", "1.0")) +
          ProjectElement("QyDefStaticParticleNode",
                         TextElement("SclMin", "0.05 0.05 0.05") + TextElement("SclMax", "0.05 0.05 0.05")));
  made += children;
  for (int i = 0; i < count; ++i) {
    made += ProjectElement("I-QPAM:QPSI", TextElement("Name", name + ":" + std::to_string(i)) +
                                              TextElement("Definition", name) + CentrifugeShown());
  }
  return made;
}

}  // namespace

SampleInstallBuilder& SampleInstallBuilder::AddCentrifuge() {
  // The second set's package: the figure's definition, and the areas in a
  // scene of their own, which the package's load places in the window.
  m_centrifugeChunks = {DrawnEntityHeaderChunk(kFigureDefinition), SceneChunk("SampleCentrifugeScene")};
  for (const char* area : kCentrifugeAreaDefinitions)
    m_centrifugeChunks.push_back(AreaChunk(area, 1, kCentrifugeAreaMin, kCentrifugeAreaMax));
  if (m_door) {
    AddCameraTakenVariable();
    AddSectionLogic();
    AddSecondSet();
    WriteDoorScript();
  } else {
    AddDoor();
  }

  // The sector's project: the package, then the scene's nodes, then the
  // effect.
  const std::string folder = std::string("data/") + kSection + "/graphics/sets/" + kSecondSet + "/";
  std::string elements = ProjectElement("DeQFIM:QMDF", TextElement("Name", folder + "sector0"));
  elements +=
      ProjectElement("I-QETM:QSEN", TextElement("Name", kCentrifugeFigure) +
                                        TextElement("Definition", kFigureDefinition) + CentrifugeShown());
  elements += CentrifugeSystem("PSysCentrifuge", "PEmitterCentrifuge", 5);
  elements += CentrifugeSystem("PSysFloorEmitter", "PSysFloorEmitterEmitter", 2);
  elements += CentrifugeSystem("PQyRefractFloor", "PQyRefractFloorEmitter", 1);
  elements += CentrifugeSystem(
      "PSysVortex", "PSysVortexEmitter", 1,
      ProjectElement("DeQPAM:QPFP",
                     TextElement("Name", "PForcePoint_MasterVortex") +
                         TextElement("QyParent", "QPAM?QPSD?PSysVortex") + CentrifugeShown() +
                         ProjectElement("QyDefTransformNode", TextElement("TransX", "4.0") +
                                                                  TextElement("TransY", "1.0") +
                                                                  TextElement("TransZ", "4.0")) +
                         ProjectElement("QyDefParticleForceBase", TextElement("Force", "2.0"))));
  const std::string idle = ProjectElement("QyNodeBase", TextElement("m_uiBaseFlags", "00000000"));
  elements += ProjectElement(
      "DeQMSX:QXLS", TextElement("Name", "QyDefSfxLightningNode0") + idle +
                         ProjectElement("QyDefSfxLightningNode", TextElement("StrikeLength", "1.0") +
                                                                     TextElement("Thickness", "0.1")));
  for (int i = 0; i < 3; ++i) {
    elements += ProjectElement(
        "I-QMSX:QXLs",
        TextElement("Name", "QyDefSfxLightningNode0:" + std::to_string(i)) +
            TextElement("Definition", "QyDefSfxLightningNode0") + idle +
            ProjectElement("QySgSfxLightningNode", TextElement("NodeSpace", "00000000") +
                                                       TextElement("StartPoint", "4.0 3.0 6.0") +
                                                       TextElement("EndPoint", "4.0 0.5 6.0")));
  }
  // The effect has no definition: the manager makes it by its class.
  elements +=
      ProjectElement("I-QMSX:QXAf", TextElement("Name", kCentrifugeInstance) +
                                        TextElement("Definition", "QySgJovCentrifuge") + CentrifugeShown());
  AddDataFile(folder + "sector0.qvp", ProjectDocument(elements));

  QyJovCentrifugeConfig config = CentrifugeConfigWriter::Facing(
      QyVector3(kCentrifugeFocus[0], kCentrifugeFocus[1], kCentrifugeFocus[2]));
  config.m_strEntity = kCentrifugeFigure;
  for (int i = 0; i < 3; ++i) config.m_astrAreas[i] = kCentrifugeAreas[i];
  AddDataFile("./" + folder + kSecondSet + "_centrifuge.txt",
              "; The centrifuge of the second set.\r\n" + CentrifugeConfigWriter(config).Text("\r\n"));
  return *this;
}
