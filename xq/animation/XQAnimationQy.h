#pragma once
// An animation over an engine animation stream.

#include <cstdint>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "xq/animation/XQAnimation.h"

class QyDefAnimStreamNode;
class QyDefNode;
struct QyAnimChannelState;

/// A skeletal animation: an engine animation-stream definition, with the
/// engine file that holds it and, when it has one, the events project
/// (".qvp") that loaded that file. Each is a counted engine reference.
class XQAnimationQy : public XQAnimation {
 public:
  /// The engine file of an animation name: the project named by the file's
  /// resolved path without its extension plus ".qvp", and the project's
  /// first data file; without a project, the data file loaded from the path
  /// without extension. Either may be null.
  struct EngineFile {
    QyNodePtr file;
    QyNodePtr project;
  };

  /// An animation over what is given (each may be null).
  XQAnimationQy(const char* name, QyNodePtr file, QyNodePtr project, QyNodePtr streamDefinition);
  /// Takes the project off the project manager's list and releases the
  /// file, the project and the stream definition.
  ~XQAnimationQy() override;

  /// Loads the engine animation of the file `name`: its engine file, and the
  /// first animation-stream definition of its top-level definitions
  /// (`FindStreamDefinition`). Never null; the result may not be valid.
  static XQAnimationQy* Load(const char* name);
  /// The engine file of a name (see `EngineFile`); nothing without the
  /// engine's file or project manager.
  static EngineFile LoadEngineFile(const char* name);

  /// The definitions of a data file that have no parent, in order (none
  /// for null or a node that is no data file).
  static std::vector<QyDefNode*> TopLevelDefinitions(QyNodeBase* file);
  /// The first animation-stream definition of the tree at `root`, depth
  /// first (the node, then each child's subtree in order), or null.
  static QyDefAnimStreamNode* FindStreamDefinition(QyDefNode* root);
  /// The first camera definition of the tree at `root`, depth first, or null.
  static QyDefNode* FindCameraDefinition(QyDefNode* root);

  /// The stream definition's duration; 0 without one.
  float GetDuration() override;
  /// A new `XQAnimationInstanceQy` for the model; "CreateInstance() failed!"
  /// when none could be made.
  XQAnimationInstance* CreateInstance(XQModel* model) override;
  /// True when a file or a project and a stream definition are held.
  bool IsValid() const;

  /// Reads `channel`'s pose `time` seconds into the animation without
  /// playing it: the rotation, scale and translation its transform stream
  /// drives there are written over `state` (keys interpolated as a playing
  /// stream does; other components kept). False, `state` untouched, when no
  /// usable transform stream drives the channel.
  bool SampleChannel(std::uint32_t channel, float time, QyAnimChannelState& state) const;

  QyDefAnimStreamNode* GetStreamDefinition() const;
  QyNodeBase* GetFile() const { return m_file.Get(); }
  QyNodeBase* GetProject() const { return m_project.Get(); }

 private:
  QyNodePtr m_file;
  QyNodePtr m_project;
  QyNodePtr m_streamDefinition;
};
