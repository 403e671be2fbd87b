#pragma once
// Undo and redo of graph edits, one step per edit.
//
// An edit is what happens to a graph between beginEdit() and the matching endEdit() (they nest;
// the outermost pair makes the step): nodes and edges added or deleted and values of the graph's
// properties changed, including properties added during the edit. An edit that changed nothing
// records no step. Changes made outside an edit are not recorded; they become the state that
// undo returns to.
//
// Ids are never reused by a graph, so an element brought back by undo (of a deletion) or redo
// (of an addition) gets a new id; later steps that name the old id are mapped to the new one.
// Properties added during an edit stay after an undo (others may hold them); their values are
// restored. A property deleted since a step was recorded is left out when that step is replayed.
//
// The interactors record through of(graph); the host binds undo() and redo() to its commands and
// then tells the current interactor (Interactor::undoIsDone).

#include <QObject>
#include <functional>
#include <memory>

namespace orv {

class Graph;
class PropertyInterface;

class GraphUndoStack : public QObject {
  Q_OBJECT
 public:
  // A stack for g; it follows the properties the graph has and gets. g must outlive the stack,
  // or the stack becomes empty and inert when g is destroyed.
  explicit GraphUndoStack(Graph* g, QObject* parent = nullptr);
  ~GraphUndoStack() override;

  // The shared stack of g, made on first use and destroyed with g; null for a null graph.
  static GraphUndoStack* of(Graph* g);
  // The shared stack of g if there is one.
  static GraphUndoStack* existing(Graph* g);

  Graph* graph() const;

  // Also records the changes of an unnamed property of the graph (one the graph does not list).
  void watchProperty(PropertyInterface* p);

  void beginEdit();
  void endEdit();
  // Joins work of the caller's own to the open edit: undo runs after the step's graph changes
  // are undone, redo after they are redone, both with the graph as the step left it. It is how
  // a command keeps state of its own (a view's tables, properties it created) in step with the
  // graph. An edit given such work records a step even when the graph did not change. Ignored
  // outside an edit.
  void addStepActions(std::function<void()> undo, std::function<void()> redo);
  bool isEditing() const;
  // How many outermost edits were begun: tells one edit from the next.
  quint64 editCount() const;

  bool canUndo() const;
  bool canRedo() const;
  int undoCount() const;
  int redoCount() const;
  // Returns the graph to where it was before the last step; false when there is none or while an
  // edit is open.
  bool undo();
  bool redo();
  void clear();

  // At most this many steps are kept; the oldest go first.
  static constexpr int maxSteps = 200;

 signals:
  // A step was recorded, undone or redone, or the stack was cleared.
  void changed();

 private:
  struct Private;
  std::unique_ptr<Private> d;
};

}  // namespace orv
