/*
 * Fixes GraphElementModel to an edge by passing false as its node flag.
 */
#include "orvel/gui/GraphEdgeElementModel.h"

namespace orv {

GraphEdgeElementModel::GraphEdgeElementModel(Graph* graph, unsigned edgeId, QObject* parent)
    : GraphElementModel(graph, edgeId, false, parent) {}

}  // namespace orv
