/*
 * Maps names to OpenGL texture ids, loading an image file the first time its path is asked for.
 * Activation goes through the id lookup, which in turn loads when needed. A separate set remembers
 * which textures were created here, so that only those are deleted from OpenGL.
 */
#include "orvel/ogl/GlTextureManager.h"

#include <QImage>
#include <QString>

#include "orvel/ogl/GlFunctions.h"

namespace orv {

GlTextureManager& GlTextureManager::getInst() {
  static GlTextureManager manager;
  return manager;
}

void GlTextureManager::registerExternalTexture(const std::string& name, unsigned id) {
  if (loadedHere.count(name)) deleteTexture(name);
  ids[name] = id;
  unreadable.erase(name);
}

bool GlTextureManager::loadTexture(const std::string& path) {
  if (ids.count(path)) return true;
  if (unreadable.count(path)) return false;
  QImage image(QString::fromStdString(path));
  if (image.isNull() || !detail::makeSharedContextCurrent()) {
    unreadable.insert(path);
    return false;
  }
  // QImage keeps the top row first and OpenGL expects the bottom one first, hence the flip. Four
  // bytes per pixel also keep the rows aligned to 4.
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888).mirrored();
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba.width(), rgba.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.constBits());
  glBindTexture(GL_TEXTURE_2D, 0);
  ids[path] = id;
  loadedHere.insert(path);
  return true;
}

unsigned GlTextureManager::getTextureId(const std::string& name) {
  auto it = ids.find(name);
  if (it != ids.end()) return it->second;
  if (name.empty() || !loadTexture(name)) return 0;
  return ids[name];
}

bool GlTextureManager::activateTexture(const std::string& name) {
  const unsigned id = getTextureId(name);
  // OpenGL never gives out 0 as a texture name, so 0 can stand for none.
  if (!id) return false;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, id);
  // The texture is multiplied by the current colour, so a caller's alpha still takes effect.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  return true;
}

void GlTextureManager::deactivateTexture() {
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
}

void GlTextureManager::deleteTexture(const std::string& name) {
  auto it = ids.find(name);
  if (it == ids.end()) return;
  // An id registered from outside is only forgotten; its texture stays alive.
  if (loadedHere.count(name) && detail::makeSharedContextCurrent()) {
    GLuint id = it->second;
    glDeleteTextures(1, &id);
  }
  loadedHere.erase(name);
  ids.erase(it);
}

}  // namespace orv
