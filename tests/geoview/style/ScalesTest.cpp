// Colour scales on tables of values: the ends of the ramps, quantiles, values across zero,
// missing values, one distinct value, many categories.

#include <QtTest>

#include <cmath>
#include <limits>

#include "geoview/style/scales.h"

using orv::Color;
using orv::NumericColorScale;

// Feeds small tables of values to the numeric and categorical colour scales and compares the
// colours with points on the ramps and palette. A numeric scale is built from values and a mode,
// then asked in two directions: from a value to its colour, and from a position between 0 and 1
// along the legend to a value and a colour. The ramps themselves are checked for steady lightness
// and the palette for colours that can be told apart. The metatype declarations let the value
// lists, colours and modes travel through the test tables.
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(orv::Color)
Q_DECLARE_METATYPE(NumericColorScale::Mode)

namespace {

// NaN compares unequal even to itself, so a scale cannot find it by comparing.
const double missingValue = std::numeric_limits<double>::quiet_NaN();

// Compares red, green and blue; alpha is not looked at.
bool same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

QString text(const Color& c) { return QString("(%1, %2, %3)").arg(c.r).arg(c.g).arg(c.b); }

// Relative luminance, which the sequential ramp raises steadily.
double lightness(const Color& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

}  // namespace

class ScalesTest : public QObject {
  Q_OBJECT
 private slots:
  void numeric_data();
  void numeric();
  void sequentialRampGetsLighter();
  void categories();
  void legendRamp_data();
  void legendRamp();
};

// Linear places a value by its distance from the lowest: 3 among 1 to 1000 lies at (3 - 1) / 999.
// Quantile places it by rank: 3 is third of four, so 2 / 3. Equal values share the middle of their
// ranks: the three 2s hold ranks 1 to 3 out of 0 to 4, which gives 2 / 4.
void ScalesTest::numeric_data() {
  using orv::scales::diverging;
  using orv::scales::missing;
  using orv::scales::sequential;
  QTest::addColumn<std::vector<double>>("values");
  QTest::addColumn<NumericColorScale::Mode>("mode");
  QTest::addColumn<double>("value");
  QTest::addColumn<Color>("expected");
  const auto linear = NumericColorScale::Mode::Linear, quantile = NumericColorScale::Mode::Quantile;
  const std::vector<double> ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<double> skewed{1, 2, 3, 1000};
  QTest::newRow("linear, lowest end") << ten << linear << 0.0 << sequential(0);
  QTest::newRow("linear, highest end") << ten << linear << 9.0 << sequential(1);
  QTest::newRow("linear, middle") << ten << linear << 4.5 << sequential(0.5);
  QTest::newRow("linear, past the end clamped") << ten << linear << 50.0 << sequential(1);
  QTest::newRow("linear, skewed: 3 near the bottom") << skewed << linear << 3.0 << sequential(2.0 / 999);
  QTest::newRow("quantile, skewed: 3 at two thirds") << skewed << quantile << 3.0 << sequential(2.0 / 3);
  QTest::newRow("quantile, ties in the middle of their run")
      << std::vector<double>{1, 2, 2, 2, 3} << quantile << 2.0 << sequential(0.5);
  QTest::newRow("missing value") << ten << linear << missingValue << missing;
  // An infinity counted as the highest value would leave no finite range; without it 10 is the top
  // end.
  QTest::newRow("NaN and infinities among the values are left out")
      << std::vector<double>{missingValue, 0, 10, std::numeric_limits<double>::infinity()} << linear << 10.0 << sequential(1);
  // Lowest and highest coincide here, so the usual division by the range would be 0 / 0; the
  // middle is the agreed answer.
  QTest::newRow("one distinct value: the middle") << std::vector<double>{4, 4, 4} << linear << 4.0 << sequential(0.5);
  QTest::newRow("one distinct value, by quantile") << std::vector<double>{4, 4} << quantile << 4.0 << sequential(0.5);
  // Even an ordinary number gets the missing colour when the scale has no finite value to build a
  // range from.
  QTest::newRow("no value at all") << std::vector<double>{missingValue} << linear << 1.0 << missing;
  QTest::newRow("across zero: zero is the middle") << std::vector<double>{-2, 0, 8} << linear << 0.0 << diverging(0);
  QTest::newRow("across zero: the larger magnitude is the end") << std::vector<double>{-2, 8} << linear << 8.0 << diverging(1);
  // Divided by the shared magnitude 8, not by its own side's 2, so equal distances from zero look
  // equally strong.
  QTest::newRow("across zero: the smaller side scaled alike") << std::vector<double>{-2, 8} << linear << -2.0
                                                               << diverging(-0.25);
  // Comes to about -0.83: ranking stops the lowest value short of the end, unlike the linear mode.
  QTest::newRow("across zero, by quantile: lowest near the end") << std::vector<double>{-3, -2, -1, 5} << quantile << -3.0
                                                                 << diverging(-(1 - 0.5 / 3));
}

// The value asked for need not be among those the scale was built from, as the clamped row with 50
// shows.
void ScalesTest::numeric() {
  QFETCH(std::vector<double>, values);
  QFETCH(NumericColorScale::Mode, mode);
  QFETCH(double, value);
  QFETCH(Color, expected);
  const NumericColorScale scale(values, mode);
  const Color got = scale.color(value);
  QVERIFY2(same(got, expected), qPrintable(text(got) + " instead of " + text(expected)));
}

void ScalesTest::sequentialRampGetsLighter() {
  // Below any possible lightness, so the first sample passes.
  double last = -1;
  for (int i = 0; i <= 100; ++i) {
    const double l = lightness(orv::scales::sequential(i / 100.0));
    // The comparison is strict: two neighbouring hundredths with the same colour fail too, so the
    // ramp may have no flat stretch that long.
    QVERIFY2(l > last, qPrintable(QString("the ramp gets darker at %1").arg(i / 100.0)));
    last = l;
  }
  // The diverging ramp is white at zero and symmetric in lightness.
  QVERIFY(lightness(orv::scales::diverging(0)) > 240);
  // The two ends have different hues, so their lightness is compared with a tolerance, 40 on a
  // scale of 255.
  QVERIFY(std::abs(lightness(orv::scales::diverging(-1)) - lightness(orv::scales::diverging(1))) < 40);
}

void ScalesTest::categories() {
  // Twelve categories: the ten most frequent get colours, in frequency order, ties by name.
  std::vector<std::string> values;
  // "c0" occurs 20 times, one fewer for each next name, down to 11 for "c9", 10 for "c10" and 9
  // for "c11".
  for (int c = 0; c < 12; ++c)
    for (int k = 0; k < 20 - c; ++k) values.push_back("c" + std::to_string(c));
  values.push_back("");  // missing
  values.push_back("c11");  // now as frequent as c10: c10 comes first by name
  const orv::CategoricalColorScale scale(values);
  QCOMPARE(int(scale.categories().size()), orv::scales::paletteSize);
  QCOMPARE(scale.categories().front(), std::string("c0"));
  // With 11 occurrences "c9" is the last to get a colour; "c10" and "c11", tied at 10, both stay
  // outside the palette.
  QCOMPARE(scale.categories().back(), std::string("c9"));
  QVERIFY(scale.hasOther());
  QVERIFY(same(scale.color("c0"), orv::scales::qualitative(0)));
  QVERIFY(same(scale.color("c9"), orv::scales::qualitative(9)));
  QVERIFY(same(scale.color("c10"), orv::scales::other));
  // A value the scale was not built with shares the other colour instead of failing or taking a
  // palette entry.
  QVERIFY(same(scale.color("never seen"), orv::scales::other));
  // The empty text was among the values, yet it forms no category.
  QVERIFY(same(scale.color(""), orv::scales::missing));
  // The ten colours, other and missing are all far apart.
  std::vector<Color> all;
  for (int i = 0; i < orv::scales::paletteSize; ++i) all.push_back(orv::scales::qualitative(i));
  all.push_back(orv::scales::other);
  all.push_back(orv::scales::missing);
  // Starting b after a takes each pair once and never compares a colour with itself, which would
  // give distance 0.
  for (std::size_t a = 0; a < all.size(); ++a)
    for (std::size_t b = a + 1; b < all.size(); ++b) {
      // The nested hypot is the straight-line distance in red, green and blue.
      const double d = std::hypot(std::hypot(all[a].r - all[b].r, all[a].g - all[b].g), all[a].b - all[b].b);
      QVERIFY2(d > 40, qPrintable(text(all[a]) + " and " + text(all[b]) + " are too close"));
    }
  // Few categories: no "other".
  QVERIFY(!orv::CategoricalColorScale({"a", "b", "a"}).hasOther());
}

// Linear positions interpolate between the ends: 1 + 0.5 * 999 = 500.5. Quantile positions
// interpolate between ranks: 0.5 of ranks 0 to 3 is 1.5, halfway between 2 and 3.
void ScalesTest::legendRamp_data() {
  QTest::addColumn<std::vector<double>>("values");
  QTest::addColumn<NumericColorScale::Mode>("mode");
  QTest::addColumn<double>("t");
  QTest::addColumn<double>("expected");
  const auto linear = NumericColorScale::Mode::Linear, quantile = NumericColorScale::Mode::Quantile;
  const std::vector<double> skewed{1, 2, 3, 1000};
  QTest::newRow("linear: start") << skewed << linear << 0.0 << 1.0;
  QTest::newRow("linear: middle") << skewed << linear << 0.5 << 500.5;
  QTest::newRow("linear: end") << skewed << linear << 1.0 << 1000.0;
  QTest::newRow("quantile: middle between the middle values") << skewed << quantile << 0.5 << 2.5;
  QTest::newRow("quantile: end") << skewed << quantile << 1.0 << 1000.0;
  QTest::newRow("across zero: the middle is zero") << std::vector<double>{-2, 8} << linear << 0.5 << 0.0;
  // The ramp runs from -8 to 8 although no value lies below -2, which keeps zero in the middle.
  QTest::newRow("across zero: the start is minus the larger magnitude") << std::vector<double>{-2, 8} << linear << 0.0
                                                                       << -8.0;
  // The plain median of these four would be 1.5; across zero the middle is held at zero instead.
  QTest::newRow("across zero by quantile: the middle is zero") << std::vector<double>{-3, -1, 4, 9} << quantile << 0.5
                                                               << 0.0;
  // With a single value every position stands for it, whatever t is.
  QTest::newRow("one distinct value") << std::vector<double>{4, 4} << linear << 0.7 << 4.0;
}

void ScalesTest::legendRamp() {
  QFETCH(std::vector<double>, values);
  QFETCH(NumericColorScale::Mode, mode);
  QFETCH(double, t);
  QFETCH(double, expected);
  const NumericColorScale scale(values, mode);
  QCOMPARE(scale.valueAt(t) + 1, expected + 1);  // fuzzy near zero too
  // The ramp shows the colour its value gets.
  const Color drawn = scale.rampColor(t), valued = scale.color(scale.valueAt(t));
  // A single distinct value takes the middle colour wherever t points, so position and value are
  // compared just for a linear scale with a real range.
  if (mode == NumericColorScale::Mode::Linear && values.front() != values.back())
    QVERIFY2(same(drawn, valued), qPrintable(text(drawn) + " drawn, " + text(valued) + " for its value"));
}

QTEST_APPLESS_MAIN(ScalesTest)
#include "ScalesTest.moc"
