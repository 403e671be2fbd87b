/*
 * Shows the progress of an address run and keeps the cancel request as a flag that the run has to
 * poll, since pressing Cancel interrupts nothing by itself.
 */
#include "geoview/geolocation/ProgressWidget.h"

ProgressWidget::ProgressWidget(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  connect(cancelButton, SIGNAL(clicked()), this, SLOT(cancelButtonClicked()));
}

void ProgressWidget::setComment(const QString& comment) { commentLabel->setText(comment); }

void ProgressWidget::setProgress(int value, int maximum) {
  progressBar->setMaximum(maximum);
  progressBar->setValue(value);
}

void ProgressWidget::showEvent(QShowEvent* event) {
  cancelFlag = false;
  QWidget::showEvent(event);
}

void ProgressWidget::cancelButtonClicked() { cancelFlag = true; }
