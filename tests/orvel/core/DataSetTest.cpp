/*
 * Checks that a DataSet keeps typed values by key, in insertion order, and survives a trip through
 * JSON text. Reads go through an output argument and report success as a bool, so the tests seed
 * each output with a value that would betray a stray write. The malformed input test is driven by
 * rows from its _data method, which Qt Test runs first. No test shares state with another, as each
 * builds its own sets.
 */
#include <QtTest>
#include <cmath>
#include <limits>

#include "orvel/core/DataSet.h"

using orv::Color;
using orv::DataSet;

class DataSetTest : public QObject {
  Q_OBJECT
 private slots:
  void getIsStrictAboutTypes();
  void keysKeepInsertionOrder();
  void jsonRoundTripIsLossless();
  void malformedJsonLeavesTheDataSetUnchanged_data();
  void malformedJsonLeavesTheDataSetUnchanged();
};

void DataSetTest::getIsStrictAboutTypes() {
  DataSet d;
  d.set("viewType", 4);
  d.set("name", "Geo");
  d.set("ratio", 0.5);
  int i = -1;
  double x = -1;
  bool b = true;
  QVERIFY(d.get("viewType", i));
  QCOMPARE(i, 4);
  QVERIFY(!d.get("viewType", x));  // an int is not a double
  QCOMPARE(x, -1.0);
  // A failed get must leave its output alone; b starts as true so that a false written on failure
  // would show.
  QVERIFY(!d.get("missing", b));
  QVERIFY(b);
  std::string s;
  QVERIFY(d.get("name", s));
  QCOMPARE(s, std::string("Geo"));
  QVERIFY(d.exist("ratio"));
  QVERIFY(!d.exist("Ratio"));
}

void DataSetTest::keysKeepInsertionOrder() {
  DataSet d;
  d.set("z", 1);
  d.set("a", 2);
  d.set("m", 3);
  d.set("a", true);  // an existing key keeps its place, even with another type
  QCOMPARE(d.keys(), (std::vector<std::string>{"z", "a", "m"}));
  QCOMPARE(d.typeName("a"), std::string("bool"));
  QVERIFY(d.remove("z"));
  QCOMPARE(d.keys(), (std::vector<std::string>{"a", "m"}));
}

void DataSetTest::jsonRoundTripIsLossless() {
  DataSet inner;
  inner.set("polyFileType", 2);
  // The accented letter and the quotes force the JSON writer to encode and escape, and the reader
  // to undo both.
  inner.set("polyFileName", std::string("/tmp/r\u00e9gion \"a\".poly"));
  inner.set("useSharedLayout", false);
  DataSet colours;
  colours.set("France\n", Color(10, 20, 30, 40));
  DataSet d;
  d.set("configurationWidget", inner);
  d.set("viewType", 0);
  d.set("whole", 3.0);  // stays a double, not an int
  d.set("third", 1.0 / 3.0);
  // This is the smallest positive double, so any loss of precision in the text would turn it into
  // zero.
  d.set("tiny", 5e-324);
  d.set("nan", std::numeric_limits<double>::quiet_NaN());
  d.set("inf", -std::numeric_limits<double>::infinity());
  d.set("negativeZero", -0.0);
  d.set("polygons", colours);
  d.set("cameras", std::string("<cameras/>"));
  const std::string text = d.toJsonText();
  DataSet back;
  QVERIFY(back.fromJsonText(text));
  QCOMPARE(back.keys(), d.keys());
  // Comparing texts also covers the nan entry, which would never compare equal as a number.
  QCOMPARE(back.toJsonText(), text);
  double whole = 0, third = 0, tiny = 0, nan = 0, inf = 0;
  QVERIFY(back.get("whole", whole));
  QVERIFY(back.get("third", third));
  QVERIFY(back.get("tiny", tiny));
  QVERIFY(back.get("nan", nan));
  QVERIFY(back.get("inf", inf));
  QCOMPARE(third, 1.0 / 3.0);
  QCOMPARE(tiny, 5e-324);
  QVERIFY(std::isnan(nan));
  QVERIFY(std::isinf(inf) && inf < 0);
  double negativeZero = 1;
  QVERIFY(back.get("negativeZero", negativeZero));
  // Negative zero equals 0.0, so only the sign bit tells whether the minus survived.
  QVERIFY(negativeZero == 0.0 && std::signbit(negativeZero));
  DataSet nested, c;
  QVERIFY(back.get("configurationWidget", nested));
  QVERIFY(nested == inner);
  QVERIFY(back.get("polygons", c));
  Color colour;
  QVERIFY(c.get("France\n", colour));
  QVERIFY(colour == Color(10, 20, 30, 40));
}

void DataSetTest::malformedJsonLeavesTheDataSetUnchanged_data() {
  QTest::addColumn<QString>("json");
  QTest::newRow("not json") << "{oops";
  // The expected top level is an array of [key, type, value] triples, so even valid JSON of
  // another shape is refused.
  QTest::newRow("object") << "{\"a\": 1}";
  QTest::newRow("short triple") << "[[\"a\", \"int\"]]";
  QTest::newRow("unknown type") << "[[\"a\", \"float\", 1]]";
  QTest::newRow("int with fraction") << "[[\"a\", \"int\", 1.5]]";
  QTest::newRow("int out of range") << "[[\"a\", \"int\", 1e12]]";
  QTest::newRow("colour byte") << "[[\"c\", \"color\", [0, 0, 300, 0]]]";
  // The fault sits one level down, so the nested failure has to make the outer parse fail too.
  QTest::newRow("bad nested") << "[[\"n\", \"dataset\", [[\"x\", \"bool\", 1]]]]";
}

void DataSetTest::malformedJsonLeavesTheDataSetUnchanged() {
  QFETCH(QString, json);
  DataSet d;
  d.set("kept", 1);
  QVERIFY(!d.fromJsonText(json.toStdString()));
  QCOMPARE(d.keys(), std::vector<std::string>{"kept"});
}

QTEST_APPLESS_MAIN(DataSetTest)
#include "DataSetTest.moc"
