/*
 * Ties an interactor to the widget it is installed on: install sets the cursor there and uninstall
 * takes it back. It also decides which views it fits by building a sample view object, and makes
 * its help label on first request.
 */
#include "orvel/gui/GLInteractorComposite.h"

#include <QLabel>
#include <map>
#include <memory>

#include "orvel/core/PluginLister.h"
#include "orvel/gui/GlMainView.h"
#include "orvel/gui/View.h"
#include "orvel/ogl/GlMainWidget.h"

namespace orv {

GLInteractorComposite::GLInteractorComposite(const QIcon& icon, const QString& text) : InteractorComposite(icon, text) {}

GLInteractorComposite::~GLInteractorComposite() {
  // Called here because the base destructor can no longer reach this class's override, which
  // resets the cursor.
  uninstall();
  delete label;
}

bool GLInteractorComposite::viewDrawsThroughGlMainWidget(const std::string& viewName) {
  static std::map<std::string, bool> known;
  auto it = known.find(viewName);
  if (it != known.end()) return it->second;
  // A view builds nothing visible before setupUi(), so one object tells what its kind is.
  std::unique_ptr<View> view(PluginLister::instance()->getPluginObject<View>(viewName));
  const bool gl = dynamic_cast<GlMainView*>(view.get()) != nullptr;
  // The answer is kept for the process, also the false given for an unknown name, so a view must
  // be registered before its name is first asked about.
  known[viewName] = gl;
  return gl;
}

bool GLInteractorComposite::isCompatible(const std::string& viewName) const {
  return viewDrawsThroughGlMainWidget(viewName);
}

QWidget* GLInteractorComposite::configurationWidget() const {
  if (configurationText.isEmpty()) return nullptr;
  // The label is made once from the text of that moment; set the text before the first call.
  if (!label) {
    label = new QLabel(configurationText);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label->setMargin(6);
  }
  return label;
}

void GLInteractorComposite::install(QObject* target) {
  InteractorComposite::install(target);
  if (auto* w = qobject_cast<QWidget*>(target)) {
    cursorTarget = w;
    w->setCursor(cursor());
  }
}

void GLInteractorComposite::uninstall() {
  // The guarded pointer is null if the widget was destroyed first.
  if (cursorTarget) cursorTarget->unsetCursor();
  cursorTarget = nullptr;
  InteractorComposite::uninstall();
}

GlMainWidget* GLInteractorComposite::glMainWidget() const { return qobject_cast<GlMainWidget*>(target()); }

}  // namespace orv
