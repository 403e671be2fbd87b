#pragma once
// The untyped face of a graph property: name, type name, values as text, whole copies.

#include <string>

#include "orvel/core/Elements.h"
#include "orvel/core/Observable.h"

namespace orv {

class Graph;

class PropertyInterface : public Observable {
 public:
  ~PropertyInterface() override;

  const std::string& getName() const { return name; }
  // The graph the property belongs to; null once that graph is destroyed (unnamed properties
  // outlive it only as empty shells).
  Graph* getGraph() const { return graph; }
  // "layout", "size", "color", "int", "double", "string" or "bool".
  virtual std::string getTypename() const = 0;

  virtual std::string getNodeStringValue(node n) const = 0;
  virtual std::string getEdgeStringValue(edge e) const = 0;
  virtual std::string getNodeDefaultStringValue() const = 0;
  virtual std::string getEdgeDefaultStringValue() const = 0;
  // The setters return false, and change nothing, when the text is not a value of this type.
  virtual bool setNodeStringValue(node n, const std::string& text) = 0;
  virtual bool setEdgeStringValue(edge e, const std::string& text) = 0;
  virtual bool setAllNodeStringValue(const std::string& text) = 0;
  virtual bool setAllEdgeStringValue(const std::string& text) = 0;
  // Whether the element holds a value of its own (set after the last setAll).
  virtual bool hasNonDefaultNodeValue(node n) const = 0;
  virtual bool hasNonDefaultEdgeValue(edge e) const = 0;

  // Copies every value and both defaults from a property of the same type; false otherwise.
  virtual bool copyFrom(const PropertyInterface& other) = 0;
  // A new unnamed property of the same type on the graph g, not registered in it.
  virtual PropertyInterface* clonePrototype(Graph* g) const = 0;

 protected:
  // A named property registers itself in the graph; an empty name makes an unnamed one.
  PropertyInterface(Graph* g, const std::string& name);
  // Registration is finished by the most derived class's constructor.
  void registerInGraph();

 private:
  friend class Graph;
  virtual void resetNode(unsigned id) = 0;  // an element was deleted: drop its value
  virtual void resetEdge(unsigned id) = 0;
  Graph* graph;
  std::string name;
};

}  // namespace orv
