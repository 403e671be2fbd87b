#pragma once
// Shared helpers for the tests: fuzzy comparison of doubles and printing of geometry types.

#include <QString>
#include <QtTest>
#include <cmath>

#include "orvel/core/Color.h"
#include "orvel/core/Vector.h"

namespace testutils {

inline bool fuzzyEqual(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

inline bool fuzzyEqual(const orv::Coord& a, const orv::Coord& b, float tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::fabs(a[i] - b[i]) > tolerance) return false;
  return true;
}

// QTest::toString's text as a QString, without leaking the buffer it allocates.
template <typename T>
QString text(const T& value) {
  char* raw = QTest::toString(value);
  const QString s = QString::fromUtf8(raw);
  delete[] raw;
  return s;
}

}  // namespace testutils

// QCOMPARE prints these types readably.
namespace QTest {
template <>
inline char* toString(const orv::Coord& c) {
  return qstrdup(QString("(%1, %2, %3)").arg(c[0], 0, 'g', 9).arg(c[1], 0, 'g', 9).arg(c[2], 0, 'g', 9).toUtf8().constData());
}
template <>
inline char* toString(const orv::Color& c) {
  return qstrdup(QString("Color(%1, %2, %3, %4)").arg(c.r).arg(c.g).arg(c.b).arg(c.a).toUtf8().constData());
}
}  // namespace QTest

#define COMPARE_FUZZY(actual, expected, tolerance)                                                      \
  QVERIFY2(testutils::fuzzyEqual((actual), (expected), (tolerance)),                                    \
           qPrintable(QString("%1 = %2, expected %3 within %4")                                          \
                          .arg(#actual)                                                                  \
                          .arg(testutils::text(actual))                                                  \
                          .arg(testutils::text(expected))                                                \
                          .arg(tolerance)))
