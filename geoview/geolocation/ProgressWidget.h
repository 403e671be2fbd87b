#pragma once
// The panel of the progress overlay shown while addresses are geocoded: a comment naming the
// address at hand, a progress bar over the graph's nodes and a Cancel button.
//
// The cancel request is set at construction and by Cancel, and cleared each time the panel is
// shown, so that a run, which shows the panel first, starts without one.

#include <QWidget>

#include "geoview/geolocation/Ui_ProgressWidgetData.h"

class ProgressWidget : public QWidget, public Ui::ProgressWidgetData {
  Q_OBJECT
 public:
  explicit ProgressWidget(QWidget* parent = nullptr);

  void setComment(const QString& comment);
  // Sets the maximum first, then the value, so the value is never clipped to an old maximum.
  void setProgress(int value, int maximum);
  bool cancelRequested() const { return cancelFlag; }

 protected:
  void showEvent(QShowEvent* event) override;

 private slots:
  void cancelButtonClicked();

 private:
  bool cancelFlag = true;
};
