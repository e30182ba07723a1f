/*
 * Shows a still image or a movie in a render rectangle and steers the movie through message slots.
 * A change of movie stops and frees the old one, loads the new one through the data manager and
 * reports the outcome in the message itself. Update compares the movie's playing state with
 * m_bPlaying from the frame before, and sends "MovieFinished" when it has dropped.
 */
#include "gui/Movie.h"

#include "engine/scene/QyMovieStats.h"
#include "engine/scene/QySgMovieNode.h"
#include "gui/ControlHelpers.h"
#include "gui/DataManager.h"
#include "gui/Texture.h"
#include "gui/TextureWrapper.h"
#include "gui/VideoTexture.h"
#include "gui/VideoTextureWrapper.h"

namespace Gui {

Movie::Movie(const ControlDef& definition) : Control(definition), m_image(definition.GetGui()) {}

// Members are destroyed in reverse order of declaration, which would free m_pMovieTexture ahead of
// m_image, so both are emptied by hand here.
Movie::~Movie() {
  // The image's wrapper refers to the owned movie: it goes first.
  m_image.ClearTextures();
  m_pMovieTexture.reset();
}

void Movie::Init(const ControlDef& definition) {
  AddDataTextures(m_image, definition);
  SizeToTexture(m_image, false);
  UpdateRenderRect(m_image);
  AddMessageSlot("ChangeMovie", this, &Movie::OnChangeMovie);
  AddMessageSlot("Play", this, &Movie::OnPlay);
  AddMessageSlot("Stop", this, &Movie::OnStop);
  AddMessageSlot("Clear", this, &Movie::OnClear);
  m_pMovieFinished = AddControlSignal<MessageEmpty>(*this, "MovieFinished");
}

VideoTextureWrapper* Movie::GetMovie() const {
  if (m_image.GetTextureCount() == 0) return nullptr;
  return m_image.GetTextureWrapper(0)->AsVideoWrapper();
}

void Movie::OnPlay(MessageEmpty& /*message*/) {
  if (VideoTextureWrapper* movie = GetMovie()) {
    movie->Play();
    // Taken from the movie rather than set to true: a movie that fails to start leaves the flag
    // false and sends no "MovieFinished".
    m_bPlaying = movie->IsPlaying();
  }
}

void Movie::OnStop(MessageEmpty& /*message*/) {
  // m_bPlaying is left alone, so the next Update sees the drop and sends "MovieFinished" for a
  // stopped movie too.
  if (VideoTextureWrapper* movie = GetMovie()) movie->Stop();
}

void Movie::OnClear(MessageEmpty& /*message*/) {
  // Only the image lets go of the movie; m_pMovieTexture keeps the texture until the next change
  // or the destructor.
  m_image.ClearTextures();
}

void Movie::ChangeMovie(MessageMovie& message) {
  if (VideoTextureWrapper* movie = GetMovie()) movie->Stop();
  // The wrapper in the image refers to the movie texture, so the image is emptied before the
  // texture is freed, and both before the new movie loads.
  m_image.ClearTextures();
  m_pMovieTexture.reset();
  if (!message.name.IsEmpty() && GetGui()) {
    DataManager& data = GetGui()->GetDataManager();
    Texture* texture = GetTexture(data, message.name.c_str());
    if (texture) {
      // Only a movie made while registration was off is ours.
      if (texture->AsVideoTexture()) m_pMovieTexture = data.ReleaseUnregistered(texture);
      m_image.AddTexture(texture);
    }
    const VideoTextureWrapper* movie = GetMovie();
    // The emptied name is the reply to the sender: no movie was started. A still image gets the
    // same reply although it is shown.
    if (!movie || !movie->IsStarted()) message.name.Assign("");
  }
  OnMovieChanged();
}

void Movie::OnChangeMovie(MessageMovie& message) {
  switch (message.command) {
    case 0:
    case 2: {
      DataManager* data = GetGui() ? &GetGui()->GetDataManager() : nullptr;
      const std::uint32_t flags = data ? data->GetFlags() : 0;
      // With registration off the data manager does not keep the movie, so ChangeMovie can take
      // ownership of it.
      if (data) data->SetFlags(flags & ~DataManager::kRegisterMovies);
      ChangeMovie(message);
      if (data) data->SetFlags(flags | DataManager::kRegisterMovies);
      break;
    }
    case 1:
      if (VideoTextureWrapper* movie = GetMovie()) {
        if (QySgMovieNode* node = movie->GetVideoTexture()->GetMovie()) node->Pause();
      }
      break;
    case 3:
      // Resumes only what was playing: a pause leaves m_bPlaying set, while a movie that was
      // loaded but not played stays idle.
      if (m_bPlaying) {
        if (VideoTextureWrapper* movie = GetMovie()) movie->Play();
      }
      break;
    case 4: {
      // Only the frame is reset; frameCount keeps the sender's value unless the player has
      // statistics, so the frame tells whether an answer came.
      message.frame = -1;
      VideoTextureWrapper* movie = GetMovie();
      QySgMovieNode* node = movie ? movie->GetVideoTexture()->GetMovie() : nullptr;
      PcMovieImpl* player = node ? node->GetPlayer() : nullptr;
      QyMovieStats stats;
      if (player && player->GetStats(stats)) {
        message.frame = static_cast<std::int32_t>(stats.m_uiCurrentFrame);
        message.frameCount = static_cast<std::int32_t>(stats.m_uiFrameCount);
      }
      break;
    }
    default:
      break;
  }
}

void Movie::Update(float /*seconds*/) {
  UpdateRenderRect(m_image);
  if (VideoTextureWrapper* movie = GetMovie()) {
    const bool playing = movie->IsPlaying();
    // The flag is compared and updated only while there is a movie. It can therefore outlive a
    // removed movie, and a new one that is not yet playing then counts as the end of the old.
    if (m_bPlaying && !playing) m_pMovieFinished->EmitEmpty();
    m_bPlaying = playing;
  }
}

void Movie::Render() {
  if (m_image.GetTextureCount() > 0) m_image.Render();
}

}  // namespace Gui
