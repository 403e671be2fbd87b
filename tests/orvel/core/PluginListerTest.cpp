/*
 * Checks that plugin factories register themselves during static initialisation and that the
 * lister can then describe them and build objects by name and type. The namespace-scope factories
 * below run their constructors before main, in the order they are defined, and the tests only read
 * the resulting shared registry. A counter of built objects shows that registering alone creates
 * no plugin.
 */
#include <QtTest>

#include "orvel/core/PluginLister.h"

using namespace orv;

namespace {

// Initialised with a constant, so it is already zero when the factory constructors run.
int created = 0;

struct ViewLike : Plugin {
  std::string name() const override { return "Alpha view"; }
  std::string category() const override { return VIEW_CATEGORY; }
  std::string date() const override { return "06/2012"; }
};
struct ToolLike : Plugin {
  explicit ToolLike(std::string toolName) : n(std::move(toolName)) {}
  std::string name() const override { return n; }
  std::string category() const override { return INTERACTOR_CATEGORY; }
  std::string info() const override { return " leading blank kept"; }
  std::string n;
};

template <typename Make>
struct Factory : FactoryInterface {
  // The member make is set before the body runs, so the factory is ready for use by the time the
  // lister receives its pointer.
  explicit Factory(Make m) : make(m) { PluginLister::registerPlugin(this); }
  Plugin* createPluginObject(PluginContext*) override {
    ++created;
    return make();
  }
  Make make;
};

// Registered at static-initialisation time, as a plug-in library does.
auto makeAlpha = [] { return new ViewLike; };
auto makeZeta = [] { return new ToolLike("Zeta tool"); };
auto makeBeta = [] { return new ToolLike("Beta tool"); };
auto makeDuplicate = [] { return new ViewLike; };
Factory<decltype(makeZeta)> zetaFactory(makeZeta);
Factory<decltype(makeAlpha)> alphaFactory(makeAlpha);
Factory<decltype(makeBeta)> betaFactory(makeBeta);
// Shares the name "Alpha view" with alphaFactory, to show what the lister does with a repeated
// name.
Factory<decltype(makeDuplicate)> duplicateFactory(makeDuplicate);
// Takes the count after the four factories above are constructed and before a test can ask for an
// object, so later creations cannot disturb it.
const int createdAtLoad = created;

}  // namespace

class PluginListerTest : public QObject {
  Q_OBJECT
 private slots:
  void registrationBuildsNothing() { QCOMPARE(createdAtLoad, 0); }
  void listsInRegistrationOrderWithMetadata();
  void objectsAreTypedAndNew();
};

void PluginListerTest::listsInRegistrationOrderWithMetadata() {
  std::vector<std::string> names;
  for (const PluginInformation& info : PluginLister::instance()->plugins()) names.push_back(info.name);
  // The duplicate name is listed twice but only the first factory builds it.
  QCOMPARE(names, (std::vector<std::string>{"Zeta tool", "Alpha view", "Beta tool", "Alpha view"}));
  PluginInformation info;
  QVERIFY(PluginLister::instance()->pluginInformation("Beta tool", info));
  // The leading blank must survive, so the text is passed on without trimming.
  QCOMPARE(info.info, std::string(" leading blank kept"));
  QCOMPARE(info.category, INTERACTOR_CATEGORY);
  QCOMPARE(info.orvelRelease, std::string("4.0"));
  QVERIFY(!PluginLister::instance()->pluginInformation("Gamma", info));
  // The filter goes by the C++ type of the built object, so both views drop out and the tools keep
  // their registration order.
  QCOMPARE(PluginLister::instance()->availablePlugins<ToolLike>(),
           (std::vector<std::string>{"Zeta tool", "Beta tool"}));
}

void PluginListerTest::objectsAreTypedAndNew() {
  PluginLister* lister = PluginLister::instance();
  // Each call builds a new object that belongs to the caller, hence the deletes below.
  ToolLike* a = lister->getPluginObject<ToolLike>("Beta tool", nullptr);
  ToolLike* b = lister->getPluginObject<ToolLike>("Beta tool", nullptr);
  QVERIFY(a && b && a != b);
  QCOMPARE(a->name(), std::string("Beta tool"));
  delete a;
  delete b;
  QVERIFY(!lister->getPluginObject<ToolLike>("Alpha view"));  // exists, but is not a ToolLike
  QVERIFY(!lister->getPluginObject<Plugin>("Gamma"));
  Plugin* any = lister->getPluginObject<Plugin>("Alpha view");
  // The lister returns a Plugin pointer here, so a cast is needed to see that the real object is a
  // ViewLike.
  QVERIFY(dynamic_cast<ViewLike*>(any));
  delete any;
}

QTEST_APPLESS_MAIN(PluginListerTest)
#include "PluginListerTest.moc"
