#pragma once
// The definition of a movie: which file a movie node plays.

#include "engine/common/QyString.h"
#include "engine/scene/QyDefMovieNodeBase.h"

/// A movie definition: the movie's file name without folder and extension
/// (its nodes try ".Avi", ".Wmv" and ".bik" in turn). Made by
/// `QyMovieManager::CreateMovieDef`. Main thread only.
class QyDefMovieNode : public QyDefMovieNodeBase {
 public:
  QyDefMovieNode();

  QY_DECLARE_CLASS(QyDefMovieNode);

  void SetMovieName(const char* name) { m_strMovieName.AssignText(name); }
  const QyString& GetMovieName() const { return m_strMovieName; }

 private:
  QyString m_strMovieName;
};
