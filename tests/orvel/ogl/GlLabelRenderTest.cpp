// Labels on screen look as Qt lays their text out, in any script, however many labels the
// frames before have shown.

#include <QApplication>
#include <QPainter>
#include <QtTest>

#include <functional>

#include "OglTestUtils.h"
#include "TestUtils.h"
#include "orvel/ogl/GlLabelAtlas.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlSimpleEntity.h"

using orv::Coord;

namespace {

const int width = 400, height = 100;

// Draws labels through the atlas with whatever a test asks for, over the whole viewport.
class LabelsEntity : public orv::GlSimpleEntity {
 public:
  std::function<void(orv::GlLabelAtlas&)> labels;
  LabelsEntity() { boundingBox = orv::BoundingBox(Coord(0.f, 0.f, 0.f), Coord(float(width), float(height), 0.f)); }
  void draw(float, orv::Camera*) override {
    orv::GlLabelAtlas& atlas = orv::GlLabelAtlas::getInst();
    atlas.begin();
    if (labels) labels(atlas);
    atlas.end(width, height);
  }
};

// A white plane of one pixel per unit showing a LabelsEntity.
struct LabelsView {
  orv::GlMainWidget widget;
  LabelsEntity* entity = new LabelsEntity;
  LabelsView() {
    widget.resize(width, height);
    orv::GlScene* scene = widget.getScene();
    scene->setBackgroundColor(orv::Color(255, 255, 255));
    scene->createLayer("Main");
    ogltest::fitPlane(scene, "Main", width, height);
    scene->getLayer("Main")->addGlEntity(entity, "labels");
  }
};

// The box of the pixels darker than the white background; null when there are none.
QRect inkBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 250) box |= QRect(x, y, 1, 1);
  return box;
}

// The text as Qt's painter draws it in the label font, black on white.
QImage painted(const QString& text) {
  const orv::GlLabelAtlas& atlas = orv::GlLabelAtlas::getInst();
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(atlas.labelFont());
  p.setPen(Qt::black);
  p.drawText(QPointF(10, height / 2), text);
  return image;
}

// Share of the pixels of two equal-sized pictures whose grey levels differ by more than 48.
double mismatch(const QImage& a, const QImage& b) {
  int off = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 48) ++off;
  return double(off) / (a.width() * a.height());
}

void verifyLooksPainted(const QImage& drawn, const QString& text) {
  const QImage expected = painted(text);
  const QRect got = inkBox(drawn), want = inkBox(expected);
  QVERIFY2(!want.isNull(), "the font draws nothing for this text");
  QVERIFY2(got.size() == want.size(), qPrintable(QString("the label's ink is %1x%2 pixels, Qt's %3x%4")
                                                     .arg(got.width()).arg(got.height()).arg(want.width()).arg(want.height())));
  const double off = mismatch(drawn.copy(got), expected.copy(want));
  QVERIFY2(off < 0.03, qPrintable(QString("%1% of the label's pixels differ from Qt's").arg(off * 100, 0, 'f', 1)));
}

}  // namespace

class GlLabelRenderTest : public QObject {
  Q_OBJECT
 private slots:
  void looksAsQtLaysItOut_data();
  void looksAsQtLaysItOut();
  void manyLabelsOverManyFrames();
  void longLabelIsCutShort();
};

void GlLabelRenderTest::looksAsQtLaysItOut_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("Latin-1") << QString::fromUtf8("Zürich");
  QTest::newRow("Latin Extended") << QString::fromUtf8("Łódź, Cluj-Napoca, Kraków");
  QTest::newRow("Greek") << QString::fromUtf8("Αθήνα");
  QTest::newRow("Cyrillic") << QString::fromUtf8("Москва");
  QTest::newRow("Hebrew, right to left") << QString::fromUtf8("תל אביב");
  QTest::newRow("Arabic, joined letters") << QString::fromUtf8("القاهرة");
}

void GlLabelRenderTest::looksAsQtLaysItOut() {
  QFETCH(QString, text);
  LabelsView view;
  view.entity->labels = [&](orv::GlLabelAtlas& atlas) { atlas.addText(text.toStdString(), width / 2.f, height / 2.f, orv::Color(0, 0, 0)); };
  const QImage drawn = view.widget.createPicture();
  ogltest::keep(drawn, "label " + text);
  verifyLooksPainted(drawn, text);
}

void GlLabelRenderTest::manyLabelsOverManyFrames() {
  LabelsView view;
  orv::GlLabelAtlas& atlas = orv::GlLabelAtlas::getInst();
  // Each frame: thousands of labels off screen, then one on screen; together more pictures
  // than the pages hold, so they must be dropped and made again along the way.
  const int perFrame = 2000;
  for (int frame = 0; frame < 5; ++frame) {
    const QString shown = QString("frame %1, label on screen").arg(frame);
    view.entity->labels = [&](orv::GlLabelAtlas& a) {
      for (int i = 0; i < perFrame; ++i)
        a.addText(QString("frame %1, off-screen label number %2").arg(frame).arg(i).toStdString(), -5000.f, -5000.f,
                  orv::Color(0, 0, 0));
      a.addText(shown.toStdString(), width / 2.f, height / 2.f, orv::Color(0, 0, 0));
    };
    const QImage drawn = view.widget.createPicture();
    verifyLooksPainted(drawn, shown);
    QVERIFY(atlas.pageCount() <= orv::GlLabelAtlas::maxPages);
  }
  QCOMPARE(atlas.pageCount(), int(orv::GlLabelAtlas::maxPages));
}

void GlLabelRenderTest::longLabelIsCutShort() {
  const QString text = QString("very long label ").repeated(100);
  const orv::GlLabelAtlas& atlas = orv::GlLabelAtlas::getInst();
  QVERIFY(atlas.textWidth(text) <= orv::GlLabelAtlas::pageSize);
  QVERIFY(atlas.textWidth(text) > orv::GlLabelAtlas::pageSize - 40);
  QCOMPARE(atlas.textWidth("short"), float(QFontMetricsF(atlas.labelFont()).horizontalAdvance("short")));
}

QTEST_MAIN(GlLabelRenderTest)
#include "GlLabelRenderTest.moc"
