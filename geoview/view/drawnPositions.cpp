/*
 * Turns the position table and the user's choice for unplaced nodes into arrays indexed by node
 * id, and counts how the unplaced nodes fared. drawnPositions() copies the table in first, then
 * settles the remaining nodes; hidden() and remark() work from the finished struct alone, so its
 * flags and counts must agree.
 */
#include "geoview/view/drawnPositions.h"

#include "geoview/projection/places.h"
#include "orvel/core/Graph.h"

namespace orv {

namespace {

// Where a node is drawn from its placed neighbours: their centre on the sphere; exactly on the
// neighbour when there is one, on the first when opposite ones leave the centre no direction.
std::pair<double, double> centreOf(const std::vector<std::pair<double, double>>& around) {
  // Needs at least one neighbour, as front() of an empty vector is undefined. The first one is
  // also the starting value that remains when no centre can be found.
  LatLng centre = around.front();
  if (around.size() > 1) sphericalCentre(around, centre);
  return centre;
}

}  // namespace

std::vector<bool> DrawnPositions::hidden() const {
  std::vector<bool> out(drawn.size());
  if (!unplacedAtZero)
    for (std::size_t i = 0; i < drawn.size(); ++i) out[i] = !drawn[i];
  return out;
}

QString DrawnPositions::remark() const {
  if (withoutPosition == 0) return QString();
  // Each unplaced node is counted in one group only. With 5 of 53 unplaced and 3 at their
  // neighbours, 5 - 3 - 0 leaves 2 not drawn.
  const unsigned notDrawn = withoutPosition - atNeighbours - atZero;
  const QString head = withoutPosition == 1 ? QStringLiteral("1 of %1 nodes has no position").arg(nodes)
                                            : QStringLiteral("%1 of %2 nodes have no position").arg(withoutPosition).arg(nodes);
  if (atZero == withoutPosition) return head + QStringLiteral(" and %1 drawn at 0°, 0°").arg(withoutPosition == 1 ? "is" : "are");
  if (notDrawn == withoutPosition) return head + QStringLiteral(" and %1 not drawn").arg(withoutPosition == 1 ? "is" : "are");
  QString text = head + QStringLiteral(": %1 drawn at the centre of their placed neighbours").arg(atNeighbours);
  if (notDrawn > 0) text += QStringLiteral(", %1 not drawn").arg(notDrawn);
  return text;
}

DrawnPositions drawnPositions(const Graph& graph, const NodeLatLngTable& table,
                              UnplacedNodes choice) {
  DrawnPositions out;
  unsigned size = 0;
  for (node n : graph.nodes()) {
    // Ids ascend, so the last node sets the size: ids 0, 2 and 7 give 8, with unused slots
    // between.
    size = n.id + 1;
    ++out.nodes;
  }
  out.latLng.assign(size, {0.0, 0.0});
  out.drawn.assign(size, false);
  // The table runs in ascending id order, as the graph's iteration does.
  for (const auto& [n, position] : table)
    if (n.id < size && graph.isElement(n)) {
      out.latLng[n.id] = position;
      out.drawn[n.id] = true;
    }
  std::vector<node> unplaced;
  for (node n : graph.nodes())
    if (!out.drawn[n.id]) unplaced.push_back(n);
  // Taken before the rounds below shrink the list, so it stays the total.
  out.withoutPosition = unsigned(unplaced.size());

  if (choice == UnplacedAtZero) {
    out.unplacedAtZero = true;
    out.atZero = out.withoutPosition;
  } else if (choice == UnplacedAtNeighbours) {
    std::vector<std::pair<double, double>> around;
    std::vector<std::pair<node, std::pair<double, double>>> placedNow;
    while (!unplaced.empty()) {
      placedNow.clear();
      std::vector<node> still;
      for (node n : unplaced) {
        around.clear();
        for (edge e : graph.incidentEdges(n)) {
          const node m = graph.opposite(e, n);
          // Parallel edges enter the same neighbour once per edge.
          if (m != n && out.drawn[m.id]) around.push_back(out.latLng[m.id]);
        }
        if (around.empty())
          still.push_back(n);
        else
          placedNow.emplace_back(n, centreOf(around));
      }
      // What is left has no path to a placed node and stays undrawn; without this exit the loop
      // would not end.
      if (placedNow.empty()) break;
      // A round sees only what earlier rounds placed.
      for (const auto& [n, position] : placedNow) {
        // Writing after the scan keeps the result independent of node order. In a chain A-B-C with
        // only A placed, B lands on A in round one and C on B in round two.
        out.latLng[n.id] = position;
        out.drawn[n.id] = true;
      }
      out.atNeighbours += unsigned(placedNow.size());
      unplaced.swap(still);
    }
  }
  return out;
}

}  // namespace orv
