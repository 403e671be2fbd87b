// The progress overlay: its panel, the cancel request across hiding and showing, the progress
// order and the coloured ring around the panel.

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QtTest>

#include "geoview/geolocation/ProgressWidget.h"
#include "geoview/geolocation/ProgressWidgetGraphicsProxy.h"

namespace {

// The scene drawn on white, in scene coordinates.
QImage render(QGraphicsScene& scene, const QRectF& area) {
  // One pixel per scene unit, with fractional sizes rounded to whole pixels.
  QImage image(area.size().toSize(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // Source and target have the same size, so nothing is scaled, and the area's top left corner
  // lands on pixel (0, 0). An area starting at the scene's origin can thus be probed with scene
  // coordinates.
  scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
  return image;
}

// The limits leave room for the overlay's opacity: pure red at 0.8 over white gives about (255,
// 51, 51), which passes, while white fails on green and blue.
bool reddish(QRgb c) { return qRed(c) > 200 && qGreen(c) < 120 && qBlue(c) < 120; }
bool greenish(QRgb c) { return qGreen(c) > 200 && qRed(c) < 120 && qBlue(c) < 120; }
// Compares the channels with each other and ignores brightness, so white and black count as grey
// too.
bool grey(QRgb c) { return std::abs(qRed(c) - qGreen(c)) < 20 && std::abs(qGreen(c) - qBlue(c)) < 20; }

}  // namespace

class ProgressWidgetGraphicsProxyTest : public QObject {
  Q_OBJECT
 private slots:
  void panelForm();
  void proxySetUp();
  void cancelLastsUntilTheNextShow();
  void progressSetsTheMaximumFirst();
  void ringTakesTheFrameColour_data();
  void ringTakesTheFrameColour();
};

void ProgressWidgetGraphicsProxyTest::panelForm() {
  ProgressWidget panel(nullptr);
  QCOMPARE(panel.objectName(), QString("ProgressWidgetData"));
  QCOMPARE(panel.windowTitle(), QString("Form"));
  QCOMPARE(panel.size(), QSize(303, 106));
  QCOMPARE(panel.findChild<QLabel*>("commentLabel")->text(), QString());
  // A panel never shown counts as cancelled.
  QVERIFY(panel.cancelRequested());
  QCOMPARE(panel.findChild<QPushButton*>("cancelButton")->text(), QString("Cancel"));
  QProgressBar* bar = panel.findChild<QProgressBar*>("progressBar");
  // The bar starts at the form's own value, before any progress is reported.
  QCOMPARE(bar->value(), 20);
  const QPalette p = bar->palette();
  // The highlight is the colour of the bar's filled part and is stored per colour group, so each
  // group is checked separately.
  QCOMPARE(p.color(QPalette::Active, QPalette::Highlight), QColor(0, 255, 255));
  QCOMPARE(p.color(QPalette::Inactive, QPalette::Highlight), QColor(0, 255, 255));
  QCOMPARE(p.color(QPalette::Disabled, QPalette::Highlight), QColor(153, 153, 153));
  panel.setComment("Retrieving latitude and longitude for address : \nParis");
  QCOMPARE(panel.commentLabel->text(), QString("Retrieving latitude and longitude for address : \nParis"));
}

void ProgressWidgetGraphicsProxyTest::proxySetUp() {
  ProgressWidgetGraphicsProxy proxy;
  QVERIFY(proxy.getProgressWidget());
  QCOMPARE(proxy.widget(), static_cast<QWidget*>(proxy.getProgressWidget()));
  QCOMPARE(proxy.frameColor, QColor(Qt::green));
  // A proxy with the window flag would normally get a title bar and frame; the zero margins below
  // show that none takes up room here.
  QVERIFY(proxy.windowFlags() & Qt::Window);
  QCOMPARE(proxy.opacity(), 0.8);
  qreal l, t, r, b;
  proxy.getWindowFrameMargins(&l, &t, &r, &b);
  QCOMPARE(QVector<qreal>({l, t, r, b}), QVector<qreal>({0, 0, 0, 0}));
  proxy.setComment("Busy");
  QCOMPARE(proxy.getProgressWidget()->commentLabel->text(), QString("Busy"));
}

void ProgressWidgetGraphicsProxyTest::cancelLastsUntilTheNextShow() {
  QGraphicsScene scene;
  QGraphicsView view(&scene);
  auto* proxy = new ProgressWidgetGraphicsProxy();
  // Hidden before it joins the scene, so that the later show() is a real change of visibility.
  // Showing an item that is already visible does nothing and would not clear the request.
  proxy->hide();
  scene.addItem(proxy);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  proxy->show();
  QVERIFY(!proxy->cancelRequested());

  QTest::mouseClick(proxy->getProgressWidget()->cancelButton, Qt::LeftButton);
  QVERIFY(proxy->cancelRequested());
  // Neither a progress report nor hiding may drop the request: work that is still running can ask
  // for it after either one. Only the next show starts afresh.
  proxy->setProgress(4, 10);
  QVERIFY(proxy->cancelRequested());
  proxy->hide();
  QVERIFY(proxy->cancelRequested());
  proxy->show();
  QVERIFY(!proxy->cancelRequested());
}

void ProgressWidgetGraphicsProxyTest::progressSetsTheMaximumFirst() {
  ProgressWidgetGraphicsProxy proxy;
  QProgressBar* bar = proxy.getProgressWidget()->progressBar;
  proxy.setProgress(3, 10);
  QCOMPARE(bar->maximum(), 10);
  QCOMPARE(bar->value(), 3);
  // The new value lies above the old maximum of 10. QProgressBar ignores values outside its range,
  // so setting the value first would leave the bar at 3.
  proxy.setProgress(15, 20);
  QCOMPARE(bar->maximum(), 20);
  QCOMPARE(bar->value(), 15);
  // A range of 0 to 0 is valid and makes QProgressBar show a busy indicator, so only the maximum
  // is checked.
  proxy.setProgress(0, 0);
  QCOMPARE(bar->maximum(), 0);
}

void ProgressWidgetGraphicsProxyTest::ringTakesTheFrameColour_data() {
  QTest::addColumn<QColor>("colour");
  QTest::newRow("red while pausing") << QColor(Qt::red);
  QTest::newRow("green otherwise") << QColor(Qt::green);
}

// Draws the overlay into an image and probes single pixels in, outside and within the ring. The
// last check expects a red channel of 255 * 0.8 + 51 = 255 for the red row and 0 + 51 = 51 for the
// green one, give or take 8.
void ProgressWidgetGraphicsProxyTest::ringTakesTheFrameColour() {
  QFETCH(QColor, colour);
  QGraphicsScene scene;
  auto* proxy = new ProgressWidgetGraphicsProxy();
  scene.addItem(proxy);
  // Moved away from the origin because the image starts at (0, 0) and the probes reach 14 units
  // beyond the panel's left edge.
  proxy->setPos(50, 50);
  proxy->frameColor = colour;
  const QRectF panel = proxy->sceneBoundingRect();
  // The 50 extra units leave the same room on the right and at the bottom, so every probe falls
  // inside the image.
  const QImage image = render(scene, QRectF(0, 0, panel.right() + 50, panel.bottom() + 50));
  auto at = [&](qreal x, qreal y) { return image.pixel(int(x), int(y)); };
  bool (*inColour)(QRgb) = colour == QColor(Qt::red) ? reddish : greenish;
  const qreal midX = panel.center().x(), midY = panel.center().y();
  // The ring: 10 units wide on every side, halfway through it.
  for (QPointF p : {QPointF(panel.left() - 5, midY), QPointF(panel.right() + 5, midY), QPointF(midX, panel.top() - 5),
                    QPointF(midX, panel.bottom() + 5)})
    QVERIFY2(inColour(at(p.x(), p.y())), qPrintable(QString("ring at (%1, %2): %3").arg(p.x()).arg(p.y()).arg(at(p.x(), p.y()), 0, 16)));
  // Rounded outer corners: the corner of the grown square stays white.
  QCOMPARE(at(panel.left() - 9, panel.top() - 9), qRgb(255, 255, 255));
  // Outside the ring nothing is drawn; the panel itself is not tinted.
  QCOMPARE(at(panel.left() - 14, midY), qRgb(255, 255, 255));
  // Just 3 units inside the corner, where a ring painted over the panel's edge would show up as
  // red or green.
  QVERIFY(grey(at(panel.left() + 3, panel.top() + 3)));
  // Seen through the overlay's opacity of 0.8, the ring's own colour shows at 80 %.
  QVERIFY(std::abs(qRed(at(panel.left() - 5, midY)) - (colour.red() * 0.8 + 255 * 0.2)) < 8);
}

QTEST_MAIN(ProgressWidgetGraphicsProxyTest)
#include "ProgressWidgetGraphicsProxyTest.moc"
