#include "geoview/projection/planisphere.h"

#include <QGLWidget>
#include <QPixmap>
#include <QTransform>

#include "geoview/projection/globe.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlSphere.h"
#include "orvel/ogl/GlTextureManager.h"

namespace orv {

const char* const planisphereTextureName = "Planisphere";

GlSimpleEntity* buildPlanisphereEntity(GlMainWidget* widget) {
  QGLWidget* shared = GlMainWidget::getFirstQGLWidget();
  shared->makeCurrent();
  QGLWidget* binder = widget ? static_cast<QGLWidget*>(widget) : shared;

  // The image's top row is the north; bound as it stands (no flip by Qt), its first row would
  // be texture row t = 0, which the sphere puts at the south pole. Mirrored, the south comes
  // first.
  const QPixmap image(QStringLiteral(":/planisphere.jpg"));
  const QPixmap mirrored = image.transformed(QTransform().scale(1, -1), Qt::FastTransformation);
  const GLuint id = mirrored.isNull() ? 0
                                      : binder->bindTexture(mirrored, GL_TEXTURE_2D, GL_RGBA,
                                                            QGLContext::LinearFilteringBindOption);

  GlTextureManager& textures = GlTextureManager::getInst();
  const GLuint previous = textures.existsTexture(planisphereTextureName) ? textures.getTextureId(planisphereTextureName) : 0;
  if (id) textures.registerExternalTexture(planisphereTextureName, id);
  // Each graph set on a view binds the image again; without this every change of graph would
  // leave a 16 MB texture behind.
  if (id && previous && previous != id) {
    GLuint old = previous;
    glDeleteTextures(1, &old);
  }
  return new GlSphere(Coord(0.f, 0.f, 0.f), globeRadius, planisphereTextureName, 255, 0.f, 0.f, 90.f);
}

}  // namespace orv
