/*
 * Wraps an engine movie as a GUI texture. The constructor creates a definition through the movie
 * manager, makes an instance of it in the default scene and runs it briefly. Play builds the frame
 * texture and image on demand and starts the movie, while Stop halts it and drops both. A missing
 * manager or definition leaves the object without a movie, which the other methods accept.
 */
#include "gui/VideoTexture.h"

#include <string>
#include <string_view>

#include "engine/core/QySgNode.h"
#include "engine/scene/QyDefMovieNode.h"
#include "engine/scene/QyMovieManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgMovieNode.h"
#include "gui/GuiString.h"
#include "gui/SingleTexture.h"
#include "xq/graphics/XQTextureQy.h"

namespace Gui {

namespace {

// The movie's name: the path's part after the last '\' and before the
// first '.' after it.
std::string MovieNameOf(std::string_view path) {
  const std::string_view name = AfterLastBackslash(path);
  // Without a dot, find gives npos and substr keeps the whole rest: "ui\more\intro" becomes
  // "intro".
  return std::string(name.substr(0, name.find('.')));
}

}  // namespace

VideoTexture::VideoTexture(const char* moviePath, const char* textureName) : Texture(textureName) {
  QyMovieManager* movies = QyMovieManager::Find();
  if (!movies) return;
  m_movieDefinition = movies->CreateMovieDef();
  auto* definition = dynamic_cast<QyDefMovieNode*>(m_movieDefinition.Get());
  if (!definition) return;
  definition->SetMovieName(moviePath ? moviePath : "");
  const std::string name = MovieNameOf(moviePath ? moviePath : "");
  definition->SetName(name.c_str());
  QySgNode* scene = nullptr;
  QyNodePtr sceneHandle;
  if (QySceneGraphManager* scenes = QySceneGraphManager::Find()) {
    sceneHandle = scenes->FindSgByName("QyDefaultScene");
    scene = dynamic_cast<QySgNode*>(sceneHandle.Get());
  }
  definition->CreateInstance(m_movie, 0, nullptr, scene);
  if (QySgMovieNode* movie = GetMovie()) {
    // StopMovie does not clear the flag, so a new texture can report started while it is not
    // playing.
    m_bStarted = movie->Play() != 0;
    movie->StopMovie();
  }
}

VideoTexture::~VideoTexture() {
  // Stop needs the instance, so it runs before the handle is released.
  Stop();
  m_movie.DetachAndRelease();
  m_movieDefinition.Release();
}

QySgMovieNode* VideoTexture::GetMovie() const {
  return dynamic_cast<QySgMovieNode*>(m_movie.Get());
}

void VideoTexture::Play() {
  QySgMovieNode* movie = GetMovie();
  if (!movie) {
    m_bStarted = false;
    return;
  }
  if (!m_pFrameTexture) {
    const QyNodePtr texture = movie->GetTexture();
    m_pFrameTexture = std::make_unique<XQTextureQy>(texture.Get());
    m_pFrameImage = std::make_unique<SingleTexture>(GetName(), m_pFrameTexture.get());
    // The full texture is the starting rectangle that GetUVRect may overwrite.
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    movie->GetUVRect(rect);
    m_pFrameImage->SetUVs(rect[0], rect[1], rect[2], rect[3]);
  }
  m_bStarted = movie->Play() != 0;
}

void VideoTexture::Stop() {
  if (QySgMovieNode* movie = GetMovie()) movie->StopMovie();
  // The image was built on a raw pointer to the frame texture, so it goes first.
  m_pFrameImage.reset();
  m_pFrameTexture.reset();
}

bool VideoTexture::IsPlaying() const {
  QySgMovieNode* movie = GetMovie();
  return movie && movie->IsPlaying() != 0;
}

}  // namespace Gui
