#pragma once
// The base of every interactor plug-in: a way of handling the user's input in a view.
//
// The host builds an interactor through its factory, asks isCompatible() with the view's plug-in
// name, calls construct() once, then setView(); the view installs the current interactor on the
// widget whose events it should filter (install) and uninstalls it when another one becomes
// current. The host shows action() in its tool bar and configurationWidget() as help.

#include <QCursor>
#include <QObject>
#include <string>

#include "orvel/core/Plugin.h"

class QAction;
class QWidget;

namespace orv {

class View;

class Interactor : public QObject, public Plugin {
  Q_OBJECT
 public:
  Interactor() = default;
  ~Interactor() override;

  std::string category() const override { return INTERACTOR_CATEGORY; }
  std::string icon() const override { return ":/orvel/gui/icons/32/plugin_interactor.png"; }

  // Whether the interactor works in views of that plug-in name.
  virtual bool isCompatible(const std::string& viewName) const = 0;
  // A help or options panel; may be null. Ownership is the implementer's to state.
  virtual QWidget* configurationWidget() const { return nullptr; }
  // Higher comes first in the host's tool bar; the highest becomes current on a new view.
  virtual unsigned int priority() const { return 0; }
  // The tool bar action (icon and text); owned by the interactor.
  virtual QAction* action() const = 0;
  virtual View* view() const = 0;
  // The cursor shown over the view while the interactor is current.
  virtual QCursor cursor() const { return QCursor(); }
  // Builds the parts of the interactor; the host calls it once, before setView.
  virtual void construct() = 0;
  virtual void setView(View* view) = 0;
  // Starts filtering the events of target (installing on another target first uninstalls).
  virtual void install(QObject* target) = 0;
  virtual void uninstall() = 0;
  // The host calls this after an undo or redo: state that names graph elements is dropped.
  virtual void undoIsDone() {}
};

}  // namespace orv
