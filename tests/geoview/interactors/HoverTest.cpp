// The navigation interactor's hover on a live geographic view, moved as the user moves the
// pointer over the graphics view: the node under the pointer, its edges and its neighbours stay
// as they are drawn while the rest dims, and the picture comes back as it was.

#include <climits>

#include "GeoViewFixture.h"
#include "geoview/ImageProbe.h"
#include "geoview/interactors/GoogleMapViewHover.h"
#include "geoview/interactors/GoogleMapViewInteractorNavigation.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/ogl/GlGraphComposite.h"

namespace {

const orv::Color red(230, 0, 0), blue(0, 0, 230);

bool isRed(QRgb c) { return qRed(c) > 170 && qGreen(c) < 70 && qBlue(c) < 70; }
bool isBlue(QRgb c) { return qBlue(c) > 170 && qRed(c) < 70 && qGreen(c) < 70; }

int differingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

}  // namespace

class HoverTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();

  void hoveredNodeKeepsItsEdgesTheRestDims();
  void hoverFindsTheNodeInEveryType_data();
  void hoverFindsTheNodeInEveryType();
  void gesturesAndLeavingPutThePictureBack_data();
  void gesturesAndLeavingPutThePictureBack();
  void leavingTheInteractorPutsThePictureBack();

 private:
  // A move of the pointer over the graphics view with no button held, as the window system
  // delivers it; the view repaints.
  void hover(const QPoint& p);
  QImage picture() const { return imageprobe::grabViewport(f->view->graphicsView()); }
  unsigned hovered() const { return hoverer->hoveredNode(); }

  geotest::GeoViewFixture* f = nullptr;
  GoogleMapViewInteractorNavigation* interactor = nullptr;
  GoogleMapViewHover* hoverer = nullptr;
  orv::edge berlinMadrid;
};

void HoverTest::initTestCase() {
  f = new geotest::GeoViewFixture;
  berlinMadrid = f->graph.addEdge(f->berlin, f->madrid);
  QVERIFY(f->build());
  interactor = f->use(new GoogleMapViewInteractorNavigation);
  QCOMPARE(interactor->components().size(), 2);
  hoverer = qobject_cast<GoogleMapViewHover*>(interactor->components().at(1));
  QVERIFY(hoverer);
  orv::GlGraphComposite* composite = f->scene()->getGlGraphComposite();
  QVERIFY(composite);
  orv::ColorProperty* colours = composite->getInputData()->getElementColor();
  colours->setEdgeValue(f->parisBerlin, red);
  colours->setEdgeValue(berlinMadrid, blue);
  composite->renderingParameters().setEdgeWidth(4.f);
  composite->renderingParameters().setEdgeOpacity(1.f);
}

void HoverTest::cleanupTestCase() { delete f; }

void HoverTest::init() {
  f->setType("Polygon");
  hover(QPoint(2, 2));
  QCOMPARE(hovered(), UINT_MAX);
}

void HoverTest::hover(const QPoint& p) {
  QWidget* vp = f->viewport();
  QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(vp->mapToGlobal(p)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &move);
  f->settle();
}

void HoverTest::hoveredNodeKeepsItsEdgesTheRestDims() {
  const QImage before = picture();
  // Where each edge is drawn, found in the picture near the middle of its ends.
  const QPointF parisBerlinMiddle = (f->screenOf(f->paris) + f->screenOf(f->berlin)) / 2;
  const QPointF berlinMadridMiddle = (f->screenOf(f->berlin) + f->screenOf(f->madrid)) / 2;
  QPointF onRed, onBlue;
  QVERIFY2(imageprobe::blobCentre(before, parisBerlinMiddle, 14, 6, isRed, onRed), "the red edge is drawn");
  QVERIFY2(imageprobe::blobCentre(before, berlinMadridMiddle, 14, 6, isBlue, onBlue), "the blue edge is drawn");
  const orv::DataSet stateBefore = f->view->state();

  hover(f->screenOf(f->paris).toPoint());
  QCOMPARE(hovered(), f->paris.id);
  const QImage lit = picture();
  QVERIFY2(isRed(lit.pixel(onRed.toPoint())), "the hovered node's edge keeps its colour");
  QVERIFY2(!isBlue(lit.pixel(onBlue.toPoint())), "another edge is dimmed");
  QPointF still;
  QVERIFY2(imageprobe::blobCentre(lit, parisBerlinMiddle, 14, 6, isRed, still), "the hovered node's edge is whole");
  // Paris's label is shown with it.
  QCOMPARE(f->scene()->getGlGraphComposite()->drawnLabels().front(), f->paris.id);

  // Nothing the graph or the view keeps has changed.
  QCOMPARE(f->scene()->getGlGraphComposite()->getInputData()->getElementColor()->getEdgeValue(berlinMadrid), blue);
  QVERIFY(f->view->state() == stateBefore);

  // Moving off the node brings the picture back exactly.
  hover(f->awayFromTheGraph());
  QCOMPARE(hovered(), UINT_MAX);
  const QImage after = picture();
  QCOMPARE(differingPixels(after, before), 0);
}

void HoverTest::hoverFindsTheNodeInEveryType_data() {
  QTest::addColumn<QString>("type");
  QTest::newRow("RoadMap") << "RoadMap";
  QTest::newRow("Polygon") << "Polygon";
  QTest::newRow("Globe") << "Globe";
}

void HoverTest::hoverFindsTheNodeInEveryType() {
  QFETCH(QString, type);
  f->setType(type.toLatin1().constData());
  hover(f->screenOf(f->madrid).toPoint());
  QCOMPARE(hovered(), f->madrid.id);
  hover(f->screenOf(f->berlin).toPoint());
  QCOMPARE(hovered(), f->berlin.id);
  hover(f->awayFromTheGraph());
  QCOMPARE(hovered(), UINT_MAX);
}

void HoverTest::gesturesAndLeavingPutThePictureBack_data() {
  QTest::addColumn<QString>("gesture");
  QTest::newRow("pointer leaves the view") << "leave";
  QTest::newRow("button pressed") << "press";
  QTest::newRow("wheel turned") << "wheel";
}

void HoverTest::gesturesAndLeavingPutThePictureBack() {
  QFETCH(QString, gesture);
  const QPoint paris = f->screenOf(f->paris).toPoint();
  hover(paris);
  QCOMPARE(hovered(), f->paris.id);
  if (gesture == "leave") {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f->viewport(), &leave);
  } else if (gesture == "press") {
    f->press(paris);
    // A drag shows nothing apart, even over a node.
    f->moveTo(paris + QPoint(1, 0), Qt::LeftButton);
    QCOMPARE(hovered(), UINT_MAX);
    f->release(paris + QPoint(1, 0));
  } else {
    f->wheel(paris, QPoint(0, 120));
  }
  QCOMPARE(hovered(), UINT_MAX);
}

void HoverTest::leavingTheInteractorPutsThePictureBack() {
  hover(f->screenOf(f->berlin).toPoint());
  QCOMPARE(hovered(), f->berlin.id);
  f->view->setCurrentInteractor(nullptr);
  QCOMPARE(hovered(), UINT_MAX);
  f->view->setCurrentInteractor(interactor);
}

QTEST_MAIN(HoverTest)
#include "HoverTest.moc"
