#pragma once
// The host's five editing interactors as offered in the geographic view (see
// editingInteractorWrapper.h): selection, selection modification, node and edge creation, and
// edge bend editing, unchanged in behaviour.

#include "geoview/interactors/editingInteractorWrapper.h"

GEOVIEW_EDITING_INTERACTOR_WRAPPER(InteractorSelectionGMV, "GMVSelectionInteractor", "GMV selection interactor",
                                   "InteractorSelection");
GEOVIEW_EDITING_INTERACTOR_WRAPPER(InteractorSelectionModifierGMV, "GMVSelectionModifierInteractor",
                                   "GMV selection modifier interactor", "InteractorSelectionModifier");
GEOVIEW_EDITING_INTERACTOR_WRAPPER(InteractorAddNodeGMV, "GMVAddNodeInteractor", "GMV add node interactor",
                                   "InteractorAddNode");
GEOVIEW_EDITING_INTERACTOR_WRAPPER(InteractorAddEdgeGMV, "GMVAddEdgeInteractor", "GMV add edge interactor",
                                   "InteractorAddEdge");
GEOVIEW_EDITING_INTERACTOR_WRAPPER(InteractorBendsEditorGMV, "GMVBendsInteractor", "GMV bends editor interactor",
                                   "InteractorEditEdgeBends");
