#pragma once
// The legend of the geographic view: what its colours and sizes mean, drawn over the drawing.
//
// It holds sections, each owned by whoever styles one thing and named by a key of the owner's
// ("nodeColor", "edgeColor", "nodeSize", "regions", ...). A section has a title and one of:
// - a colour ramp (from a NumericColorScale) with its end values and a few ticks between, a
//   white middle at zero for a diverging scale;
// - category swatches with their names (from a CategoricalColorScale), then "other" when some
//   categories share the other colour;
// - size circles, each a disc of the given diameter in pixels with its value beside it.
// Sections are drawn top to bottom in the order their keys were first shown; showing a key again
// replaces its section in place; removing it closes the gap. A scale is copied: the legend does
// not follow it afterwards.
//
// The legend is an item of the view's graphics scene above the map, the graph and the view type
// box, so that every picture of the view shows it (the window, exported and headless pictures).
// It is drawn when it holds at least one section and the user has not hidden it (its close box
// at the upper right, or setUserVisible(false)). It starts at the view's upper right corner; the
// user drags it elsewhere with the left button; it always stays inside the view, also when the
// view is resized. Positions are view pixels (origin top-left, y down).
//
// The graphics scene owns it (it goes with the scene); hold it with a QPointer.

#include <QGraphicsObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "orvel/core/Color.h"

class QGraphicsView;

namespace orv {

class CategoricalColorScale;
class NumericColorScale;

class Legend : public QGraphicsObject {
  Q_OBJECT
 public:
  // Adds itself to the view's scene and follows the view's size.
  explicit Legend(QGraphicsView* view);
  ~Legend() override;

  // A value and the diameter in pixels of the disc that draws it.
  struct SizeMark {
    double value;
    double pixels;
  };

  // An empty scale shows the title with "no values".
  void showColorScale(const QString& key, const QString& title, const NumericColorScale& scale);
  void showCategories(const QString& key, const QString& title, const CategoricalColorScale& scale);
  // Marks are drawn in the order given (the caller usually gives them smallest first).
  void showSizes(const QString& key, const QString& title, const std::vector<SizeMark>& marks);
  void removeSection(const QString& key);
  bool hasSection(const QString& key) const;
  QStringList sectionKeys() const;
  bool isEmpty() const;

  // The user's choice to see the legend; true at first. Emits userVisibilityChanged on a change.
  void setUserVisible(bool visible);
  bool isUserVisible() const { return userVisible; }
  // Whether the legend is drawn now: sections to show and the user's choice.
  bool isShown() const;

  // The upper left corner chosen by dragging (or given back from a saved state), in view
  // pixels; a null point while the legend keeps its place at the upper right.
  QPointF chosenPlace() const { return chosen; }
  void setChosenPlace(const QPointF& place);

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  // The rectangle of the close box, in item coordinates.
  QRectF closeBox() const;

  // The ticks of a scale's ramp: places in [0, 1] along it and their texts (empty for a mark
  // alone). A linear scale is marked at its ends and at round values between them; by quantiles
  // or across zero, at the quarters, with texts at the ends and the middle.
  static std::vector<std::pair<double, QString>> rampTicks(const NumericColorScale& scale);

 signals:
  void userVisibilityChanged(bool visible);
  // Placed at chosenPlace(): dragged by the user, or by setChosenPlace.
  void moved();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

 private:
  struct Section;
  Section& sectionFor(const QString& key);
  void relayout();  // size and place after a change of sections or of the view's size

  QPointer<QGraphicsView> view;
  // The viewport whose size the legend follows; compared by address, so that events the viewport
  // gets while the view is being destroyed never reach into the half-destroyed view.
  QPointer<QWidget> watchedViewport;
  std::vector<Section> sections;
  bool userVisible = true;
  QPointF chosen;
  QSizeF size;
  QPointF dragFrom;
  bool dragging = false;
};

}  // namespace orv
