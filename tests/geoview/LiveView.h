#pragma once
// A geographic view built and shown for a test, released in the order the host releases it.
//
// Building one waits for the real map page (about two seconds), so a test class shares one.

#include <QGraphicsView>
#include <QSize>
#include <QtTest>

#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"

namespace geotest {

struct LiveView {
  orv::GoogleMapsView* view;
  orv::GoogleMapsGraphicsView* scene;
  bool exposed;  // whether the window system showed it

  explicit LiveView(QSize size = QSize(800, 600)) : view(new orv::GoogleMapsView(nullptr)) {
    view->setupUi();
    scene = view->getGoogleMapsGraphicsView();
    scene->resize(size);
    scene->show();
    exposed = QTest::qWaitForWindowExposed(scene);
  }
  ~LiveView() {
    delete view;
    delete scene;  // takes its graphics scene with it
  }
  LiveView(const LiveView&) = delete;
  LiveView& operator=(const LiveView&) = delete;
};

}  // namespace geotest
