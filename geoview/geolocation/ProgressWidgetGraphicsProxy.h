#pragma once
// The progress overlay in the view's graphics scene: the ProgressWidget panel inside a 10-unit
// ring of frameColor with rounded outer corners, outlined in black, drawn at opacity 0.8.
//
// The address run sets frameColor to red while it pauses after a refused request and to green
// otherwise. Showing the proxy shows the panel, which clears its cancel request.

#include <QColor>
#include <QGraphicsProxyWidget>

class ProgressWidget;

class ProgressWidgetGraphicsProxy : public QGraphicsProxyWidget {
  Q_OBJECT
 public:
  ProgressWidgetGraphicsProxy();

  void setComment(const QString& comment);
  void setProgress(int value, int maximum);
  bool cancelRequested() const;
  ProgressWidget* getProgressWidget() const { return progressWidget; }

  void paintWindowFrame(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  ProgressWidget* progressWidget;  // owned through setWidget

 public:
  // The colour of the ring; the address run sets it directly.
  QColor frameColor;
};
