#pragma once
#include <QString>

struct c_codeplug;
class QMenu;
class TEditorPage;

// The caption of the Undo or Redo command for a slot: "Undo delete 3 channels",
// or plain "Undo" when there is nothing to undo.
QString UndoCommandCaption(const c_codeplug& slot, bool redo);

// Adds the Undo and Redo items of the current slot to an editor's pop-up menu
// (objectNames "UndoMenuItem", "RedoMenuItem"), enabled when there is a step
// to take back or to do again; choosing one runs TEditorPage::RequestUndo.
void AddUndoRedoItems(QMenu* menu, TEditorPage* page);
