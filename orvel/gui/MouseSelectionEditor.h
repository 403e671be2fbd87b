#pragma once
// Moving and reshaping the selected nodes on a GlMainWidget.
//
// Around the selected nodes it draws a dashed frame with a square handle at each corner and a
// round handle above the top side. A left drag
// - inside the frame moves the selection: the nodes follow the pointer, through the camera, in
//   the plane of the camera's centre;
// - on a corner handle scales it about the frame's centre, each screen axis by how far the
//   pointer went from the centre (with Shift, both axes alike);
// - on the round handle turns it about the frame's centre, in the screen's plane.
// Bends of the edges whose two ends are selected, and of selected edges, go along. Each drag is
// one undo step. Presses outside the frame and its handles go on to the next components.

#include <QPoint>
#include <QRectF>
#include <map>
#include <vector>

#include "orvel/core/Elements.h"
#include "orvel/core/Vector.h"
#include "orvel/gui/InteractorComponent.h"

namespace orv {

class Camera;
class GlMainWidget;
class Graph;

class MouseSelectionEditor : public InteractorComponent {
  Q_OBJECT
 public:
  MouseSelectionEditor() = default;
  ~MouseSelectionEditor() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void clear() override;
  void init() override;

  static const char* overlayKey;

  // The frame around the selected nodes in widget pixels; null when nothing is selected.
  static QRectF selectionFrame(GlMainWidget* w);
  // Where the handles are, for a frame: corners in the order top-left, top-right,
  // bottom-right, bottom-left; the rotation handle above the top side.
  static std::vector<QPointF> cornerHandles(const QRectF& frame);
  static QPointF rotationHandle(const QRectF& frame);

 private:
  enum class Operation { None, Move, Scale, Rotate };
  void start(GlMainWidget* w, Operation op, const QPoint& p);
  void apply(GlMainWidget* w, const QPoint& p, Qt::KeyboardModifiers modifiers);
  void finish();
  void showFrame(GlMainWidget* w);

  Operation operation = Operation::None;
  QPoint pressPoint;
  QPointF frameCentre;  // in pixels, at the press
  Coord worldCentre;    // the frame centre in the world, at the press
  float centreDepth = 0;
  std::map<node, Coord> nodesAtPress;
  std::map<edge, std::vector<Coord>> bendsAtPress;
  Graph* editGraph = nullptr;
};

}  // namespace orv
