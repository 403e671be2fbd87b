// The get-information interactor on a live geographic view: what a click on a node, an edge, a
// polygon or empty space shows, where the panel goes, and what the panel keeps to itself.

#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QTableView>
#include <QScreen>
#include <QTextDocument>
#include <QToolTip>

#include "GeoViewFixture.h"
#include "geoview/interactors/GoogleMapViewNavigator.h"
#include "geoview/interactors/GoogleMapsInteractorGetInformation.h"
#include "geoview/interactors/GoogleMapsShowElementInfo.h"
#include "orvel/gui/GlSimpleEntityItemModel.h"
#include "orvel/gui/GraphEdgeElementModel.h"
#include "orvel/gui/GraphNodeElementModel.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlLayer.h"


class GetInformationTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();

  void clickOnANodeShowsItsValues_data();
  void clickOnANodeShowsItsValues();
  void clickOnAnEdgeShowsItsValues_data();
  void clickOnAnEdgeShowsItsValues();
  void escapeClosesThePanel_data();
  void escapeClosesThePanel();
  void cutValueShowsWholeInItsToolTip_data();
  void cutValueShowsWholeInItsToolTip();
  void clickOnAPolygonShowsItsAttributesAndGoesOn();
  void clicksThatShowNothing();
  void panelStaysInsideTheView_data();
  void panelStaysInsideTheView();
  void cursorTellsWhatIsUnderThePointer();
  void wheelOverTheViewHidesThePanelAndZooms();
  void pressesAndWheelOnThePanelStayThere();
  void reloadedPolygonMapLeavesNoDanglingTable();
  void leavingTheInteractorHidesThePanel();
  void newGraphClosesThePanel();

 private:
  // A square polygon map of its own, "Island", centred on the pixel; the layer owns it.
  void addIsland(const QPoint& centre);
  QPoint nodePixel(orv::node n) const { return f->screenOf(n).toPoint(); }
  void click(const QPoint& p, Qt::MouseButton button = Qt::LeftButton);
  void openOn(orv::node n);
  // Opened and faded in: the panel takes the pointer's events.
  void openFullyOn(orv::node n);
  bool panelShown() const { return info->panelItem()->isVisible(); }
  QLabel* title() const { return info->panel()->findChild<QLabel*>("label"); }
  QLabel* ends() const { return info->panel()->findChild<QLabel*>("endsLabel"); }

  geotest::GeoViewFixture* f = nullptr;
  GoogleMapsInteractorGetInformation* interactor = nullptr;
  orv::GoogleMapsShowElementInfo* info = nullptr;
  GoogleMapViewNavigator* navigator = nullptr;
  orv::GlComposite* islands = nullptr;
  QPoint island, sea;  // where the island is, and a pixel with nothing under it
};

void GetInformationTest::initTestCase() {
  f = new geotest::GeoViewFixture;
  QVERIFY(f->build());
  interactor = f->use(new GoogleMapsInteractorGetInformation);
  QCOMPARE(interactor->components().size(), 2);
  navigator = qobject_cast<GoogleMapViewNavigator*>(interactor->components().at(0));
  info = qobject_cast<orv::GoogleMapsShowElementInfo*>(interactor->components().at(1));
  QVERIFY(navigator && info);
  QCOMPARE(info->panelItem()->scene(), f->view->graphicsView()->scene());
  QVERIFY(!panelShown());
  f->setType("Polygon");
  // The camera each test starts with: the view type puts it back.
  island = f->awayFromTheGraph();
  addIsland(island);
  sea = f->awayFromTheGraph({island});
}

void GetInformationTest::cleanupTestCase() { delete f; }

void GetInformationTest::init() {
  f->setType("Polygon");
  // Only the test's own polygon map is shown: what lies where is known.
  if (orv::GlComposite* map = f->scene()->getPolygonEntity()) map->setVisible(false);
  info->clear();
  f->passed.clear();
}

void GetInformationTest::addIsland(const QPoint& centre) {
  QVERIFY(QRect(0, 0, 800, 600).contains(centre));
  std::vector<orv::Coord> ring;
  for (const QPoint& corner : {QPoint(-20, -20), QPoint(20, -20), QPoint(20, 20), QPoint(-20, 20)}) {
    orv::Coord w = f->worldAt(QPointF(centre + corner));
    w[2] = 0.f;
    ring.push_back(w);
  }
  islands = new orv::GlComposite(true);
  islands->addGlEntity(new orv::GlComplexPolygon({ring}, orv::Color(0, 0, 0, 50), orv::Color(0, 0, 0, 255)), "Island");
  f->glWidget()->getScene()->getLayer("Main")->addGlEntity(islands, "testIslands");
}

// A click as the user makes it, on the graphics view.
void GetInformationTest::click(const QPoint& p, Qt::MouseButton button) {
  QTest::mouseClick(f->viewport(), button, Qt::NoModifier, p);
}

void GetInformationTest::openOn(orv::node n) {
  click(nodePixel(n));
  QVERIFY(panelShown());
}

void GetInformationTest::openFullyOn(orv::node n) {
  openOn(n);
  // Until the fade-in has begun, the scene finds nothing under the pointer on the panel.
  QTRY_COMPARE_WITH_TIMEOUT(info->panelItem()->opacity(), 1.0, 2000);
}

void GetInformationTest::clickOnANodeShowsItsValues_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("city");
  QTest::newRow("Paris, Polygon") << "Polygon" << "Paris";
  QTest::newRow("Madrid, Polygon") << "Polygon" << "Madrid";
  QTest::newRow("Berlin, Globe") << "Globe" << "Berlin";
}

void GetInformationTest::clickOnANodeShowsItsValues() {
  QFETCH(QString, type);
  QFETCH(QString, city);
  f->setType(type.toLatin1().constData());
  const orv::node n = city == "Paris" ? f->paris : city == "Madrid" ? f->madrid : f->berlin;
  const QPoint p = nodePixel(n);
  QVERIFY2(QRect(0, 0, 800, 600).contains(p), "the node is in view");
  f->passed.clear();

  QTest::mousePress(f->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  // Consumed: the navigator under it starts no drag.
  QVERIFY(!f->passed.saw(QEvent::MouseButtonPress));
  QVERIFY(!navigator->isDragging());
  QTest::mouseRelease(f->viewport(), Qt::LeftButton, Qt::NoModifier, p);

  QVERIFY(panelShown());
  QCOMPARE(title()->text(), QString("Node #%1").arg(n.id));
  auto* model = qobject_cast<orv::GraphNodeElementModel*>(info->tableView()->model());
  QVERIFY(model);
  QCOMPARE(model->graph(), &f->graph);
  QCOMPARE(model->elementId(), n.id);
  QCOMPARE(model->data(model->index(model->rowOf("name"), 0)).toString(), city);
  // The fade-in runs to full opacity.
  QTRY_COMPARE_WITH_TIMEOUT(info->panelItem()->opacity(), 1.0, 2000);
}

void GetInformationTest::clickOnAnEdgeShowsItsValues_data() {
  QTest::addColumn<QString>("parisName");  // Paris's "name" while the edge is shown
  QTest::addColumn<QString>("ends");
  QTest::newRow("named ends") << "Paris" << QString("Source: node #%1 (Paris)\nTarget: node #%2 (Berlin)");
  QTest::newRow("a source without a name") << "" << QString("Source: node #%1\nTarget: node #%2 (Berlin)");
}

void GetInformationTest::clickOnAnEdgeShowsItsValues() {
  QFETCH(QString, parisName);
  QFETCH(QString, ends);
  auto* names = f->graph.getProperty<orv::StringProperty>("name");
  names->setNodeValue(f->paris, parisName.toStdString());
  const QPoint middle = (nodePixel(f->paris) + nodePixel(f->berlin)) / 2;
  click(middle);
  names->setNodeValue(f->paris, "Paris");
  QVERIFY(panelShown());
  QCOMPARE(title()->text(), QString("Edge #%1").arg(f->parisBerlin.id));
  auto* model = qobject_cast<orv::GraphEdgeElementModel*>(info->tableView()->model());
  QVERIFY(model);
  QCOMPARE(model->elementId(), f->parisBerlin.id);
  // Source first, then target, under the title.
  QVERIFY(this->ends());
  QVERIFY(this->ends()->isVisibleTo(info->panel()));
  QCOMPARE(this->ends()->text(), ends.arg(f->paris.id).arg(f->berlin.id));
  QVERIFY(this->ends()->geometry().top() >= title()->geometry().bottom());

  // A node shown next has no ends to name.
  openOn(f->madrid);
  QVERIFY(!this->ends()->isVisibleTo(info->panel()));
}

void GetInformationTest::escapeClosesThePanel_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<bool>("editing");  // the user clicked into the table, which opens an editor
  QTest::newRow("focus on the view, Globe") << "Globe" << false;
  QTest::newRow("focus on the view, RoadMap") << "RoadMap" << false;
  QTest::newRow("editing a value") << "Polygon" << true;
}

void GetInformationTest::escapeClosesThePanel() {
  QFETCH(QString, type);
  QFETCH(bool, editing);
  f->setType(type.toLatin1().constData());
  QGraphicsView* graphicsView = f->view->graphicsView();
  QApplication::setActiveWindow(graphicsView);
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  openFullyOn(f->paris);
  const orv::Coord eyes = f->camera().getEyes(), centre = f->camera().getCenter();
  f->passed.clear();
  if (editing) {
    QTableView* table = info->tableView();
    const QModelIndex first = table->model()->index(0, 0);
    const QVariant before = first.data();
    const QRect cell = table->visualRect(first);
    click(graphicsView->mapFromScene(
        info->panelItem()->mapToScene(QPointF(table->viewport()->mapTo(info->panel(), cell.center())))));
    QWidget* editor = info->panel()->focusWidget();
    QVERIFY(editor && table->viewport()->isAncestorOf(editor));
    // The first Escape only leaves the editor, the value as it was.
    QTest::keyClick(graphicsView, Qt::Key_Escape);
    QVERIFY(panelShown());
    QTRY_VERIFY(table->hasFocus());
    QCOMPARE(first.data(), before);
  }
  // Where the keyboard's focus is: the view's GL item, or the table inside the panel.
  QTest::keyClick(graphicsView, Qt::Key_Escape);
  QVERIFY(!panelShown());
  // Taken by the panel: the navigator did not treat it as a key of its own.
  QVERIFY(!f->passed.saw(QEvent::KeyPress));
  QCOMPARE(f->camera().getEyes(), eyes);
  QCOMPARE(f->camera().getCenter(), centre);

  // With the panel closed, Escape goes on as before (in a web map type, to the GL widget).
  if (type == "RoadMap") {
    QTest::keyClick(graphicsView, Qt::Key_Escape);
    QVERIFY(f->passed.saw(QEvent::KeyPress));
  }
}

void GetInformationTest::cutValueShowsWholeInItsToolTip_data() {
  QTest::addColumn<QString>("value");
  QString sentence;
  for (int i = 0; i < 40; ++i) sentence += QString("word%1 ").arg(i);
  QTest::newRow("a long sentence") << sentence.trimmed();
  QTest::newRow("one long word") << QString(400, QChar('x')) + "END";
  QTest::newRow("markup-like text") << "<b>not bold</b> & <i>a &lt; b</i> " + QString(120, QChar('y'));
}

void GetInformationTest::cutValueShowsWholeInItsToolTip() {
  QFETCH(QString, value);
  auto* note = f->graph.getProperty<orv::StringProperty>("note");
  note->setNodeValue(f->paris, value.toStdString());
  f->bringNodeTo(f->paris, QPointF(100, 100));
  openFullyOn(f->paris);
  QTableView* table = info->tableView();
  auto* model = qobject_cast<orv::GraphNodeElementModel*>(table->model());
  QVERIFY(model);
  const int row = model->rowOf("note");
  QVERIFY(row >= 0);
  table->scrollTo(model->index(row, 0));
  const QRect cell = table->visualRect(model->index(row, 0));
  // The panel cuts the value.
  QVERIFY(table->fontMetrics().horizontalAdvance(value) > cell.width());

  // The pointer rests over the cell, as the user does it on the graphics view.
  QGraphicsView* graphicsView = f->view->graphicsView();
  const QPoint at = graphicsView->mapFromScene(
      info->panelItem()->mapToScene(QPointF(table->viewport()->mapTo(info->panel(), cell.center()))));
  QMouseEvent hover(QEvent::MouseMove, QPointF(at), QPointF(f->viewport()->mapToGlobal(at)), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(f->viewport(), &hover);
  QHelpEvent help(QEvent::ToolTip, at, f->viewport()->mapToGlobal(at));
  QApplication::sendEvent(f->viewport(), &help);
  QTRY_VERIFY(QToolTip::isVisible());
  // The tip's label lies on the screen, wrapped rather than cut at the screen's edge.
  QWidget* tip = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
  QVERIFY(tip);
  const QRect screen = QApplication::screenAt(tip->geometry().center())->availableGeometry();
  const QRect tipGeometry = tip->geometry();
  QTextDocument shown;
  shown.setHtml(QToolTip::text());
  const QString plain = shown.toPlainText();
  QToolTip::hideText();
  note->setNodeValue(f->paris, "");
  QVERIFY2(screen.contains(tipGeometry), qPrintable(QString("tip %1 x %2").arg(tipGeometry.width()).arg(tipGeometry.height())));
  // Every character, and nothing but invisible break opportunities added.
  QCOMPARE(QString(plain).remove(QChar(0x200b)), value);
}

void GetInformationTest::clickOnAPolygonShowsItsAttributesAndGoesOn() {
  f->passed.clear();
  QTest::mousePress(f->viewport(), Qt::LeftButton, Qt::NoModifier, island);
  // Not consumed: the navigator got the press and drags.
  QVERIFY(navigator->isDragging());
  QTest::mouseRelease(f->viewport(), Qt::LeftButton, Qt::NoModifier, island);
  QVERIFY(!navigator->isDragging());

  QVERIFY(panelShown());
  auto* model = qobject_cast<orv::GlSimpleEntityItemModel*>(info->tableView()->model());
  QVERIFY(model);
  auto* polygon = dynamic_cast<orv::GlComplexPolygon*>(model->entity());
  QVERIFY(polygon);
  QCOMPARE(polygon, islands->findGlEntity("Island"));
  QCOMPARE(title()->text(), QString("Island"));
  QVERIFY(model->rowOf("fill color") >= 0);
  // Room for two rows only.
  QVERIFY(info->panel()->maximumHeight() < 300);
  QVERIFY(info->panelItem()->size().height() <= info->panel()->maximumHeight());
}

void GetInformationTest::clicksThatShowNothing() {
  // Empty space with the panel open: the panel closes and the click goes on.
  openOn(f->paris);
  f->passed.clear();
  QTest::mousePress(f->viewport(), Qt::LeftButton, Qt::NoModifier, sea);
  QVERIFY(!panelShown());
  QVERIFY(navigator->isDragging());
  QTest::mouseRelease(f->viewport(), Qt::LeftButton, Qt::NoModifier, sea);

  // A right click on a node opens nothing, and leaves an open panel open.
  click(nodePixel(f->berlin), Qt::RightButton);
  QVERIFY(!panelShown());
  QVERIFY(f->passed.saw(QEvent::MouseButtonPress));
  openOn(f->madrid);
  click(nodePixel(f->berlin), Qt::RightButton);
  QVERIFY(panelShown());
  QCOMPARE(title()->text(), QString("Node #%1").arg(f->madrid.id));
}

void GetInformationTest::panelStaysInsideTheView_data() {
  QTest::addColumn<QPoint>("pointer");
  QTest::addColumn<bool>("leftOfPointer");
  QTest::addColumn<bool>("abovePointer");
  QTest::newRow("room on both sides") << QPoint(120, 100) << false << false;
  QTest::newRow("near the right edge") << QPoint(760, 100) << true << false;
  QTest::newRow("near the bottom edge") << QPoint(120, 560) << false << true;
  QTest::newRow("near the bottom right corner") << QPoint(760, 560) << true << true;
  QTest::newRow("just fits on the right") << QPoint(500, 120) << false << false;
}

void GetInformationTest::panelStaysInsideTheView() {
  QFETCH(QPoint, pointer);
  QFETCH(bool, leftOfPointer);
  QFETCH(bool, abovePointer);
  f->bringNodeTo(f->paris, QPointF(pointer));
  QCOMPARE(nodePixel(f->paris), pointer);
  click(pointer);
  QVERIFY(panelShown());
  QCOMPARE(title()->text(), QString("Node #%1").arg(f->paris.id));
  const QSizeF size = info->panelItem()->size();
  const QPointF expected(leftOfPointer ? int(pointer.x() - size.width()) : pointer.x(),
                         abovePointer ? int(pointer.y() - size.height()) : pointer.y());
  QCOMPARE(info->panelItem()->pos(), expected);
}

void GetInformationTest::cursorTellsWhatIsUnderThePointer() {
  auto hover = [&](const QPoint& p) {
    QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(f->viewport()->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(f->viewport(), &e);
    return f->glWidget()->cursor().shape();
  };
  QCOMPARE(hover(nodePixel(f->paris)), Qt::WhatsThisCursor);
  QCOMPARE(hover(sea), Qt::ArrowCursor);
  QCOMPARE(hover(island), Qt::WhatsThisCursor);
}

void GetInformationTest::wheelOverTheViewHidesThePanelAndZooms() {
  openOn(f->paris);
  const double zoom = f->camera().getZoomFactor();
  f->wheel(sea, QPoint(0, 120));
  QVERIFY(!panelShown());
  QVERIFY(f->camera().getZoomFactor() > zoom);
}

void GetInformationTest::pressesAndWheelOnThePanelStayThere() {
  f->bringNodeTo(f->paris, QPointF(100, 100));
  openOn(f->paris);
  QCOMPARE(info->panelItem()->pos(), QPointF(100, 100));
  QTRY_COMPARE_WITH_TIMEOUT(info->panelItem()->opacity(), 1.0, 2000);
  // Everything the GL widget gets, before any interactor.
  geotest::EventLog reached;
  f->glWidget()->installEventFilter(&reached);

  const int h = int(info->panelItem()->size().height());
  const QPoint onTitle(250, 108), onTable(250, 100 + h - 8), onFrameEdge(101, 100 + h / 2);
  for (const QPoint& p : {onTitle, onTable, onFrameEdge}) {
    QTest::mouseClick(f->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QWheelEvent w(QPointF(p), QPointF(f->viewport()->mapToGlobal(p)), QPoint(), QPoint(0, -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f->viewport(), &w);
  }
  f->glWidget()->removeEventFilter(&reached);
  QVERIFY2(!reached.saw(QEvent::MouseButtonPress), "a press on the panel reached the view");
  QVERIFY2(!reached.saw(QEvent::Wheel), "a wheel turn on the panel reached the view");
  QVERIFY(panelShown());
  QCOMPARE(title()->text(), QString("Node #%1").arg(f->paris.id));
}

void GetInformationTest::reloadedPolygonMapLeavesNoDanglingTable() {
  click(island);
  QVERIFY(panelShown());
  QVERIFY(qobject_cast<orv::GlSimpleEntityItemModel*>(info->tableView()->model()));
  // The polygon map is loaded anew under the open panel: the polygon the table shows is deleted.
  f->glWidget()->getScene()->getLayer("Main")->deleteGlEntity("testIslands");
  addIsland(island);
  f->settle();
  info->tableView()->viewport()->repaint();
  QTRY_VERIFY_WITH_TIMEOUT(!panelShown(), 2000);
  QVERIFY(!qobject_cast<orv::GlSimpleEntityItemModel*>(info->tableView()->model()));
  // And the new map works as the old one did.
  click(island);
  QVERIFY(panelShown());
  QVERIFY(qobject_cast<orv::GlSimpleEntityItemModel*>(info->tableView()->model()));
}

void GetInformationTest::leavingTheInteractorHidesThePanel() {
  openOn(f->paris);
  QMouseEvent e(QEvent::MouseMove, QPointF(nodePixel(f->paris)), QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(f->viewport(), &e);
  QCOMPARE(f->glWidget()->cursor().shape(), Qt::WhatsThisCursor);
  f->view->setCurrentInteractor(nullptr);
  QVERIFY(!panelShown());
  QCOMPARE(f->glWidget()->cursor().shape(), Qt::ArrowCursor);
  f->view->setCurrentInteractor(interactor);
  openOn(f->madrid);
}

void GetInformationTest::newGraphClosesThePanel() {
  openOn(f->paris);
  f->view->setGraph(&f->graph);
  QVERIFY(!panelShown());
  // The component still works on the graph set anew.
  f->setType("Polygon");
  openOn(f->berlin);
}

QTEST_MAIN(GetInformationTest)
#include "GetInformationTest.moc"
