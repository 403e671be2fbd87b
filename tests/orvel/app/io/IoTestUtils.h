#pragma once
// Helpers shared by the file format tests: number texts every reader must read alike, exact
// comparison of doubles, and a cap on the memory the process may take.

#include <QtTest>
#include <cmath>
#include <cstdio>
#include <limits>

#if defined(Q_OS_LINUX) && !defined(__SANITIZE_ADDRESS__)
#define IO_TEST_CAN_LIMIT_MEMORY 1
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace iotest {

// The same double, sign of zero included.
inline bool sameDouble(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// Rows of number texts: the text, whether it reads as a number, and the number it reads as.
// Text after a number is refused whether or not the number fits a double; a number beyond the
// range of doubles reads as the infinity or the zero of its sign.
inline void addNumberTextRows() {
  constexpr double inf = std::numeric_limits<double>::infinity();
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("isNumber");
  QTest::addColumn<double>("value");
  QTest::newRow("tenth") << "0.1" << true << 0.1;
  QTest::newRow("sign, exponent and blanks") << " +2.5e-3 " << true << 0.0025;
  QTest::newRow("largest double") << "1.7976931348623157e308" << true << 1.7976931348623157e308;
  QTest::newRow("smallest double") << "4.9406564584124654e-324" << true << 4.9406564584124654e-324;
  QTest::newRow("negative") << "-33.5" << true << -33.5;
  QTest::newRow("overflow") << "1e999" << true << inf;
  QTest::newRow("negative overflow") << "-1e999" << true << -inf;
  QTest::newRow("underflow") << "1e-999" << true << 0.0;
  QTest::newRow("negative underflow") << "-1e-999" << true << -0.0;
  QTest::newRow("text after a number") << "1e5junk" << false << 0.0;
  QTest::newRow("text after an overflow") << "1e999junk" << false << 0.0;
  QTest::newRow("text after an underflow") << "1e-999junk" << false << 0.0;
  QTest::newRow("text after a long overflow") << "-123456789e999999 km" << false << 0.0;
  QTest::newRow("second point after an overflow") << "1.5e999.5" << false << 0.0;
}

#ifdef IO_TEST_CAN_LIMIT_MEMORY
// While it lives, the process may take at most `extra` more bytes of address space, so that a
// large allocation fails as on a machine short of memory.
class MemoryLimit {
 public:
  explicit MemoryLimit(unsigned long long extra) {
    unsigned long long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    if (pages == 0 || getrlimit(RLIMIT_AS, &saved) != 0) return;
    rlimit small = saved;
    small.rlim_cur = pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE)) + extra;
    active_ = (saved.rlim_max == RLIM_INFINITY || small.rlim_cur <= saved.rlim_max) && setrlimit(RLIMIT_AS, &small) == 0;
  }
  ~MemoryLimit() {
    if (active_) setrlimit(RLIMIT_AS, &saved);
  }
  MemoryLimit(const MemoryLimit&) = delete;
  MemoryLimit& operator=(const MemoryLimit&) = delete;
  bool active() const { return active_; }

 private:
  rlimit saved{};
  bool active_ = false;
};
#endif

}  // namespace iotest
