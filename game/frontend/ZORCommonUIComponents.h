#pragma once
// What the in-game interface shares: its icons and the screen's scale.

#include <cstdint>

class XQTexture;

/// Texture ids of the common UI: 0 to 25 the icons of the button-map
/// actions, 26 the background of an action button.
inline constexpr std::uint32_t ZOR_UI_TEXTURE_BUTTON_BACKGROUND = 26;
inline constexpr std::uint32_t ZOR_UI_TEXTURE_NUM_TEXTURES = 27;

/// The icon textures the in-game interface shares, loaded once from
/// data/global/ui/interaction_icons/ (one per button-map action and the
/// button background), and the factors from screen pixels to the GUI's
/// 1000 x 1000 reference size, followed each frame. One instance, made and
/// loaded on first use. Main thread only.
class ZORCommonUIComponents {
 public:
  /// The folder of the icons: "data/global/ui/interaction_icons/".
  static const char* GetIconFolder();
  /// The icon file name of a texture id (27 fixed names; "blank" three
  /// times); null for an id of 27 or more.
  static const char* GetTextureFileName(std::uint32_t id);

  /// The one instance: created and loaded (`Create`) when there is none;
  /// loaded again after a `Destroy`.
  static ZORCommonUIComponents& Instance();
  /// Asserts "!pInstance_"; loads the 27 textures through the platform's
  /// loader (a missing one fails "m_textures[ i ]") and makes the instance
  /// current.
  static void Create();
  /// Deletes the 27 textures (each must exist: "m_textures[ i ]"); the
  /// instance stays current, released.
  static void Destroy();
  /// True while the instance holds its textures (made and not destroyed).
  static bool IsLoaded() { return pInstance_ && pInstance_->m_released == 0; }
  /// For tests: the textures go and the next `Instance` loads them again.
  static void ResetForTest();

  /// The texture of `id`; asserts "id < ZOR_UI_TEXTURE_NUM_TEXTURES" (a
  /// refused id gives null).
  XQTexture* GetTexture(std::uint32_t id) const;
  bool IsReleased() const { return m_released != 0; }

  /// Follows the window manager's current size: when it changed, the
  /// factors become 1000 / width and 1000 / height (0 for a size of 0).
  void Update();

  float GetHorizontalFactor() const { return m_horizontalFactor; }
  float GetVerticalFactor() const { return m_verticalFactor; }

 private:
  ZORCommonUIComponents() = default;
  ~ZORCommonUIComponents();
  ZORCommonUIComponents(const ZORCommonUIComponents&) = delete;
  ZORCommonUIComponents& operator=(const ZORCommonUIComponents&) = delete;

  // The static object, made on first use.
  static ZORCommonUIComponents& Object();
  // Loads every texture from the icon folder.
  void Load();
  // Deletes the textures there are.
  void DeleteTextures();

  XQTexture* m_textures[ZOR_UI_TEXTURE_NUM_TEXTURES] = {};
  std::int32_t m_released = 1;
  float m_horizontalFactor = 0.0f;
  float m_verticalFactor = 0.0f;
  std::uint32_t m_height = 0;
  std::uint32_t m_width = 0;

  static ZORCommonUIComponents* pInstance_;
};
