#pragma once
// The projector manager with the sections offered to it kept, for tests of
// entity drawing.

#include <vector>

#include "engine/draw/QyDeferredSection.h"
#include "engine/render/QyProjectorManager.h"

/// Keeps the mesh part of every section offered for projection, in order.
class RecordingProjectorManager : public QyProjectorManager {
 public:
  void SubmitProjectedSections(const QyDeferredSection& section) override {
    offered.push_back(section.m_pMeshPart);
  }
  std::vector<const QyMeshPart*> offered;
};
