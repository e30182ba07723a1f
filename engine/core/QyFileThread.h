#pragma once
// The file manager's loader thread object.

#include "engine/core/QyThreadBase.h"

/// The thread body the file manager keeps for loading in the background.
/// Packages, projects and workspaces are all loaded on the calling thread,
/// so no thread is ever started for it and no job is ever given to it; it
/// runs the default body (its owner's `ProcessJob`) if anything ever did.
class QyFileThread : public QyThreadBase {
 public:
  QyFileThread() = default;
};
