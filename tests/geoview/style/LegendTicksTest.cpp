// The ticks of the legend's colour ramp: round values between the ends of a linear scale, texts
// kept apart, the quarters of a scale by quantiles or across zero, one value alone.

#include <QtTest>

#include <cmath>

#include "geoview/style/Legend.h"
#include "geoview/style/scales.h"

using orv::Legend;
using orv::NumericColorScale;

Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(NumericColorScale::Mode)

class LegendTicksTest : public QObject {
  Q_OBJECT
 private slots:
  void ticks_data();
  void ticks();
};

void LegendTicksTest::ticks_data() {
  QTest::addColumn<std::vector<double>>("values");
  QTest::addColumn<NumericColorScale::Mode>("mode");
  QTest::addColumn<QStringList>("texts");  // the ticks' texts in order, "" for a mark alone
  const auto linear = NumericColorScale::Mode::Linear, quantile = NumericColorScale::Mode::Quantile;
  QTest::newRow("degrees: round hundreds, the last one too near the end for a text")
      << std::vector<double>{1, 40, 248} << linear << QStringList{"1", "100", "", "248"};
  QTest::newRow("populations in millions")
      << std::vector<double>{829, 2.1e6, 7.56e6} << linear << QStringList{"829", "2 M", "4 M", "", "7.56 M"};
  QTest::newRow("fractions") << std::vector<double>{0, 0.35, 1} << linear << QStringList{"0", "0.5", "1"};
  QTest::newRow("by quantiles: the median in the middle")
      << std::vector<double>{1, 2, 3, 1000} << quantile << QStringList{"1", "", "2.5", "", "1000"};
  QTest::newRow("across zero: zero in the middle")
      << std::vector<double>{-2, 8} << linear << QStringList{"-8", "", "0", "", "8"};
  QTest::newRow("one value") << std::vector<double>{5, 5} << linear << QStringList{"5"};
  QTest::newRow("no value") << std::vector<double>{std::nan("")} << linear << QStringList{};
}

void LegendTicksTest::ticks() {
  QFETCH(std::vector<double>, values);
  QFETCH(NumericColorScale::Mode, mode);
  QFETCH(QStringList, texts);
  const NumericColorScale scale(values, mode);
  const auto ticks = Legend::rampTicks(scale);
  QStringList got;
  double last = -1;
  for (const auto& [t, text] : ticks) {
    got << text;
    QVERIFY2(t > last && t >= 0 && t <= 1, "ticks go along the ramp in order");
    last = t;
  }
  // A round value stands where the ramp draws it: 100 of 1 to 248 at 99/247 of the way.
  if (QTest::currentDataTag() == QByteArray("degrees: round hundreds, the last one too near the end for a text"))
    QCOMPARE(ticks[1].first, 99.0 / 247);
  QCOMPARE(got, texts);
}

QTEST_APPLESS_MAIN(LegendTicksTest)
#include "LegendTicksTest.moc"
