// Which labels a frame keeps: by priority (larger node, then higher degree, then the earlier
// candidate),
// none overlapping another, none wholly off the viewport, at most the limit.

#include <QtTest>

#include <random>

#include "orvel/ogl/GlLabelPlacement.h"

using orv::LabelCandidate;

namespace {

// Both comparisons are strict on each axis, so boxes that share just an edge do not count as
// overlapping: x 10 to 70 beside x 70 to 130 fails at 70 < 70.
bool overlap(const LabelCandidate& a, const LabelCandidate& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

// The defaults make a label 60 wide and 14 high, so most rows below need to state just its corner,
// size, degree and id.
LabelCandidate box(float left, float top, float size, unsigned degree, unsigned id, float width = 60, float height = 14) {
  return {left, top, width, height, size, degree, id};
}

// place() answers with indices into the candidates; turning them into ids lets a row name the
// labels it expects, and keeping their order means the comparison checks the priority order too.
std::vector<unsigned> ids(const std::vector<LabelCandidate>& c, const std::vector<std::uint32_t>& kept) {
  std::vector<unsigned> out;
  for (std::uint32_t i : kept) out.push_back(c[i].id);
  return out;
}

}  // namespace

// QTest carries column values in QVariant, which needs these types declared, at global scope,
// before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(std::vector<LabelCandidate>)
Q_DECLARE_METATYPE(std::vector<unsigned>)

class GlLabelPlacementTest : public QObject {
  Q_OBJECT
 private slots:
  void keepsByPriority_data();
  void keepsByPriority();
  void noTwoKeptOverlapInACrowd();
};

void GlLabelPlacementTest::keepsByPriority_data() {
  QTest::addColumn<std::vector<LabelCandidate>>("candidates");
  QTest::addColumn<int>("maxLabels");
  QTest::addColumn<std::vector<unsigned>>("kept");
  QTest::newRow("apart, all kept, larger first")
      << std::vector<LabelCandidate>{box(10, 10, 4, 0, 1), box(100, 10, 9, 0, 2), box(200, 10, 6, 0, 3)} << 100
      << std::vector<unsigned>{2, 3, 1};
  // The boxes share x 40 to 70 and y 15 to 24. Size 9 beats size 4 although the loser has degree
  // 50: degree counts only between equal sizes.
  QTest::newRow("overlapping, the larger node wins, whatever the order")
      << std::vector<LabelCandidate>{box(10, 10, 4, 50, 1), box(40, 15, 9, 0, 2)} << 100 << std::vector<unsigned>{2};
  QTest::newRow("same size, the higher degree wins")
      << std::vector<LabelCandidate>{box(10, 10, 5, 2, 1), box(40, 15, 5, 7, 2)} << 100 << std::vector<unsigned>{2};
  // The winner has the higher id, 9, so the position in the list must decide and not the id.
  QTest::newRow("same size and degree, the earlier candidate wins")
      << std::vector<LabelCandidate>{box(40, 15, 5, 3, 9), box(10, 10, 5, 3, 4)} << 100 << std::vector<unsigned>{9};
  // The sizes differ by 0.005, below 1/64 (about 0.0156), so degree 1 beats degree 0 even though
  // the other node is slightly larger.
  QTest::newRow("sizes apart by less than 1/64 pixel tie; the degree decides")
      << std::vector<LabelCandidate>{box(10, 10, 5.f, 1, 1), box(40, 15, 5.005f, 0, 2)} << 100 << std::vector<unsigned>{1};
  // Two separate overlapping pairs: at y 10 the size decides, at y 100 both sizes are 3 and the
  // degree decides.
  QTest::newRow("huge sizes and degrees keep their order")
      << std::vector<LabelCandidate>{box(10, 10, 1e7f, 5000000, 1), box(40, 15, 1e6f, 0, 2), box(10, 100, 3, 4000000, 3), box(40, 105, 3, 2000000, 4)}
      << 100 << std::vector<unsigned>{1, 3};
  QTest::newRow("touching edges do not overlap")
      << std::vector<LabelCandidate>{box(10, 10, 5, 0, 1), box(70, 10, 4, 0, 2), box(10, 24, 3, 0, 3)} << 100
      << std::vector<unsigned>{1, 2, 3};
  // The boxes span x 0 to 60, 50 to 110 and 100 to 160. The second falls to the first; the third
  // overlaps just the dropped second, so it stays.
  QTest::newRow("a loser frees nothing: the third is tested against the winner only")
      << std::vector<LabelCandidate>{box(0, 0, 9, 0, 1), box(50, 0, 8, 0, 2), box(100, 0, 7, 0, 3)} << 100
      << std::vector<unsigned>{1, 3};
  // In the 400 x 300 viewport the first box ends at x -10, the second starts at y 500 and the
  // fourth has no width; their larger size does not save them.
  QTest::newRow("wholly off the viewport, or no box, dropped")
      << std::vector<LabelCandidate>{box(-70, 10, 9, 0, 1), box(10, 500, 9, 0, 2), box(20, 20, 1, 0, 3), box(300, 300, 9, 0, 4, 0, 14)}
      << 100 << std::vector<unsigned>{3};
  QTest::newRow("partly off the viewport, kept")
      << std::vector<LabelCandidate>{box(-30, -5, 1, 0, 1), box(370, 290, 1, 0, 2)} << 100 << std::vector<unsigned>{1, 2};
  QTest::newRow("the limit keeps the first by priority")
      << std::vector<LabelCandidate>{box(10, 10, 1, 0, 1), box(10, 100, 3, 0, 2), box(10, 200, 2, 0, 3)} << 2
      << std::vector<unsigned>{2, 3};
  QTest::newRow("a limit of 0 keeps none") << std::vector<LabelCandidate>{box(10, 10, 1, 0, 1)} << 0 << std::vector<unsigned>{};
  QTest::newRow("none") << std::vector<LabelCandidate>{} << 10 << std::vector<unsigned>{};
}

void GlLabelPlacementTest::keepsByPriority() {
  QFETCH(std::vector<LabelCandidate>, candidates);
  QFETCH(int, maxLabels);
  QFETCH(std::vector<unsigned>, kept);
  orv::GlLabelPlacement placement;
  // A new placement for each row keeps one row's state out of the next.
  QCOMPARE(ids(candidates, placement.place(candidates, 400, 300, maxLabels)), kept);
}

void GlLabelPlacementTest::noTwoKeptOverlapInACrowd() {
  // Thousands of labels of many widths over a small viewport, some far past its borders.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-200, 1000), y(-100, 700), w(5, 180), size(1, 30);
  std::vector<LabelCandidate> c;
  // Braced initialisation evaluates left to right, so the random draws happen in a fixed order.
  // The id equals the index.
  for (unsigned i = 0; i < 5000; ++i) c.push_back({x(rng), y(rng), w(rng), 14, size(rng), std::uint32_t(rng() % 10), i});
  orv::GlLabelPlacement placement;
  // The limit exceeds the 5000 candidates, so a missing label can be due only to an overlap or to
  // lying off the viewport.
  const auto kept = placement.place(c, 800, 600, 100000);
  // Without a fair number of kept labels the pairwise check below would prove little.
  QVERIFY(kept.size() > 50);
  for (std::size_t a = 0; a < kept.size(); ++a)
    for (std::size_t b = a + 1; b < kept.size(); ++b)
      QVERIFY2(!overlap(c[kept[a]], c[kept[b]]), qPrintable(QString("labels %1 and %2 overlap").arg(c[kept[a]].id).arg(c[kept[b]].id)));
  // Each label left out overlaps one kept before it of no lower priority.
  std::vector<bool> isKept(c.size());
  for (auto i : kept) isKept[i] = true;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const LabelCandidate& l = c[i];
    // Labels wholly outside need no blocker; one that ends exactly at 0 or starts exactly at 800
    // or 600 counts as outside.
    if (isKept[i] || l.left >= 800 || l.top >= 600 || l.left + l.width <= 0 || l.top + l.height <= 0) continue;
    bool blocked = false;
    // The 1/64 allowance matches the tie rule: a blocker may be that much smaller and still win by
    // degree or by order.
    for (auto k : kept) blocked = blocked || (overlap(l, c[k]) && c[k].size >= l.size - 1 / 64.f);
    QVERIFY2(blocked, qPrintable(QString("label %1 left out with room for it").arg(l.id)));
  }
  // Placing again gives the same answer (the grid is cleared between frames).
  const std::vector<std::uint32_t> first = kept;
  QCOMPARE(placement.place(c, 800, 600, 100000), first);
}

// Placement is plain arithmetic on boxes, so no application object is created.
QTEST_APPLESS_MAIN(GlLabelPlacementTest)
#include "GlLabelPlacementTest.moc"
