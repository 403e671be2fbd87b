/*
 * Shows a view's configuration panels as tabs, each in a scroll area of its own, above an Apply
 * button. The panels are only borrowed: setPanels() first hands back the earlier ones through
 * takePanels(), and the destructor does the same, so deleting the tabs does not delete the panels.
 * A click on Apply is passed on as applyRequested(). An event filter on one chosen window follows
 * its width and caps that of the panel.
 */
#include "orvel/app/SidePanel.h"

#include <QEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace orv {

SidePanel::SidePanel(QWidget* parent) : QWidget(parent), tabWidget(new QTabWidget), apply(new QPushButton(tr("Apply"))) {
  tabWidget->setObjectName("panelTabs");
  tabWidget->setDocumentMode(true);
  apply->setObjectName("applyButton");
  apply->setToolTip(tr("Apply the settings of the panels to the view"));
  apply->setEnabled(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 4);
  layout->addWidget(tabWidget, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(apply);
  buttons->setContentsMargins(4, 0, 4, 0);
  layout->addLayout(buttons);
  connect(apply, &QPushButton::clicked, this, &SidePanel::applyRequested);
}

// Must run before QWidget destroys its children, since panels still inside the scroll areas would
// be deleted with them.
SidePanel::~SidePanel() { takePanels(); }

void SidePanel::setPanels(const QList<QWidget*>& panels) {
  takePanels();
  for (QWidget* panel : panels) {
    if (!panel) continue;
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(panel);
    // takePanels() hides a panel explicitly, and such a widget stays hidden in a new parent until
    // it is shown again.
    panel->show();
    areas.push_back(area);
    tabWidget->addTab(area, panelTitle(panel));
  }
  apply->setEnabled(!areas.isEmpty());
}

void SidePanel::takePanels() {
  for (const QPointer<QScrollArea>& area : areas) {
    if (!area) continue;
    // takeWidget() ends the scroll area's ownership, so the delete below removes the tab but
    // spares the panel.
    if (QWidget* panel = area->takeWidget()) {
      panel->hide();
      panel->setParent(nullptr);
    }
    delete area.data();
  }
  areas.clear();
  tabWidget->clear();
  apply->setEnabled(false);
}

void SidePanel::keepWithinQuarterOf(QWidget* window) {
  if (limitingWindow) limitingWindow->removeEventFilter(this);
  limitingWindow = window;
  if (window) window->installEventFilter(this);
  updateWidthLimit();
}

void SidePanel::updateWidthLimit() {
  // A floating dock is its own window(), so the comparison fails there and the limit is lifted.
  // Inside a window 1200 wide the limit is 300.
  const bool inside = limitingWindow && window() == limitingWindow;
  setMaximumWidth(inside ? std::max(1, limitingWindow->width() / 4) : QWIDGETSIZE_MAX);
}

bool SidePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == limitingWindow && event->type() == QEvent::Resize) updateWidthLimit();
  return QWidget::eventFilter(watched, event);
}

QString SidePanel::panelTitle(const QWidget* panel) {
  if (!panel->windowTitle().isEmpty()) return panel->windowTitle();
  QString name = QString::fromLatin1(panel->metaObject()->className());
  name = name.mid(name.lastIndexOf(':') + 1);
  // The longest suffix comes first, or "SceneLayersConfigWidget" would lose only "Widget" and give
  // "Scene layers config". A class named just "Widget" keeps its name, as the size test refuses to
  // leave an empty title.
  for (const char* suffix : {"ConfigWidget", "Widget", "Panel"})
    if (name.endsWith(QLatin1String(suffix)) && name.size() > int(qstrlen(suffix))) {
      name.chop(int(qstrlen(suffix)));
      break;
    }
  // Words of an upper camel case name: "SceneLayers" -> "Scene layers", "GoogleMapsView" ->
  // "Google maps view".
  static const QRegularExpression boundary(QStringLiteral("(?<=[a-z0-9])(?=[A-Z])"));
  const QStringList words = name.split(boundary);
  QStringList shown;
  for (int i = 0; i < words.size(); ++i) shown.push_back(i == 0 ? words[i] : words[i].toLower());
  return shown.join(' ');
}

}  // namespace orv
