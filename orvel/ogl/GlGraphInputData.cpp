/*
 * Holds one property pointer per rendering role and turns graph and property events into update
 * requests for the vertex array manager. The constructor fills the roles from the graph, and
 * setProperty swaps one for another property of the same type; both start listening to what they
 * store. From then on treatEvent sorts events by sender: changes of the graph's elements become
 * structureChanged, those of a property become node, edge or whole-role changes. Nothing is
 * rebuilt here; the manager is only told what is out of date.
 */
#include "orvel/ogl/GlGraphInputData.h"

#include <algorithm>

#include "orvel/core/BooleanProperty.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/ogl/GlVertexArrayManager.h"

namespace orv {

namespace {

// In Role order, like the names below. setProperty compares an entry with getTypename(), and the
// typed getters rely on that test when they cast without checking, so a new role needs its entry
// at the same position in both tables.
const char* const roleTypes[GlGraphInputData::RoleCount] = {"layout", "size",   "int",   "color",  "color",
                                                             "double", "string", "color", "bool",   "string"};

// existProperty has to be asked first: once getLocalProperty has run, a property it made can no
// longer be told from one that was there before, and the constructor writes its defaults only into
// new ones.
template <typename P>
P* defaultProperty(Graph* g, const std::string& name, bool& created) {
  created = !g->existProperty(name);
  return g->getLocalProperty<P>(name);
}

}  // namespace

const std::vector<std::string>& GlGraphInputData::roleNames() {
  static const std::vector<std::string> names = {"viewLayout",      "viewSize",       "viewShape", "viewColor",
                                                 "viewBorderColor", "viewBorderWidth", "viewLabel", "viewLabelColor",
                                                 "viewSelection",   "viewTexture"};
  return names;
}

int GlGraphInputData::roleOf(const std::string& roleName) {
  const auto& names = roleNames();
  auto it = std::find(names.begin(), names.end(), roleName);
  return it == names.end() ? -1 : int(it - names.begin());
}

// The manager receives this object when only graph and the null properties are set up; the members
// declared after it are not constructed yet. With a null graph the roles stay null, but the
// manager exists and can still be called.
GlGraphInputData::GlGraphInputData(Graph* g) : graph(g), manager(new GlVertexArrayManager(this)) {
  if (!graph) return;
  graph->addListener(this);
  const auto& n = roleNames();
  bool created = false;
  properties[Layout] = defaultProperty<LayoutProperty>(graph, n[Layout], created);
  properties[Size] = defaultProperty<SizeProperty>(graph, n[Size], created);
  properties[Shape] = defaultProperty<IntegerProperty>(graph, n[Shape], created);
  if (auto* c = defaultProperty<ColorProperty>(graph, n[Color], created)) {
    properties[Color] = c;
    if (created) {
      c->setAllNodeValue(orv::Color(255, 95, 95));
      c->setAllEdgeValue(orv::Color(180, 180, 180));
    }
  }
  properties[BorderColor] = defaultProperty<ColorProperty>(graph, n[BorderColor], created);
  if (auto* w = defaultProperty<DoubleProperty>(graph, n[BorderWidth], created)) {
    properties[BorderWidth] = w;
    if (created) w->setAllNodeValue(1.0);
  }
  properties[Label] = defaultProperty<StringProperty>(graph, n[Label], created);
  properties[LabelColor] = defaultProperty<ColorProperty>(graph, n[LabelColor], created);
  properties[Selection] = defaultProperty<BooleanProperty>(graph, n[Selection], created);
  properties[Texture] = defaultProperty<StringProperty>(graph, n[Texture], created);
  for (PropertyInterface* p : properties) listen(p);
}

GlGraphInputData::~GlGraphInputData() {
  delete manager;
  manager = nullptr;
}

void GlGraphInputData::listen(PropertyInterface* p) {
  if (p) p->addListener(this);
}

// Expects the role to point elsewhere already: setProperty stores the new property first, or the
// loop would find the old one in its own slot and keep the listener. If one property serves both
// Color and BorderColor, replacing it in Color leaves the listener in place for BorderColor.
void GlGraphInputData::unlisten(PropertyInterface* p) {
  if (!p) return;
  for (PropertyInterface* q : properties)
    if (q == p) return;  // still used by another role
  p->removeListener(this);
}

bool GlGraphInputData::setProperty(const std::string& roleName, PropertyInterface* p) {
  const int role = roleOf(roleName);
  if (role < 0 || !p || p->getTypename() != roleTypes[role]) return false;
  if (properties[role] == p) return true;
  PropertyInterface* old = properties[role];
  properties[role] = p;
  unlisten(old);
  listen(p);
  manager->roleChanged(Role(role));
  return true;
}

PropertyInterface* GlGraphInputData::getProperty(const std::string& roleName) const {
  const int role = roleOf(roleName);
  return role < 0 ? nullptr : properties[role];
}

LayoutProperty* GlGraphInputData::getElementLayout() const { return static_cast<LayoutProperty*>(properties[Layout]); }
SizeProperty* GlGraphInputData::getElementSize() const { return static_cast<SizeProperty*>(properties[Size]); }
IntegerProperty* GlGraphInputData::getElementShape() const { return static_cast<IntegerProperty*>(properties[Shape]); }
ColorProperty* GlGraphInputData::getElementColor() const { return static_cast<ColorProperty*>(properties[Color]); }
ColorProperty* GlGraphInputData::getElementBorderColor() const {
  return static_cast<ColorProperty*>(properties[BorderColor]);
}
DoubleProperty* GlGraphInputData::getElementBorderWidth() const {
  return static_cast<DoubleProperty*>(properties[BorderWidth]);
}
StringProperty* GlGraphInputData::getElementLabel() const { return static_cast<StringProperty*>(properties[Label]); }
ColorProperty* GlGraphInputData::getElementLabelColor() const {
  return static_cast<ColorProperty*>(properties[LabelColor]);
}
BooleanProperty* GlGraphInputData::getElementSelected() const {
  return static_cast<BooleanProperty*>(properties[Selection]);
}
StringProperty* GlGraphInputData::getElementTexture() const { return static_cast<StringProperty*>(properties[Texture]); }

// A list without a true is reduced to the empty one, so passing {false, false} when nothing is
// hidden costs no update. The comparison is by content and length: {true} and {true, false} hide
// the same node, yet going from one to the other reaches the manager.
void GlGraphInputData::setHiddenNodes(std::vector<bool> hidden) {
  const bool any = std::find(hidden.begin(), hidden.end(), true) != hidden.end();
  if (!any && !anyHidden) return;
  if (!any) hidden.clear();
  if (hidden == hiddenNodes) return;
  hiddenNodes = std::move(hidden);
  anyHidden = any;
  manager->structureChanged();
}

std::vector<PropertyInterface*> GlGraphInputData::getProperties() const {
  std::vector<PropertyInterface*> out;
  for (PropertyInterface* p : properties)
    if (p && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  return out;
}

void GlGraphInputData::treatEvent(const Event& e) {
  if (e.sender == graph) {
    switch (e.type) {
      case Event::NodeAdded:
      case Event::NodeDeleted:
      case Event::EdgeAdded:
      case Event::EdgeDeleted:
        manager->structureChanged();
        break;
      case Event::Deleted:
        graph = nullptr;
        for (PropertyInterface*& p : properties) p = nullptr;
        manager->structureChanged();
        break;
      default:
        break;
    }
    return;
  }
  // The loop goes on after a match because one property may fill several roles, and each of them
  // has to be reported.
  for (int r = 0; r < RoleCount; ++r) {
    if (properties[r] != e.sender) continue;
    switch (e.type) {
      case Event::NodeValueChanged:
        manager->nodeChanged(Role(r), e.id);
        break;
      case Event::EdgeValueChanged:
        manager->edgeChanged(Role(r), e.id);
        break;
      case Event::AllNodeValuesChanged:
      case Event::AllEdgeValuesChanged:
      case Event::Modified:
        manager->roleChanged(Role(r));
        break;
      case Event::Deleted:
        // The property is going away: draw the role with defaults until another is set.
        properties[r] = nullptr;
        manager->roleChanged(Role(r));
        break;
      default:
        break;
    }
  }
}

void GlGraphInputData::setEdgePath(EdgePath path) {
  edgePath = std::move(path);
  edgePathsChanged();
}

void GlGraphInputData::edgePathsChanged() {
  if (manager) manager->edgePathsChanged();
}

// The manager is not told, since its vertices stay the same: the picker adds the offset to x as it
// projects them, and compares the offsets with those it last built for.
void GlGraphInputData::setWorldCopies(std::vector<float> xOffsets) {
  worldCopies = std::move(xOffsets);
}

// Has at least one entry, so callers loop over it without a special case. It is a reference to
// live data: the picker keeps a copy to notice a later change.
const std::vector<float>& GlGraphInputData::drawnOffsets() const {
  static const std::vector<float> once{0.f};
  return worldCopies.empty() ? once : worldCopies;
}

}  // namespace orv
