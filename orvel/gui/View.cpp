#include "orvel/gui/View.h"

#include <QGraphicsView>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "orvel/core/Graph.h"
#include "orvel/gui/GlMainView.h"
#include "orvel/gui/Interactor.h"
#include "orvel/ogl/GlMainWidget.h"

namespace orv {

// Observes the redraw triggers. As an observer (not a listener) it gets nothing while
// notifications are held and one Modified per trigger at the release, which is what makes a
// held batch count as one change.
class View::TriggerWatch : public Observer {
 public:
  explicit TriggerWatch(View* v) : view(v) {}
  void treatEvent(const Event& e) override {
    if (e.type == Event::Deleted) {
      watchedTriggers.erase(std::remove(watchedTriggers.begin(), watchedTriggers.end(), e.sender),
                            watchedTriggers.end());
      return;
    }
    view->scheduleDraw();
  }
  void add(Observable* o) {
    if (std::find(watchedTriggers.begin(), watchedTriggers.end(), o) != watchedTriggers.end()) return;
    watchedTriggers.push_back(o);
    o->addObserver(this);
  }
  void clear() {
    for (Observable* o : watchedTriggers) o->removeObserver(this);
    watchedTriggers.clear();
  }
  View* view;
  std::vector<Observable*> watchedTriggers;
};

// Listens to the graph, so that its destruction is seen at once, held notifications or not.
class View::GraphWatch : public Observer {
 public:
  explicit GraphWatch(View* v) : view(v) {}
  void treatEvent(const Event& e) override {
    if (e.type == Event::Deleted && e.sender == view->currentGraph) view->graphGone();
  }
  View* view;
};

View::View() : triggers(new TriggerWatch(this)), graphWatch(new GraphWatch(this)) {
  qRegisterMetaType<Graph*>("orv::Graph*");
  qRegisterMetaType<PluginProgress*>("orv::PluginProgress*");
}

View::~View() {
  if (current) current->uninstall();
  current = nullptr;
  qDeleteAll(interactorList);
  interactorList.clear();
  triggers->clear();
}

QPixmap View::snapshot(const QSize& size) {
  QGraphicsView* gv = graphicsView();
  if (!gv || size.isEmpty()) return QPixmap();
  QPixmap picture(size);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  gv->render(&painter, QRectF(0, 0, size.width(), size.height()), QRect(), Qt::IgnoreAspectRatio);
  return picture;
}

void View::setGraph(Graph* g) {
  if (currentGraph) currentGraph->removeListener(graphWatch.get());
  currentGraph = g;
  if (currentGraph) currentGraph->addListener(graphWatch.get());
  graphChanged(g);
  emit graphSet(g);
}

void View::graphGone() {
  Graph* gone = currentGraph;
  currentGraph = nullptr;
  // The graph's own destructor is running: it is only an identity now.
  graphDeleted(gone);
}

void View::addRedrawTrigger(Observable* o) {
  if (o) triggers->add(o);
}

void View::clearRedrawTriggers() { triggers->clear(); }

std::vector<Observable*> View::redrawTriggers() const { return triggers->watchedTriggers; }

void View::scheduleDraw() {
  if (drawPending) return;
  drawPending = true;
  // Queued with the view as context: dropped if the view is destroyed before the loop runs it.
  QMetaObject::invokeMethod(this, [this] { runScheduledDraw(); }, Qt::QueuedConnection);
}

void View::runScheduledDraw() {
  drawPending = false;
  draw(nullptr);
}

void View::setInteractors(const QList<Interactor*>& list) {
  if (current) current->uninstall();
  current = nullptr;
  for (Interactor* old : interactorList)
    if (!list.contains(old)) delete old;
  interactorList.clear();
  for (Interactor* i : list) {
    if (!i || interactorList.contains(i)) continue;
    interactorList.push_back(i);
    i->setView(this);
  }
}

void View::setCurrentInteractor(Interactor* i) {
  if (current) current->uninstall();
  current = i;
  currentInteractorChanged(i);
}

void View::currentInteractorChanged(Interactor* i) {
  if (!i) return;
  if (auto* gl = dynamic_cast<GlMainView*>(this)) {
    if (GlMainWidget* w = gl->getGlMainWidget()) i->install(w);
    return;
  }
  if (QGraphicsView* gv = graphicsView()) i->install(gv->viewport());
}

void View::draw(PluginProgress*) {
  if (QGraphicsView* gv = graphicsView()) {
    if (gv->scene()) gv->scene()->update();
    gv->viewport()->update();
  }
}

void View::refresh(PluginProgress* progress) { draw(progress); }

void View::showContextMenu(const QPoint& screenPos, const QPointF& scenePos) {
  QMenu menu;
  fillContextMenu(&menu, scenePos);
  if (!menu.actions().isEmpty()) menu.exec(screenPos);
}

}  // namespace orv
