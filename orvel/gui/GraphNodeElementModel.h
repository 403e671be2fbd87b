#pragma once
// The property values of one node (see GraphElementModel).

#include "orvel/gui/GraphElementModel.h"

namespace orv {

class GraphNodeElementModel : public GraphElementModel {
  Q_OBJECT
 public:
  GraphNodeElementModel(Graph* graph, unsigned nodeId, QObject* parent = nullptr);
};

}  // namespace orv
