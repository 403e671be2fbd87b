#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include "geoview/geolocation/AddressSelectionDialog.h"
#include "geoview/geolocation/GeolocalisationConfigWidget.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/core/Graph.h"
#include "orvel/core/StringProperty.h"

using namespace orv;

// Closing the view while an address run waits in the address dialog: the dialog closes, the run
// stops without asking for the other deferred addresses, and nothing it uses is freed under it.
class AddressRunStopTest : public QObject {
  Q_OBJECT
 private slots:
  void closingTheViewDuringTheDialogStopsTheRun();
};

void AddressRunStopTest::closingTheViewDuringTheDialogStopsTheRun() {
  Graph graph;
  auto* address = graph.getLocalProperty<StringProperty>("address");
  for (const char* a : {"Paris", "Berlin, Germany", "Paris", "Valencia"}) address->setNodeValue(graph.addNode(), a);

  auto* view = new GoogleMapsView(nullptr);
  view->setupUi();
  QPointer<GoogleMapsGraphicsView> scene(view->getGoogleMapsGraphicsView());
  scene->resize(640, 480);
  scene->show();
  view->setGraph(&graph);
  auto* panel = qobject_cast<GeolocalisationConfigWidget*>(view->configurationWidgets()[0]);
  panel->setGraph(&graph);
  panel->addressLocRB->setChecked(true);
  panel->addressPropCB->setCurrentIndex(panel->addressPropCB->findText("address"));
  panel->createLatLngPropsCB->setChecked(false);

  int dialogs = 0;
  QTimer closer;
  closer.setInterval(20);
  connect(&closer, &QTimer::timeout, [&] {
    if (!scene) return;
    AddressSelectionDialog* dialog = scene->getAddressDialog();
    if (!dialog->isVisible() || dialog->resultsList->count() == 0) return;
    ++dialogs;
    // The host closes the view: it deletes the view, then the scene view it held.
    GoogleMapsGraphicsView* held = scene;
    delete view;
    delete held;
  });
  closer.start();
  QTest::mouseClick(panel->genLayoutButton, Qt::LeftButton);
  QCOMPARE(dialogs, 1);
  QVERIFY(!scene);
  QTest::qWait(50);  // nothing left behind fires on freed objects
}

QTEST_MAIN(AddressRunStopTest)
#include "AddressRunStopTest.moc"
