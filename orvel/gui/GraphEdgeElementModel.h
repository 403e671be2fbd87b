#pragma once
// The property values of one edge (see GraphElementModel).

#include "orvel/gui/GraphElementModel.h"

namespace orv {

class GraphEdgeElementModel : public GraphElementModel {
  Q_OBJECT
 public:
  GraphEdgeElementModel(Graph* graph, unsigned edgeId, QObject* parent = nullptr);
};

}  // namespace orv
