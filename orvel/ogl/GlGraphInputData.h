#pragma once
// What a graph is drawn from: one graph property per rendering role.
//
// Roles are named after the graph's default rendering properties: "viewLayout" (layout),
// "viewSize" (size), "viewShape" (int: node glyph id, edge shape code), "viewColor",
// "viewBorderColor" (colour), "viewBorderWidth" (double, pixels), "viewLabel" (string),
// "viewLabelColor" (colour), "viewSelection" (bool) and "viewTexture" (string).
// At construction every role takes the graph's property of its name, created when missing (a
// property just created gets the drawing defaults). The input data listens to the properties
// in use and to the graph, and tells its vertex array manager what changed.

#include <functional>
#include <string>
#include <vector>

#include "orvel/core/Elements.h"
#include "orvel/core/Observable.h"
#include "orvel/core/Vector.h"

namespace orv {

class BooleanProperty;
class ColorProperty;
class DoubleProperty;
class GlVertexArrayManager;
class Graph;
class IntegerProperty;
class LayoutProperty;
class PropertyInterface;
class SizeProperty;
class StringProperty;

class GlGraphInputData : public Observer {
 public:
  enum Role { Layout, Size, Shape, Color, BorderColor, BorderWidth, Label, LabelColor, Selection, Texture, RoleCount };

  explicit GlGraphInputData(Graph* graph);
  ~GlGraphInputData() override;

  // Null once the graph is destroyed.
  Graph* getGraph() const { return graph; }

  // The role names, indexed by Role.
  static const std::vector<std::string>& roleNames();
  // The role of that name, or -1.
  static int roleOf(const std::string& roleName);
  // Draws the role with property; false, changing nothing, for an unknown role or a property
  // that is null or not of the role's type.
  bool setProperty(const std::string& roleName, PropertyInterface* property);
  PropertyInterface* getProperty(const std::string& roleName) const;
  PropertyInterface* getProperty(Role role) const { return properties[role]; }

  LayoutProperty* getElementLayout() const;
  SizeProperty* getElementSize() const;
  IntegerProperty* getElementShape() const;
  ColorProperty* getElementColor() const;
  ColorProperty* getElementBorderColor() const;
  DoubleProperty* getElementBorderWidth() const;
  StringProperty* getElementLabel() const;
  ColorProperty* getElementLabelColor() const;
  BooleanProperty* getElementSelected() const;
  StringProperty* getElementTexture() const;

  // The properties in use, each once, in role order.
  std::vector<PropertyInterface*> getProperties() const;

  GlVertexArrayManager* getGlVertexArrayManager() const { return manager; }

  // Nodes left out of the drawing, of picking and of the drawing's box, with their edges and
  // labels: a view's choice (nodes it cannot place), not a property of the graph. hidden[id]
  // true hides node id; nodes past the end are shown.
  void setHiddenNodes(std::vector<bool> hidden);
  bool isNodeHidden(unsigned id) const { return id < hiddenNodes.size() && hiddenNodes[id]; }
  bool hasHiddenNodes() const { return anyHidden; }

  // Edges drawn along paths of the caller's making (great circles over a map, arcs over a
  // globe): given an edge's ends and bends in layout coordinates, the function fills pieces,
  // each a polyline of two points or more, and returns true; false draws that edge as it is
  // drawn without a function (segments through its bends, or the curve of its shape). The
  // layout is only read. The function is called for many edges at once, from several threads:
  // it must read only, or keep its scratch space per thread. Setting a function, or
  // edgePathsChanged() when the function's answers change, draws every edge again at the next
  // update.
  using EdgePath = std::function<bool(edge e, const Coord& source, const std::vector<Coord>& bends, const Coord& target,
                                      std::vector<std::vector<Coord>>& pieces)>;
  void setEdgePath(EdgePath path);
  const EdgePath& getEdgePath() const { return edgePath; }
  void edgePathsChanged();

  // Copies of the whole drawing translated along x by each offset (world units), as a map that
  // repeats the world shows them: nodes and edges are drawn and picked once per offset. Empty
  // (the default) means once, untranslated.
  void setWorldCopies(std::vector<float> xOffsets);
  const std::vector<float>& getWorldCopies() const { return worldCopies; }
  // The offsets to draw at: the copies, or the single offset 0 without them.
  const std::vector<float>& drawnOffsets() const;

  void treatEvent(const Event& e) override;

 private:
  void listen(PropertyInterface* p);
  void unlisten(PropertyInterface* p);

  Graph* graph;
  PropertyInterface* properties[RoleCount] = {};
  GlVertexArrayManager* manager;
  std::vector<bool> hiddenNodes;
  bool anyHidden = false;
  EdgePath edgePath;
  std::vector<float> worldCopies;
};

}  // namespace orv
