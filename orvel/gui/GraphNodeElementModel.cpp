/*
 * Fixes GraphElementModel to a node by passing true as its node flag.
 */
#include "orvel/gui/GraphNodeElementModel.h"

namespace orv {

GraphNodeElementModel::GraphNodeElementModel(Graph* graph, unsigned nodeId, QObject* parent)
    : GraphElementModel(graph, nodeId, true, parent) {}

}  // namespace orv
