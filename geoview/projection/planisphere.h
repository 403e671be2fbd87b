#pragma once
// The textured globe drawn in the Globe view type.

namespace orv {

class GlMainWidget;
class GlSimpleEntity;

// The texture name under which the globe image is registered with the host's texture manager.
extern const char* const planisphereTextureName;  // "Planisphere"

// A new sphere of radius 50 about the origin wrapped in the world image ":/planisphere.jpg",
// turned so that latitude 0, longitude 0 faces +x and the north pole +z (the globe positions of
// globe.h). The caller owns it. Binds the image as a texture in the context shared by every GL
// widget (made current here) and registers it as "Planisphere", releasing the texture that name
// held before: every globe finds its texture by name, so all of them switch to the new one.
// widget is the GL widget that binds the texture; null uses the host's first GL widget.
GlSimpleEntity* buildPlanisphereEntity(GlMainWidget* widget);

}  // namespace orv
