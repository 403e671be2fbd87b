// Scene structure: composites, layers, entity lifetimes, the graph composite and its input data.

#include <QtTest>

#include "orvel/core/BooleanProperty.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "TestUtils.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlScene.h"
#include "orvel/ogl/GlVertexArrayManager.h"
#include "orvel/ogl/GlyphManager.h"

using orv::BoundingBox;
using orv::Coord;

namespace {

// An entity that counts its destructions and has a box of its own.
struct Probe : orv::GlSimpleEntity {
  // The counter is borrowed, so it must outlive the probe. The default box is the unit cube, whose
  // far corner (1, 1, 1) namesAndOrder expects once the larger entity is hidden.
  explicit Probe(int* counter, const BoundingBox& box = BoundingBox(Coord(0.f, 0.f, 0.f), Coord(1.f, 1.f, 1.f)))
      : deaths(counter) {
    boundingBox = box;
  }
  ~Probe() override { ++*deaths; }
  void draw(float, orv::Camera*) override {}
  int* deaths;
};

// Counts its destructions through the virtual destructor, so a delete made through an orv::Camera
// pointer is seen as well.
struct CountedCamera : orv::Camera {
  explicit CountedCamera(int* counter) : deaths(counter) {}
  ~CountedCamera() override { ++*deaths; }
  int* deaths;
};

}  // namespace

// Qt Test runs the private slots in the order of their declaration; ownership_data is not a test
// of its own but feeds rows to ownership. Each test builds its own graphs, scenes and counters, so
// none depends on another having run.
class GlCompositeTest : public QObject {
  Q_OBJECT
 private slots:
  void boundingBox();
  void namesAndOrder();
  void ownership_data();
  void ownership();
  void destroyedEntityLeavesItsComposites();
  void layersOwnCamerasAndEntities();
  void sceneKeepsItsGraphComposite();
  void inputDataDefaults();
  void inputDataRoles();
  void verticesFollowChanges();
  void glyphNames();
};

void GlCompositeTest::boundingBox() {
  BoundingBox b;
  QVERIFY(!b.isValid());
  QVERIFY(!b.contains(Coord(0.f, 0.f, 0.f)));
  // The first point becomes both corners: the box turns valid although its width is still 0, so
  // validity can't be judged by size.
  b.expand(Coord(1.f, 2.f, 3.f));
  QVERIFY(b.isValid());
  QCOMPARE(b.width(), 0.f);
  b.expand(BoundingBox(Coord(-1.f, 0.f, 0.f), Coord(3.f, 4.f, 5.f)));
  // Merging an invalid box must change nothing. The corners checked below are those of the
  // previous expand alone, as (1, 2, 3) already lay inside it.
  b.expand(BoundingBox());
  QCOMPARE(b[0], Coord(-1.f, 0.f, 0.f));
  QCOMPARE(b[1], Coord(3.f, 4.f, 5.f));
  QCOMPARE(b.center(), Coord(1.f, 2.f, 2.5f));
  QCOMPARE(b.width(), 4.f);
  QCOMPARE(b.height(), 4.f);
  QCOMPARE(b.depth(), 5.f);
  // The borders count as inside: the far corner itself is contained, x = 3.1 is not.
  QVERIFY(b.contains(Coord(3.f, 4.f, 5.f)));
  QVERIFY(!b.contains(Coord(3.1f, 4.f, 5.f)));
  QVERIFY(b.contains(BoundingBox(Coord(0.f, 0.f, 0.f), Coord(1.f, 1.f, 1.f))));
}

void GlCompositeTest::namesAndOrder() {
  int deaths = 0;
  orv::GlComposite c;
  auto* z = new Probe(&deaths);
  auto* a = new Probe(&deaths, BoundingBox(Coord(5.f, 5.f, 5.f), Coord(6.f, 6.f, 6.f)));
  c.addGlEntity(z, "z");
  c.addGlEntity(a, "a");
  std::vector<std::string> names;
  // The entities are kept under their names in sorted order, while the draw order follows
  // insertion. Adding "z" before "a" tells the two apart.
  for (const auto& kv : c.getGlEntities()) names.push_back(kv.first);
  QCOMPARE(names, (std::vector<std::string>{"a", "z"}));
  QCOMPARE(c.getDrawOrder(), (std::vector<orv::GlSimpleEntity*>{z, a}));
  QCOMPARE(c.findKey(a), std::string("a"));
  // An entity the composite doesn't hold yields an empty name rather than an error.
  QCOMPARE(c.findKey(nullptr), std::string());
  QCOMPARE(c.findGlEntity("z"), static_cast<orv::GlSimpleEntity*>(z));
  QCOMPARE(c.getBoundingBox()[1], Coord(6.f, 6.f, 6.f));
  // Hidden entities don't count towards the box, so its far corner falls back from (6, 6, 6) to
  // that of z's unit cube, though a is still held.
  a->setVisible(false);
  QCOMPARE(c.getBoundingBox()[1], Coord(1.f, 1.f, 1.f));
  // A name in use: the new entity replaces the old one, which the composite owns and deletes.
  auto* z2 = new Probe(&deaths);
  c.addGlEntity(z2, "z");
  QCOMPARE(deaths, 1);
  QCOMPARE(c.findGlEntity("z"), static_cast<orv::GlSimpleEntity*>(z2));
  QCOMPARE(int(c.getGlEntities().size()), 2);
}

void GlCompositeTest::ownership_data() {
  QTest::addColumn<bool>("deleteComponents");
  QTest::newRow("owning") << true;
  QTest::newRow("not owning") << false;
}

// Runs once per row. With ownership the count goes to 1 at deleteGlEntity and to 2 when the
// composite dies; without it the count stays 0 and the test frees both probes itself.
void GlCompositeTest::ownership() {
  QFETCH(bool, deleteComponents);
  int deaths = 0;
  auto* kept = new Probe(&deaths);
  auto* taken = new Probe(&deaths);
  {
    // The inner scope ends the composite's life before the last checks, so they see what its
    // destructor does to the entity still held.
    orv::GlComposite c(deleteComponents);
    c.addGlEntity(kept, "kept");
    c.addGlEntity(taken, "taken");
    c.deleteGlEntity("taken");
    QCOMPARE(deaths, deleteComponents ? 1 : 0);
    QCOMPARE(c.findGlEntity("taken"), static_cast<orv::GlSimpleEntity*>(nullptr));
    // Only read when the composite doesn't own its entities; otherwise taken has already been
    // deleted here.
    if (!deleteComponents) QVERIFY(taken->getParents().empty());
  }
  QCOMPARE(deaths, deleteComponents ? 2 : 0);
  if (!deleteComponents) {
    // A dying composite must take itself off the parents of entities it doesn't own. A destroyed
    // entity leaves its composites, so a stale parent would make the delete below reach a dead
    // object.
    QVERIFY(kept->getParents().empty());
    delete kept;
    delete taken;
  }
}

void GlCompositeTest::destroyedEntityLeavesItsComposites() {
  int deaths = 0;
  // Neither composite owns its entities, because both hold the same one and two owners would each
  // delete it.
  orv::GlComposite first(false), second(false);
  auto* e = new Probe(&deaths);
  first.addGlEntity(e, "one");
  second.addGlEntity(e, "two");
  QCOMPARE(e->getParents(), (std::vector<orv::GlComposite*>{&first, &second}));
  delete e;
  QVERIFY(first.getGlEntities().empty());
  QVERIFY(second.getDrawOrder().empty());
  // A composite destroyed inside an owning one leaves it as well.
  orv::GlComposite outer(true);
  auto* inner = new orv::GlComposite(true);
  inner->addGlEntity(new Probe(&deaths), "p");
  outer.addGlEntity(inner, "inner");
  // Takes its own probe along, which brings the count from 1 to 2. As the entry also leaves outer,
  // outer's destructor won't delete inner a second time.
  delete inner;
  QCOMPARE(deaths, 2);
  QVERIFY(outer.getGlEntities().empty());
}

void GlCompositeTest::layersOwnCamerasAndEntities() {
  int cameraDeaths = 0, entityDeaths = 0;
  orv::GlScene scene;
  orv::GlLayer* layer = scene.createLayer("Main");
  // Asking for a name in use hands back the existing layer instead of making a second one.
  QCOMPARE(scene.createLayer("Main"), layer);
  QCOMPARE(layer->getCamera()->getScene(), &scene);
  auto* first = new CountedCamera(&cameraDeaths);
  layer->setCamera(first);
  QCOMPARE(first->getScene(), &scene);
  // Setting the camera already in place must not delete it, although replacing a camera deletes
  // the former one, as the next call shows.
  layer->setCamera(first);
  QCOMPARE(cameraDeaths, 0);
  layer->setCamera(new CountedCamera(&cameraDeaths));
  QCOMPARE(cameraDeaths, 1);
  layer->addGlEntity(new Probe(&entityDeaths), "a");
  auto* own = new orv::GlLayer("Own");
  own->addGlEntity(new Probe(&entityDeaths), "b");
  // A layer built outside the scene has its camera attached to the scene here, and goes to the end
  // of the layer list.
  scene.addExistingLayer(own);
  QCOMPARE(own->getCamera()->getScene(), &scene);
  QCOMPARE(scene.getLayersList().size(), std::size_t(2));
  QCOMPARE(scene.getLayersList()[1].second, own);
  // Deletes the layers with their cameras and entities, so layer and own dangle from here on. The
  // camera count reaches 2: the one replaced earlier and the one still set on "Main"; the default
  // cameras aren't counted.
  scene.clearLayersList();
  QVERIFY(scene.getLayersList().empty());
  QCOMPARE(scene.getLayer("Main"), static_cast<orv::GlLayer*>(nullptr));
  QCOMPARE(entityDeaths, 2);
  QCOMPARE(cameraDeaths, 2);
}

void GlCompositeTest::sceneKeepsItsGraphComposite() {
  orv::Graph g;
  orv::GlScene scene;
  orv::GlLayer* layer = scene.createLayer("Main");
  QCOMPARE(scene.getGlGraphComposite(), static_cast<orv::GlGraphComposite*>(nullptr));
  auto* composite = new orv::GlGraphComposite(&g);
  layer->addGlEntity(composite, "Graph");
  QCOMPARE(scene.getGlGraphComposite(), composite);
  QCOMPARE(scene.getGraphLayer(), layer);
  QCOMPARE(scene.getGraphCamera(), layer->getCamera());
  // The composite is deleted directly, not through its layer, and the scene must still forget it,
  // or getGlGraphComposite would return a dangling pointer. Clearing the layers below covers the
  // other way it can go.
  delete composite;
  QCOMPARE(scene.getGlGraphComposite(), static_cast<orv::GlGraphComposite*>(nullptr));
  layer->addGlEntity(new orv::GlGraphComposite(&g), "Graph");
  QVERIFY(scene.getGlGraphComposite());
  scene.clearLayersList();
  QCOMPARE(scene.getGlGraphComposite(), static_cast<orv::GlGraphComposite*>(nullptr));
}

void GlCompositeTest::inputDataDefaults() {
  // A graph without rendering properties gets them, with drawing defaults.
  orv::Graph bare;
  const orv::node n = bare.addNode();
  // A loop is enough to have an edge to check; it is the graph's first, hence edge(0) below.
  bare.addEdge(n, n);
  orv::GlGraphComposite fresh(&bare);
  for (const std::string& name : orv::GlGraphInputData::roleNames()) QVERIFY2(bare.existProperty(name), name.c_str());
  QCOMPARE(bare.getProperty<orv::ColorProperty>("viewColor")->getNodeValue(n), orv::Color(255, 95, 95));
  QCOMPARE(bare.getProperty<orv::ColorProperty>("viewColor")->getEdgeValue(orv::edge(0)), orv::Color(180, 180, 180));
  QCOMPARE(bare.getProperty<orv::ColorProperty>("viewBorderColor")->getNodeValue(n), orv::Color(0, 0, 0));
  QCOMPARE(bare.getProperty<orv::SizeProperty>("viewSize")->getNodeValue(n), orv::Size(1.f, 1.f, 1.f));
  // The shape is stored as a glyph id, so it is compared by name and the test doesn't depend on
  // how ids are numbered.
  QCOMPARE(orv::GlyphManager::getInst().glyphName(bare.getProperty<orv::IntegerProperty>("viewShape")->getNodeValue(n)),
           std::string("2D - Circle"));
  // Existing properties are taken as they are.
  orv::Graph styled;
  const orv::node m = styled.addNode();
  // Set before the composite is built, so the composite finds the property already there.
  styled.getLocalProperty<orv::ColorProperty>("viewColor")->setNodeValue(m, orv::Color(1, 2, 3));
  orv::GlGraphComposite kept(&styled);
  QCOMPARE(kept.getInputData()->getElementColor(), styled.getProperty<orv::ColorProperty>("viewColor"));
  QCOMPARE(kept.getInputData()->getElementColor()->getNodeValue(m), orv::Color(1, 2, 3));
  // Still black, not the 180 grey a newly made viewColor gets: the drawing defaults are not
  // written into a property that already exists.
  QCOMPARE(kept.getInputData()->getElementColor()->getEdgeDefaultValue(), orv::Color(0, 0, 0));
}

void GlCompositeTest::inputDataRoles() {
  orv::Graph g;
  orv::GlGraphComposite composite(&g);
  orv::GlGraphInputData* in = composite.getInputData();
  // Made on the heap so that the test can delete it later while the input data still uses it.
  auto* local = new orv::LayoutProperty(&g, std::string(), true);
  QVERIFY(in->setProperty("viewLayout", local));
  QCOMPARE(in->getElementLayout(), local);
  QCOMPARE(in->getProperty("viewLayout"), static_cast<orv::PropertyInterface*>(local));
  // Wrong type, unknown role, null: refused, nothing changes.
  QVERIFY(!in->setProperty("viewLayout", g.getProperty<orv::SizeProperty>("viewSize")));
  QVERIFY(!in->setProperty("viewNothing", local));
  QVERIFY(!in->setProperty("viewSize", nullptr));
  QCOMPARE(in->getElementLayout(), local);
  const auto props = in->getProperties();
  QCOMPARE(int(props.size()), int(orv::GlGraphInputData::RoleCount));
  // The list follows the order of the roles, in which viewLayout comes first.
  QCOMPARE(props.front(), static_cast<orv::PropertyInterface*>(local));
  // A property deleted while in use is dropped, and drawing goes on with defaults.
  delete local;
  QCOMPARE(in->getElementLayout(), static_cast<orv::LayoutProperty*>(nullptr));
  g.addNode();
  // With no layout left, the update must still produce one record for the new node.
  in->getGlVertexArrayManager()->update();
  QCOMPARE(in->getGlVertexArrayManager()->nodeVertices().size(), std::size_t(1));
}

void GlCompositeTest::verticesFollowChanges() {
  orv::Graph g;
  // A path a - b - c with all nodes at the origin: b is the target of ab and the source of bc, so
  // moving it must change one end of each edge.
  const orv::node a = g.addNode(), b = g.addNode(), c = g.addNode();
  const orv::edge ab = g.addEdge(a, b), bc = g.addEdge(b, c);
  orv::GlGraphComposite composite(&g);
  orv::GlGraphInputData* in = composite.getInputData();
  orv::GlVertexArrayManager* m = in->getGlVertexArrayManager();
  m->update();
  const auto version = m->geometryVersion();
  // One node moves: its record and the ends of its edges follow, nothing else.
  in->getElementLayout()->setNodeValue(b, Coord(5.f, 6.f, 7.f));
  // Changes to properties reach the vertex arrays through update(), so each group of changes below
  // calls it before reading them.
  m->update();
  QVERIFY(m->geometryVersion() != version);
  QCOMPARE(m->nodeVertices()[b.id].x, 5.f);
  const auto& ev = m->edgeVertices();
  const auto& first = m->edgeFirstVertex();
  // An edge's vertices run from source to target: without bends, the first is the source's end and
  // the next the target's.
  QCOMPARE(ev[first[ab.id] + 1].y, 6.f);
  QCOMPARE(ev[first[bc.id]].z, 7.f);
  QCOMPARE(ev[first[ab.id]].x, 0.f);
  // Colour and selection: selected elements are highlighted.
  in->getElementColor()->setNodeValue(c, orv::Color(10, 20, 30));
  in->getElementSelected()->setEdgeValue(ab, true);
  m->update();
  QCOMPARE(int(m->nodeVertices()[c.id].color[2]), 30);
  // 180 is the red channel of the default edge colour, so another value shows that the highlight
  // replaced it.
  QVERIFY(m->edgeVertices()[first[ab.id]].color[0] != 180);
  // Bends and the curve shape change the edge's run of vertices.
  in->getElementLayout()->setEdgeValue(bc, {Coord(1.f, 1.f, 0.f)});
  m->update();
  // Each segment has two vertices of its own: one bend makes two segments, hence 4.
  QCOMPARE(m->edgeVertexCount()[bc.id], 4u);
  in->getElementShape()->setEdgeValue(bc, orv::GlVertexArrayManager::bsplineShape);
  m->update();
  QCOMPARE(m->edgeVertexCount()[bc.id], unsigned(2 * orv::GlVertexArrayManager::curveSegments));
  // The curve starts at the source and ends at the target.
  const unsigned k = m->edgeFirstVertex()[bc.id];
  QCOMPARE(m->edgeVertices()[k].x, 5.f);
  QCOMPARE(m->edgeVertices()[k + m->edgeVertexCount()[bc.id] - 1].x, 0.f);
  // Structure changes are seen; the box covers nodes with their sizes.
  g.delNode(a);
  m->update();
  QCOMPARE(m->edgeVertexCount()[ab.id], 0u);
  // The far x comes from b: its centre at 5 plus half its default width of 1 gives 5.5, beyond c
  // at 0 and the bend at 1.
  QCOMPARE(composite.getBoundingBox()[1][0], 5.5f);
}

void GlCompositeTest::glyphNames() {
  const auto& gm = orv::GlyphManager::getInst();
  for (const char* name : {"2D - Circle", "2D - Square", "2D - Triangle", "3D - Sphere", "3D - Cube"}) {
    const int id = gm.glyphId(name);
    QVERIFY2(id >= 0, name);
    QCOMPARE(gm.glyphName(id), std::string(name));
  }
  // Unknown names give -1 and unknown ids an empty string, so a caller has to check the result
  // before using it.
  QCOMPARE(gm.glyphId("no such glyph"), -1);
  QCOMPARE(gm.glyphName(1000), std::string());
}

QTEST_MAIN(GlCompositeTest)
#include "GlCompositeTest.moc"
