#pragma once
// An interactor installed on a GlMainWidget (the target it filters).
//
// By default it is compatible with the views that draw through a GlMainWidget: the view
// plug-ins whose objects are GlMainViews. While installed, the widget shows the interactor's
// cursor. A help text given by setConfigurationText becomes its configuration widget, a label
// the interactor owns.

#include <QPointer>

#include "orvel/gui/InteractorComposite.h"

class QLabel;

namespace orv {

class GlMainWidget;

class GLInteractorComposite : public InteractorComposite {
  Q_OBJECT
 public:
  GLInteractorComposite(const QIcon& icon, const QString& text);
  ~GLInteractorComposite() override;

  bool isCompatible(const std::string& viewName) const override;
  QWidget* configurationWidget() const override;
  void install(QObject* target) override;
  void uninstall() override;

  // The widget the interactor is installed on; null while not installed or on another target.
  GlMainWidget* glMainWidget() const;

  // Whether objects of the named view plug-in draw through a GlMainWidget (asked once per name).
  static bool viewDrawsThroughGlMainWidget(const std::string& viewName);

 protected:
  // Rich text shown as the interactor's help.
  void setConfigurationText(const QString& text) { configurationText = text; }

 private:
  QString configurationText;
  mutable QPointer<QLabel> label;
  QPointer<QWidget> cursorTarget;
};

}  // namespace orv
