// The scene drawn inside a graphics view with an OpenGL viewport, over the items below it,
// and the view's events reaching the GL widget's event filters in widget coordinates.

#include <QGLWidget>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QWheelEvent>
#include <QtTest>

#include "OglTestUtils.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlMainWidgetGraphicsItem.h"
#include "orvel/ogl/GlSceneZoomAndPan.h"

using orv::Color;
using orv::Coord;

// Lets QTest hold a Color in the rightHalf column.
Q_DECLARE_METATYPE(orv::Color)

namespace {

// Installed as an event filter on the GL widget, this notes the events that reach it, so a test
// can ask afterwards whether one arrived with the expected position and detail.
struct Recorder : QObject {
  struct Seen {
    QEvent::Type type;
    QPoint pos;
    int extra;  // button, wheel delta or key
  };
  std::vector<Seen> events;
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        // For a move, button() is Qt::NoButton, since no button caused the event; the move check
        // below expects that value.
        events.push_back({e->type(), m->pos(), int(m->button())});
        break;
      }
      case QEvent::Wheel: {
        auto* w = static_cast<QWheelEvent*>(e);
        events.push_back({e->type(), w->position().toPoint(), w->angleDelta().y()});
        break;
      }
      case QEvent::KeyPress:
        // A key press has no position, so a null point is stored in its place.
        events.push_back({e->type(), QPoint(), static_cast<QKeyEvent*>(e)->key()});
        break;
      default:
        break;
    }
    // Returning false lets the event go on to the widget as if nobody had watched.
    return false;
  }
  // Searches all events recorded so far, whatever their order or number. The position is ignored
  // for key presses and must match exactly for the others.
  bool saw(QEvent::Type type, const QPoint& pos, int extra) const {
    for (const Seen& s : events)
      if (s.type == type && (type == QEvent::KeyPress || s.pos == pos) && s.extra == extra) return true;
    return false;
  }
};

// A viewport whose buffer swap the test controls.
struct Viewport : QGLWidget {
  using QGLWidget::QGLWidget;
  using QGLWidget::setAutoBufferSwap;
};

// A graphics view over a red "map" item, with the GL scene's item above it; the GL scene holds
// a blue square over the left half.
struct Stack {
  // Members are destroyed in reverse order, so the GL widget goes before the graphics scene; the
  // destructor has to take the item out first.
  QGraphicsScene graphicsScene;
  QGraphicsView view;
  Viewport* viewport;
  orv::GlMainWidget glWidget;
  orv::GlMainWidgetGraphicsItem* item;

  Stack() {
    // Naming the first QGLWidget as share widget lets this context use the GL objects, such as
    // textures, that the other one holds.
    viewport = new Viewport(orv::GlMainWidget::defaultFormat(), nullptr, orv::GlMainWidget::getFirstQGLWidget());
    view.setScene(&graphicsScene);
    view.setViewport(viewport);
    // An OpenGL viewport cannot be repainted in parts reliably, so a change redraws the whole
    // view.
    view.setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // Without a frame or scroll bars the viewport fills all 300 x 200 pixels, and a position in
    // the viewport equals the one in the graphics scene.
    view.setFrameStyle(0);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(300, 200);
    graphicsScene.setSceneRect(0, 0, 300, 200);
    graphicsScene.addRect(0, 0, 300, 200, QPen(Qt::NoPen), QBrush(Qt::red));
    orv::GlScene* scene = glWidget.getScene();
    orv::GlLayer* layer = scene->createLayer("Main");
    layer->setCamera(new orv::Camera(scene, false));
    layer->addGlEntity(new orv::GlComplexPolygon({{Coord(0.f, 0.f, 0.f), Coord(150.f, 0.f, 0.f), Coord(150.f, 200.f, 0.f),
                                                    Coord(0.f, 200.f, 0.f)}},
                                                  Color(0, 0, 255), Color(0, 0, 255)),
                       "square");
    item = new orv::GlMainWidgetGraphicsItem(&glWidget, 300, 200);
    graphicsScene.addItem(item);
    // Fits the world box to the equally shaped view, so one unit is one pixel: the square's right
    // edge at x 150 falls in the middle. World y points up, while image rows count down.
    orv::GlSceneZoomAndPan(scene, orv::BoundingBox(Coord(0.f, 0.f, 0.f), Coord(300.f, 200.f, 0.f)), "Main", 1)
        .zoomAndPanAnimationStep(1);
  }
  // A graphics scene deletes the items it still holds, which here would happen after glWidget is
  // gone. Removing and deleting the item in this body does it while both are alive.
  ~Stack() {
    graphicsScene.removeItem(item);
    delete item;
  }

  // The view painted into the viewport's back buffer, read back before any swap, with the
  // square filled.
  QImage shoot() {
    // Polygon filling is prepared apart from drawing; without this wait the picture could be taken
    // before the square is filled.
    orv::GlComplexPolygon::waitForTessellations();
    // After a swap the back buffer's content is undefined, so swapping stays off until the pixels
    // have been read.
    viewport->setAutoBufferSwap(false);
    item->setRedrawNeeded(true);
    // repaint() paints at once, where update() would only queue a paint for the event loop.
    viewport->repaint();
    viewport->makeCurrent();
    const QImage image = viewport->grabFrameBuffer(true);
    // Later paints should reach the screen again.
    viewport->setAutoBufferSwap(true);
    return image;
  }
};

}  // namespace

class GlMainWidgetGraphicsItemTest : public QObject {
  Q_OBJECT
 private slots:
  void drawsOverTheItemsBelow_data();
  void drawsOverTheItemsBelow();
  void forwardsEventsInWidgetCoordinates();
  void resizeSizesTheWidget();
};

void GlMainWidgetGraphicsItemTest::drawsOverTheItemsBelow_data() {
  QTest::addColumn<bool>("clear");
  QTest::addColumn<Color>("rightHalf");
  QTest::newRow("no clearing: the map shows through") << false << Color(255, 0, 0, 255);
  QTest::newRow("clearing: the background covers it") << true << Color(0, 255, 0, 255);
}

void GlMainWidgetGraphicsItemTest::drawsOverTheItemsBelow() {
  QFETCH(bool, clear);
  QFETCH(Color, rightHalf);
  Stack s;
  s.glWidget.getScene()->setClearBufferAtDraw(clear);
  // Without clearing, the background is white with alpha 0, so white on the right half would show
  // that it was painted over the map. With clearing, opaque green has to replace the red.
  s.glWidget.getScene()->setBackgroundColor(clear ? Color(0, 255, 0, 255) : Color(255, 255, 255, 0));
  s.view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&s.view));
  // The hidden widget keeps the item's size once the window system has had its say.
  QCOMPARE(s.glWidget.size(), QSize(300, 200));
  const QImage shot = s.shoot();
  ogltest::keep(shot, clear ? "item_clear" : "item_noclear");
  QCOMPARE(shot.size(), QSize(300, 200));
  // Column 40 lies inside the square, which ends at 150, and column 260 lies outside it, where the
  // row's expected colour applies.
  VERIFY_COLOR(shot, 40, 100, Color(0, 0, 255, 255), 8);
  VERIFY_COLOR(shot, 260, 100, rightHalf, 8);
  VERIFY_COLOR(shot, 140, 10, Color(0, 0, 255, 255), 8);  // north-west corner of the square: y is up
}

void GlMainWidgetGraphicsItemTest::forwardsEventsInWidgetCoordinates() {
  Stack s;
  Recorder recorder;
  s.glWidget.installEventFilter(&recorder);
  s.view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&s.view));
  // Mouse events go to the viewport, as they do in a real graphics view. The item sits at the
  // scene's origin, so (40, 30) should reach the widget unchanged.
  QTest::mouseClick(s.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
  QVERIFY(recorder.saw(QEvent::MouseButtonPress, QPoint(40, 30), int(Qt::LeftButton)));
  QVERIFY(recorder.saw(QEvent::MouseButtonRelease, QPoint(40, 30), int(Qt::LeftButton)));
  QTest::mouseMove(s.view.viewport(), QPoint(70, 80));
  // The move may be delivered later through the event loop, so this check retries while events are
  // processed.
  QTRY_VERIFY(recorder.saw(QEvent::MouseMove, QPoint(70, 80), int(Qt::NoButton)));
  // The pixel delta stays empty; the angle delta of 120 is one notch of a common wheel and is the
  // value the recorder should see.
  QWheelEvent wheel(QPointF(50, 60), s.view.viewport()->mapToGlobal(QPoint(50, 60)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(s.view.viewport(), &wheel);
  QVERIFY(recorder.saw(QEvent::Wheel, QPoint(50, 60), 120));
  QTest::keyClick(&s.view, Qt::Key_Left);
  QVERIFY(recorder.saw(QEvent::KeyPress, QPoint(), Qt::Key_Left));
  // The widget's cursor shows over the item.
  s.glWidget.setCursor(Qt::WhatsThisCursor);
  QCOMPARE(s.item->cursor().shape(), Qt::WhatsThisCursor);
}

void GlMainWidgetGraphicsItemTest::resizeSizesTheWidget() {
  Stack s;
  // The view is never shown here, so the new size must reach the widget and its scene without a
  // paint or a window system event.
  s.item->resize(200, 100);
  QCOMPARE(s.item->boundingRect(), QRectF(0, 0, 200, 100));
  QCOMPARE(s.glWidget.size(), QSize(200, 100));
  const auto vp = s.glWidget.getScene()->getViewport();
  // Entries 2 and 3 of the viewport are its width and height.
  QCOMPARE(vp[2], 200);
  QCOMPARE(vp[3], 100);
}

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(GlMainWidgetGraphicsItemTest)
#include "GlMainWidgetGraphicsItemTest.moc"
