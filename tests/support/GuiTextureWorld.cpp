/*
 * Ties texture sizes to the GUI files that name them, and writes animation and composite texts. A
 * package is registered twice, as a file for the data manager to find and as a size for the
 * loader, which looks the size up by full path when a texture is asked for.
 */
#include "tests/support/GuiTextureWorld.h"

#include "xq/graphics/XQTextureQy.h"

// The path is logged before the lookup, so `loads` also holds the paths that have no size. A null
// file counts as an empty name.
XQTexture* SizedTextureLoader::LoadTexture(const char* file, const char* /*name*/) {
  const std::string path = GetTextureDirectory() + (file ? file : "");
  loads.push_back(path);
  const auto found = sizes.find(path);
  if (found == sizes.end()) return new XQTextureQy(nullptr);
  return new SizedTexture(found->second.first, found->second.second);
}

SizedTexturePlatform::SizedTexturePlatform() {
  auto loader = std::make_unique<SizedTextureLoader>();
  // Taken before the move, which leaves `loader` empty; `m_loader` owns the object from then on.
  m_pLoader = loader.get();
  m_loader = std::move(loader);
}

GuiTextureWorld::GuiTextureWorld() {
  data.SetRootPrefix("ui\\");
  data.AddSearchPath("more\\");
}

GuiTextureWorld::~GuiTextureWorld() = default;

void GuiTextureWorld::AddPackage(const std::string& folder, const std::string& name, std::int32_t width,
                                 std::int32_t height) {
  // The file carries ".qpc" but the size key does not: the key has to equal the texture directory
  // plus the file name the loader receives.
  files.Add(folder + name + ".qpc", "package");
  platform.Loader().sizes[folder + name] = {width, height};
}

std::string WriteTani(const std::vector<TaniFrame>& frames, std::optional<std::int32_t> loopBack) {
  std::string text = "<Anim>\r\n";
  for (const TaniFrame& frame : frames) {
    text += "  <Frame><Name>" + frame.name + "</Name>";
    if (frame.delay) text += "<Delay>" + std::to_string(*frame.delay) + "</Delay>";
    text += "</Frame>\r\n";
  }
  if (loopBack) text += "  <LoopBack>" + std::to_string(*loopBack) + "</LoopBack>\r\n";
  return text + "</Anim>\r\n";
}

std::string WriteComp(const std::vector<CompEntry>& entries) {
  std::string text = "<Composite>\r\n";
  for (const CompEntry& entry : entries) {
    text += "  <Texture>";
    if (entry.name) text += "<Name>" + *entry.name + "</Name>";
    // Pointing at the optionals keeps the order X, Y, W, H and tells an absent number from a zero,
    // which is written.
    const std::pair<const char*, const std::optional<std::int32_t>*> numbers[] = {
        {"X", &entry.x}, {"Y", &entry.y}, {"W", &entry.w}, {"H", &entry.h}};
    for (const auto& [key, value] : numbers) {
      if (*value) text += std::string("<") + key + ">" + std::to_string(**value) + "</" + key + ">";
    }
    text += "</Texture>\r\n";
  }
  return text + "</Composite>\r\n";
}
