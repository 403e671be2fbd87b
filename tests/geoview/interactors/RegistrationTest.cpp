// Loading the plug-in library as the host does: its eight plug-ins are registered in order,
// with their metadata, their factories build a new object each time, and the seven
// interactors accept the geographic view only.
//
// The library is not linked: it is loaded from the plug-in folder through the host's loader.

#include <QAction>
#include <QLabel>
#include <QtTest>
#include <memory>

#include "orvel/core/PluginContext.h"
#include "orvel/core/PluginLister.h"
#include "orvel/gui/Interactor.h"
#include "orvel/gui/PluginLoader.h"

namespace {

// Checks the plug-in registry after one load of the plug-in folder. QtTest runs initTestCase
// first, and the later tests depend on it: they reach the library only through what the loader
// left in the PluginLister singleton, either by filtering its entries on the library file name or
// by asking it for an object by plug-in name. The expected names stand in one ordered list, from
// which the interactor list and several test rows are derived. Wrapping interactors are compared
// with live host interactors rather than with fixed texts, so a change in the host does not break
// these checks.
const char* const library = "libgeoview.so";
const char* const viewName = "Geo View (Google Maps)";

// The order matters beyond the registration test: the view must stay first, because
// interactorNames drops exactly one leading entry, and actionsAndHelp picks the wrappers by
// position.
const QStringList registrationOrder{"Geo View (Google Maps)",
                                    "InteractorNavigationGMV",
                                    "GMVSelectionInteractor",
                                    "GMVBendsInteractor",
                                    "GMVAddEdgeInteractor",
                                    "GMVAddNodeInteractor",
                                    "GMVSelectionModifierInteractor",
                                    "GoogleMapsInteractorGetInformation"};

const QStringList interactorNames = registrationOrder.mid(1);

// Keeps the lister's own order and does not sort, since that order is what
// registersTheEightPluginsInOrder compares.
std::vector<orv::PluginInformation> fromLibrary() {
  std::vector<orv::PluginInformation> found;
  for (const orv::PluginInformation& p : orv::PluginLister::instance()->plugins())
    if (p.library == library) found.push_back(p);
  return found;
}

// Takes ownership of the new object, which is therefore destroyed at the end of the caller's
// scope. The pointer can be null, so callers test it where a failed creation should be reported by
// name.
std::unique_ptr<orv::Interactor> interactor(const QString& name) {
  return std::unique_ptr<orv::Interactor>(orv::PluginLister::instance()->getPluginObject<orv::Interactor>(name.toStdString()));
}

}  // namespace

class RegistrationTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // Load errors are only printed. The run stops here only when nothing from this library got
    // registered, because a failure in initTestCase makes QtTest skip the remaining tests.
    const QList<orv::PluginLoader::Error> errors = orv::PluginLoader::loadPlugins(ORVEL_PLUGIN_DIR);
    for (const auto& e : errors) qWarning("%s: %s", qPrintable(e.fileName), qPrintable(e.reason));
    QVERIFY(!fromLibrary().empty());
  }

  void registersTheEightPluginsInOrder() {
    QStringList names;
    for (const orv::PluginInformation& p : fromLibrary()) names << QString::fromStdString(p.name);
    // Comparing whole lists also catches a missing, extra or duplicate registration, not just a
    // wrong order.
    QCOMPARE(names, registrationOrder);
  }

  void metadata_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");  // empty: the wrapped host interactor's
    QTest::addColumn<QString>("wrapped");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("orvelRelease");
    QTest::addColumn<int>("priority");  // -1: the wrapped one's; -2: a view has none
    QTest::newRow("view") << viewName << "View" << "" << "06/2012" << "Google Maps View" << "2.0" << "4.0" << -2;
    // The leading space in the info text is part of the expected value; the comparison is exact.
    QTest::newRow("navigation") << "InteractorNavigationGMV" << "Navigation" << "" << "01/04/2009"
                                << " GMV Navigation Interactor" << "1.0" << "4.0" << 5;
    // A non-empty wrapped name selects the comparison with the host, so the empty group and the -1
    // are never compared in such rows. The -1 only has to differ from -2. Release texts are
    // compared as strings, so "4.0.0" and "4.0" are not interchangeable.
    QTest::newRow("selection") << "GMVSelectionInteractor" << "" << "InteractorSelection" << "02/04/09"
                               << "GMV selection interactor" << "1.0" << "4.0.0" << -1;
    QTest::newRow("bends") << "GMVBendsInteractor" << "" << "InteractorEditEdgeBends" << "02/04/09"
                           << "GMV bends editor interactor" << "1.0" << "4.0.0" << -1;
    QTest::newRow("add edge") << "GMVAddEdgeInteractor" << "" << "InteractorAddEdge" << "02/04/09"
                              << "GMV add edge interactor" << "1.0" << "4.0.0" << -1;
    QTest::newRow("add node") << "GMVAddNodeInteractor" << "" << "InteractorAddNode" << "02/04/09"
                              << "GMV add node interactor" << "1.0" << "4.0.0" << -1;
    QTest::newRow("selection modifier") << "GMVSelectionModifierInteractor" << "" << "InteractorSelectionModifier"
                                        << "02/04/09" << "GMV selection modifier interactor" << "1.0" << "4.0.0" << -1;
    QTest::newRow("get information") << "GoogleMapsInteractorGetInformation" << "Information" << "" << "06/2012"
                                     << "Google Map Get Information Interactor" << "1.0" << "4.0" << 4;
  }

  void metadata() {
    QFETCH(QString, name);
    QFETCH(QString, group);
    QFETCH(QString, wrapped);
    QFETCH(QString, date);
    QFETCH(QString, info);
    QFETCH(QString, release);
    QFETCH(QString, orvelRelease);
    QFETCH(int, priority);
    orv::PluginInformation p;
    // Fills p and tells whether the name is registered; on false the test ends here, before the
    // fields are compared.
    QVERIFY(orv::PluginLister::instance()->pluginInformation(name.toStdString(), p));
    QCOMPARE(QString::fromStdString(p.library), QString(library));
    QCOMPARE(QString::fromStdString(p.date), date);
    QCOMPARE(QString::fromStdString(p.info), info);
    QCOMPARE(QString::fromStdString(p.release), release);
    QCOMPARE(QString::fromStdString(p.orvelRelease), orvelRelease);
    QVERIFY(!p.author.empty());
    // The view row must leave before the interactor part below, which would ask for the view as an
    // orv::Interactor.
    if (priority == -2) {
      QCOMPARE(p.category, orv::VIEW_CATEGORY);
      QCOMPARE(p.icon, std::string(":/orvel/gui/icons/32/plugin_view.png"));
      QCOMPARE(QString::fromStdString(p.group), group);
      return;
    }
    QCOMPARE(p.category, orv::INTERACTOR_CATEGORY);
    QCOMPARE(p.icon, std::string(":/orvel/gui/icons/32/plugin_interactor.png"));
    // The priority is read from a live object, while the group of a non-wrapping interactor is
    // read from the registry entry.
    const auto made = interactor(name);
    QVERIFY(made);
    if (wrapped.isEmpty()) {
      QCOMPARE(QString::fromStdString(p.group), group);
      QCOMPARE(int(made->priority()), priority);
    } else {
      const auto host = interactor(wrapped);
      QVERIFY(host);
      // Without this check, the next comparison would also pass if both groups were empty.
      QVERIFY(!host->group().empty());
      QCOMPARE(p.group, host->group());
      QCOMPARE(made->priority(), host->priority());
    }
  }

  // Whatever the context, null included, each call gives a new object the caller owns.
  void factoriesBuildANewObjectEachTime_data() {
    QTest::addColumn<QString>("name");
    for (const QString& n : registrationOrder) QTest::newRow(qPrintable(n)) << n;
  }

  void factoriesBuildANewObjectEachTime() {
    QFETCH(QString, name);
    orv::PluginContext context;
    orv::PluginLister* lister = orv::PluginLister::instance();
    // Requested as the base class orv::Plugin, because the rows include the view as well as the
    // interactors.
    std::unique_ptr<orv::Plugin> a(lister->getPluginObject<orv::Plugin>(name.toStdString(), nullptr));
    std::unique_ptr<orv::Plugin> b(lister->getPluginObject<orv::Plugin>(name.toStdString(), nullptr));
    std::unique_ptr<orv::Plugin> c(lister->getPluginObject<orv::Plugin>(name.toStdString(), &context));
    QVERIFY(a && b && c);
    // The three objects are alive together, so distinct addresses prove distinct objects. Had one
    // been deleted earlier, the allocator could have reused its address.
    QVERIFY(a.get() != b.get() && b.get() != c.get() && a.get() != c.get());
    QCOMPARE(QString::fromStdString(c->name()), name);
  }

  void interactorsAcceptOnlyTheGeoView_data() {
    QTest::addColumn<QString>("viewName");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the geographic view") << viewName << true;
    // This row and the next ones are near misses of the accepted name: one character less, one
    // trailing space, other letter case. They rule out prefix and case-insensitive matching.
    QTest::newRow("a prefix") << "Geo View (Google Maps" << false;
    QTest::newRow("an extension") << "Geo View (Google Maps) " << false;
    QTest::newRow("another case") << "geo view (google maps)" << false;
    QTest::newRow("a host graph view") << "Node Link Diagram view" << false;
    QTest::newRow("empty") << "" << false;
    // The explicit length keeps what follows the NUL: 22 characters of the name, the NUL and the x
    // make 24.
    QTest::newRow("with a NUL inside") << QString::fromLatin1("Geo View (Google Maps)\0x", 24) << false;
  }

  void interactorsAcceptOnlyTheGeoView() {
    // This local hides the file-level viewName for the rest of the function.
    QFETCH(QString, viewName);
    QFETCH(bool, accepted);
    // Built from pointer and size so that an embedded NUL survives. From the pointer alone, the
    // 24-character row would shrink to the 22 characters of the real name and be accepted.
    const std::string name(viewName.toLatin1().constData(), size_t(viewName.toLatin1().size()));
    for (const QString& n : interactorNames) {
      const auto i = interactor(n);
      QVERIFY2(i, qPrintable(n));
      QVERIFY2(i->isCompatible(name) == accepted, qPrintable(n));
    }
  }

  // The tool bar shows the interactor's own action, or the wrapped host interactor's.
  void actionsAndHelp() {
    const auto navigation = interactor("InteractorNavigationGMV");
    QCOMPARE(navigation->action()->text(), QString("Navigate in view"));
    // QIcon has no equality operator, so both icons are rendered at 32 by 32 and compared as
    // images.
    QCOMPARE(navigation->action()->icon().pixmap(32, 32).toImage(),
             QIcon(":/orvel/gui/icons/i_navigation.png").pixmap(32, 32).toImage());
    // Navigation has no help to show, yet must return a widget rather than null: a blank one,
    // neither a label nor a parent of other objects.
    QWidget* empty = navigation->configurationWidget();
    QVERIFY(empty);
    QVERIFY(!qobject_cast<QLabel*>(empty));
    QVERIFY(empty->children().isEmpty());

    const auto information = interactor("GoogleMapsInteractorGetInformation");
    QCOMPARE(information->action()->text(), QString("Get information on nodes/edges"));
    QCOMPARE(information->action()->icon().pixmap(32, 32).toImage(),
             QIcon(":/orvel/gui/icons/i_select.png").pixmap(32, 32).toImage());
    // The cast gives null for a widget that is not a QLabel, hence the check before its text is
    // read.
    auto* help = qobject_cast<QLabel*>(information->configurationWidget());
    QVERIFY(help);
    QCOMPARE(help->text(), QString("<h3>Get information interactor</h3>"
                                   "<b>Mouse left</b> click on an element to display its properties"));

    // Five names from index 1: leaves out navigation at the front and get information at the end,
    // which wrap nothing. The hosts list must keep the same order, as the loop pairs the two by
    // index.
    const QStringList wrappers = interactorNames.mid(1, 5);
    const QStringList hosts{"InteractorSelection", "InteractorEditEdgeBends", "InteractorAddEdge", "InteractorAddNode",
                            "InteractorSelectionModifier"};
    for (int k = 0; k < wrappers.size(); ++k) {
      const auto wrapper = interactor(wrappers[k]);
      const auto host = interactor(hosts[k]);
      QVERIFY2(wrapper->action(), qPrintable(wrappers[k]));
      QCOMPARE(wrapper->action()->text(), host->action()->text());
      QCOMPARE(wrapper->cursor().shape(), host->cursor().shape());
      QVERIFY2(wrapper->configurationWidget(), qPrintable(wrappers[k]));
    }
  }
};

QTEST_MAIN(RegistrationTest)
#include "RegistrationTest.moc"
