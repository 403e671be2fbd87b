#include "orvel/app/ViewHost.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGLWidget>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTimer>

#include "orvel/app/Plugins.h"
#include "orvel/core/PluginLister.h"
#include "orvel/gui/Interactor.h"
#include "orvel/gui/View.h"
#include "orvel/ogl/GlMainWidgetGraphicsItem.h"

namespace orv {

namespace {

// The buffer swap switch of a QGLWidget is protected; a member pointer taken through a derived
// class reaches it on any QGLWidget.
struct BufferSwap : QGLWidget {
  static bool get(QGLWidget* w) { return (w->*(&BufferSwap::autoBufferSwap))(); }
  static void set(QGLWidget* w, bool on) { (w->*(&BufferSwap::setAutoBufferSwap))(on); }
};

}  // namespace

std::unique_ptr<ViewHost> ViewHost::create(const QString& name, QString& error) {
  View* v = PluginLister::instance()->getPluginObject<View>(name.toStdString());
  if (!v) {
    error = QStringLiteral("There is no view plug-in called \"%1\".").arg(name);
    return nullptr;
  }
  std::unique_ptr<ViewHost> host(new ViewHost);
  host->plugin = v;
  host->pluginName = name;
  v->setupUi();
  host->shown = v->graphicsView();
  if (host->shown) {
    host->scene = host->shown->scene();
    host->shown->viewport()->installEventFilter(host.get());
  }
  for (QWidget* w : v->configurationWidgets())
    if (w) host->panelWidgets.push_back(w);
  return host;
}

ViewHost::~ViewHost() {
  takeBackWidgets();
  if (shown) shown->viewport()->removeEventFilter(this);
  // The interactors go first (they are installed on the view's widgets), then the graphics view
  // with what it stacks, then its scene when nothing else released it, and the view last: the
  // view's panels watch the view's widgets through guarded pointers.
  plugin->setInteractors({});
  delete shown.data();
  if (scene && !scene->parent()) delete scene.data();
  delete plugin;
}

void ViewHost::takeBackWidgets() {
  for (const QPointer<QWidget>& w : panelWidgets)
    if (w && w->parentWidget()) w->setParent(nullptr);
  for (Interactor* i : plugin->interactors())
    if (QWidget* help = i->configurationWidget(); help && help->parentWidget()) help->setParent(nullptr);
  if (shown && shown->parentWidget()) {
    shown->hide();
    shown->setParent(nullptr);
  }
}

QList<QWidget*> ViewHost::panels() const {
  QList<QWidget*> list;
  for (const QPointer<QWidget>& w : panelWidgets)
    if (w) list.push_back(w);
  return list;
}

void ViewHost::setGraph(Graph* graph) { plugin->setGraph(graph); }

void ViewHost::setState(const DataSet& state) { plugin->setState(state); }

DataSet ViewHost::state() const { return plugin->state(); }

void ViewHost::installInteractors() {
  plugin->setInteractors(compatibleInteractors(pluginName.toStdString()));
  const QList<Interactor*> installed = plugin->interactors();
  plugin->setCurrentInteractor(installed.isEmpty() ? nullptr : installed.first());
}

QList<Interactor*> ViewHost::interactors() const { return plugin->interactors(); }

Interactor* ViewHost::currentInteractor() const { return plugin->currentInteractor(); }

void ViewHost::setCurrentInteractor(Interactor* interactor) {
  if (interactor != plugin->currentInteractor() && plugin->interactors().contains(interactor))
    plugin->setCurrentInteractor(interactor);
}

QComboBox* ViewHost::viewTypeComboBox() const {
  if (!shown || !shown->scene()) return nullptr;
  for (QGraphicsItem* item : shown->scene()->items()) {
    auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item);
    if (!proxy || !proxy->widget()) continue;
    if (auto* combo = qobject_cast<QComboBox*>(proxy->widget())) return combo;
    if (auto* combo = proxy->widget()->findChild<QComboBox*>()) return combo;
  }
  return nullptr;
}

QStringList ViewHost::viewTypes() const {
  QStringList names;
  QComboBox* combo = viewTypeComboBox();
  if (!combo) return names;
  // Item 0 may repeat the current type above a separator; each name is listed once.
  for (int i = 0; i < combo->count(); ++i) {
    const QString text = combo->itemText(i);
    if (!text.isEmpty() && !names.contains(text)) names.push_back(text);
  }
  return names;
}

QString ViewHost::currentViewType() const {
  QComboBox* combo = viewTypeComboBox();
  return combo ? combo->currentText() : QString();
}

bool ViewHost::selectViewType(const QString& name) {
  QComboBox* combo = viewTypeComboBox();
  if (!combo) return false;
  // The last item of that name: the one in the list, not a heading that repeats the current type.
  for (int i = combo->count() - 1; i >= 0; --i) {
    if (combo->itemText(i).compare(name, Qt::CaseInsensitive) != 0) continue;
    if (i == combo->currentIndex()) combo->setCurrentIndex(-1);
    combo->setCurrentIndex(i);
    return true;
  }
  return false;
}

QImage ViewHost::grab() {
  if (!shown) return QImage();
  QWidget* viewport = shown->viewport();
  if (auto* gl = qobject_cast<QGLWidget*>(viewport)) {
    // Painted into the back buffer and read back before any swap: what the next frame shows,
    // whatever covers the window.
    if (shown->scene())
      for (QGraphicsItem* item : shown->scene()->items())
        if (auto* glItem = dynamic_cast<GlMainWidgetGraphicsItem*>(item)) glItem->setRedrawNeeded(true);
    const bool swap = BufferSwap::get(gl);
    BufferSwap::set(gl, false);
    viewport->repaint();
    gl->makeCurrent();
    QImage picture = gl->grabFrameBuffer(false);
    BufferSwap::set(gl, swap);
    viewport->update();
    return picture.convertToFormat(QImage::Format_RGB32);
  }
  return viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void ViewHost::settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool ViewHost::settleDrawing(int limitMs) {
  // A tile asked for by a move that the page makes from its own timers would start a new wait
  // right after the last one ended: the drawing counts as settled once it has been so at two
  // looks this far apart.
  constexpr int steadyMs = 40;
  constexpr int lookMs = 10;
  QElapsedTimer waited;
  waited.start();
  QElapsedTimer steady;
  while (waited.elapsed() < limitMs) {
    if (!plugin->drawingSettled()) {
      steady.invalidate();
    } else if (!steady.isValid()) {
      steady.start();
    } else if (steady.elapsed() >= steadyMs) {
      return true;
    }
    QEventLoop loop;
    QTimer::singleShot(lookMs, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return false;
}

bool ViewHost::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ContextMenu && shown && watched == shown->viewport()) {
    auto* e = static_cast<QContextMenuEvent*>(event);
    plugin->showContextMenu(e->globalPos(), shown->mapToScene(e->pos()));
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orv
