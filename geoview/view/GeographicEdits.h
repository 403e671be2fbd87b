#pragma once
// Makes the editing interactors' moves geographic: a node that the user moves or adds on the map
// gets the latitude and longitude of its new place.
//
// It follows the layout the scene view draws with. A node value that changes while an edit of
// the graph's undo stack is open, and that the scene view did not write itself, is a user's move
// (move, scale or turn of the selection, a node added by a click): the new plane position is
// turned back into latitude and longitude (in Globe, the point of the sphere under the pointer)
// and stored in the position table and in the coordinate properties the positions came from.
// A node added while the graph has no coordinate properties makes "latitude" and "longitude".
// The position table joins the edit's undo step, so undo brings every position back.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "orvel/core/Elements.h"
#include "orvel/core/Observable.h"
#include "orvel/core/Vector.h"

namespace orv {

class GoogleMapsGraphicsView;
class LayoutProperty;

class GeographicEdits : public Observer {
 public:
  explicit GeographicEdits(GoogleMapsGraphicsView* scene);
  ~GeographicEdits() override;
  GeographicEdits(const GeographicEdits&) = delete;
  GeographicEdits& operator=(const GeographicEdits&) = delete;

  // Follows this layout (null: none) from now on.
  void follow(LayoutProperty* layout);

  void treatEvent(const Event& e) override;

 private:
  // Latitude and longitude of a position of the drawing in the current view type; false when it
  // names no place (the globe's centre).
  bool placeOf(const Coord& drawn, std::pair<double, double>& latLng) const;
  void joinUndoStep();

  GoogleMapsGraphicsView* scene;
  LayoutProperty* followed = nullptr;
  bool writing = false;  // while this writes the layout itself (a node put onto the sphere)
  unsigned long long joinedEdit = 0;
  struct Step;
  std::shared_ptr<Step> step;
};

}  // namespace orv
