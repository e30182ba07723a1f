#pragma once
// What loading a data package needs, for tests and benchmarks.

#include "engine/core/QyApp.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/scene/QyAreaManager.h"
#include "tests/support/PackageTestClasses.h"

/// The application with the game's base paths (1 "C:\Prep", the folder the
/// data were made in; 2 "Data"), the area, pack-file and file managers, the
/// manager of the package test classes, and the classes a package load
/// registers. Going out of scope destroys every node they made and the class
/// registry.
struct PackageLoadingEngine {
  PackageLoadingEngine();
  ~PackageLoadingEngine();
  PackageLoadingEngine(const PackageLoadingEngine&) = delete;
  PackageLoadingEngine& operator=(const PackageLoadingEngine&) = delete;

  QyApp app;
  QyAreaManager areas;
  QyPackFileManager packs;
  QyFileManager files;
  PackageTestManager tests;
};
