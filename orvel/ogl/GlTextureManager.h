#pragma once
// Textures by name, living in the context shared by every GL widget.
//
// A name is either registered with the id of a texture made elsewhere, or is the path of an
// image file (a file path or a Qt resource path such as ":/planisphere.jpg") that is loaded
// the first time it is asked for. Loaded images are stored bottom row first, so that texture
// coordinate t = 0 is the bottom of the image.

#include <map>
#include <set>
#include <string>

namespace orv {

class GlTextureManager {
 public:
  static GlTextureManager& getInst();

  // Names the texture id; a texture of that name loaded before is released first.
  void registerExternalTexture(const std::string& name, unsigned textureId);
  // The texture id of that name, loading the image file of that name if needed; 0 when it is
  // neither registered nor a readable image (an unreadable file is tried only once).
  unsigned getTextureId(const std::string& name);
  bool existsTexture(const std::string& name) const { return ids.count(name) != 0; }
  // Loads the image file under its own path as name; false when it cannot be read.
  bool loadTexture(const std::string& path);
  // Binds the texture of that name to GL_TEXTURE_2D and enables texturing; false if none.
  bool activateTexture(const std::string& name);
  void deactivateTexture();
  // Forgets the name, releasing the texture when it was loaded here.
  void deleteTexture(const std::string& name);

 private:
  GlTextureManager() = default;
  std::map<std::string, unsigned> ids;
  std::set<std::string> loadedHere;
  std::set<std::string> unreadable;
};

}  // namespace orv
