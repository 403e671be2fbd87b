// The scene options panel and the layer list, bound to a GL widget and used with real events.

#include <QCheckBox>
#include <QColorDialog>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include "GlInteractorFixture.h"
#include "orvel/gui/ColorButton.h"
#include "orvel/gui/GlScreenOverlay.h"
#include "orvel/gui/SceneConfigWidget.h"
#include "orvel/gui/SceneLayersConfigWidget.h"
#include "orvel/ogl/GlComplexPolygon.h"

using guitest::GlFixture;

namespace {

// Builds a flat rectangle at z 0, its corners listed in order around the outline. It is allocated
// with new, and the callers hand it straight to a composite.
orv::GlComplexPolygon* square(float x0, float y0, float x1, float y1) {
  return new orv::GlComplexPolygon({{orv::Coord(x0, y0, 0.f), orv::Coord(x1, y0, 0.f), orv::Coord(x1, y1, 0.f), orv::Coord(x0, y1, 0.f)}},
                                   orv::Color(0, 0, 255), orv::Color(0, 0, 0));
}

// The tree as indented lines, "+" for checked and "-" for unchecked items.
QStringList treeLines(QTreeWidget* tree) {
  QStringList lines;
  // The lambda calls itself for the children, so it needs a named std::function captured by
  // reference; an auto variable could not be used in its own initialiser.
  std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
    // Two spaces for each level: an item two levels down reads "    +square". A partly checked box
    // would show as "-".
    lines << QString(depth * 2, ' ') + (item->checkState(0) == Qt::Checked ? "+" : "-") + item->text(0);
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
  };
  for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i), 0);
  return lines;
}

// The recursive flag is needed to reach items below the top level. The first match in the tree
// wins, so texts should be unique; null means there is none.
QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& text) {
  const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

// Makes the item current with a click on its text, then toggles its box with Space.
void toggle(QTreeWidget* tree, QTreeWidgetItem* item) {
  // Scrolling opens collapsed parents and brings the row into the viewport. Without it the
  // rectangle used for the click could be empty or out of sight.
  tree->scrollToItem(item);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
  QTest::keyClick(tree, Qt::Key_Space);
}

}  // namespace

// Each test binds a panel to the fixture's GL widget, works the panel with mouse and keys, then
// checks the scene's own state and, where it matters, rendered pixels. The panel must be shown and
// exposed before events are sent to it.
class ScenePanelsTest : public QObject {
  Q_OBJECT
 private slots:
  void sceneOptionsReadAndApply() {
    GlFixture f;
    orv::SceneConfigWidget panel;
    QVERIFY(!panel.showLabels()->isEnabled());
    // Set before the panel is bound, so that the unchecked box below proves the panel reads the
    // scene's parameters when it gets the widget.
    f.composite->renderingParameters().setViewNodeLabel(false);
    panel.setGlMainWidget(&f.widget);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(panel.showLabels()->isEnabled());
    QVERIFY(!panel.showLabels()->isChecked());
    QVERIFY(panel.showEdges()->isChecked());
    // The box works where the GL multisamples, and is off and disabled elsewhere.
    QCOMPARE(panel.antialiasing()->isEnabled(), orv::GlMainWidget::antialiasingSamples() > 0);
    QVERIFY(!panel.antialiasing()->isChecked());
    if (panel.antialiasing()->isEnabled()) {
      // Clicked on and off again, which leaves the widget without antialiasing for the pixel check
      // at the end.
      QTest::mouseClick(panel.antialiasing(), Qt::LeftButton);
      QVERIFY(f.widget.isAntialiased());
      QTest::mouseClick(panel.antialiasing(), Qt::LeftButton);
      QVERIFY(!f.widget.isAntialiased());
    }
    // The spy starts here so that draws caused by the antialiasing clicks are not counted. The two
    // clicks that follow must cause at least one draw each.
    QSignalSpy drawn(&f.widget, &orv::GlMainWidget::viewDrawn);
    QTest::mouseClick(panel.showLabels(), Qt::LeftButton);
    QVERIFY(f.composite->getRenderingParameters().isViewNodeLabel());
    QTest::mouseClick(panel.showEdges(), Qt::LeftButton);
    QVERIFY(!f.composite->getRenderingParameters().isDisplayEdges());
    QVERIFY(drawn.count() >= 2);
    panel.maxLabels()->selectAll();
    // No Return is sent, so the limit must apply as the digits are typed.
    QTest::keyClicks(panel.maxLabels(), "25");
    QCOMPARE(f.composite->getRenderingParameters().getMaxLabels(), 25);
    // Edges hidden: the edge a-b is no longer drawn between its nodes.
    QCOMPARE(f.widget.createPicture().pixelColor(200, 100), QColor(Qt::white));
  }

  void backgroundColourFromThePicker() {
    GlFixture f;
    orv::SceneConfigWidget panel;
    panel.setGlMainWidget(&f.widget);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Queued before the click, because the modal dialog holds up the click until it is closed. The
    // lambda runs in the dialog's loop and accepts the colour.
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
        dialog->setCurrentColor(QColor(20, 40, 60));
        dialog->accept();
      }
    });
    QTest::mouseClick(panel.backgroundColor(), Qt::LeftButton);
    QCOMPARE(f.widget.getScene()->getBackgroundColor(), orv::Color(20, 40, 60));
    // The pixel is in an empty corner of the scene, so it shows the background as really drawn.
    QCOMPARE(f.widget.createPicture().pixelColor(20, 280), QColor(20, 40, 60));
  }

  void layerTreeListsAndToggles() {
    GlFixture f;
    orv::GlLayer* back = f.widget.getScene()->createLayer("Background");
    auto* group = new orv::GlComposite;
    group->addGlEntity(square(0, 0, 50, 50), "square");
    back->addGlEntity(group, "shapes");
    f.use("InteractorSelectionModifier");  // its overlay layer is not listed
    // Makes sure the overlay layer exists; otherwise its absence from the tree would prove
    // nothing.
    QVERIFY(f.widget.getScene()->getLayer(orv::GlScreenOverlay::layerName));
    orv::SceneLayersConfigWidget panel;
    panel.setGlMainWidget(&f.widget);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QCOMPARE(treeLines(panel.tree()), (QStringList{"+Main", "  +Graph", "+Background", "  +shapes", "    +square"}));

    toggle(panel.tree(), findItem(panel.tree(), "square"));
    // The box acts on the entity alone; the group around it stays checked in the lines compared
    // below.
    QVERIFY(!group->findGlEntity("square")->isVisible());
    toggle(panel.tree(), findItem(panel.tree(), "Main"));
    QVERIFY(!f.widget.getScene()->getLayer("Main")->isVisible());
    // Unchecking Main leaves its child Graph checked: each row shows the item's own flag and not
    // the effect of its parents.
    QCOMPARE(treeLines(panel.tree()), (QStringList{"-Main", "  +Graph", "+Background", "  +shapes", "    -square"}));

    // Changes of the scene show at the widget's next draw.
    f.widget.getScene()->getLayer("Main")->setVisible(true);
    group->addGlEntity(square(60, 60, 80, 80), "another");
    // The tree is compared right after draw() with no event loop pass between, so the panel must
    // refresh during the draw.
    f.widget.draw();
    QCOMPARE(treeLines(panel.tree()),
             (QStringList{"+Main", "  +Graph", "+Background", "  +shapes", "    -square", "    +another"}));
    // Removing the layer must take its whole subtree out of the list, nested rows included.
    f.widget.getScene()->removeLayer(back);
    f.widget.draw();
    QCOMPARE(treeLines(panel.tree()), (QStringList{"+Main", "  +Graph"}));
  }
};

QTEST_MAIN(ScenePanelsTest)
#include "ScenePanelsTest.moc"
