#pragma once
// The undo list: records of full shape copies grouped into numbered steps, the oldest step first.
// Steps are numbered 0, 1, 2, ... without gaps, so the newest step's number is the number of steps
// held minus one. Which shapes a step saves is decided by the component that records it.
// Reverted steps wait on a redo stack, each with the state the revert changed, until a new step
// is recorded.

#include <cstdint>
#include <utility>
#include <vector>

#include "history/SavedShape.h"

namespace vevav {

// One shape as it was before an undo changed, moved, removed or regrouped it: enough to put it
// back exactly, relations and place in the list included.
struct TRedoShape {
    int32_t No = 0;                  // its number before the undo
    std::unique_ptr<TMyShape> Copy;  // Assign copy: name, identifier, layer, relations by number
    TShapeSettings Settings;
    TMyPoint Centre;                 // Assign recomputes the centre; the real one is kept here
    int32_t StartNo = -1, StartPtId = -1, EndNo = -1, EndPtId = -1; // a connector's ends
    bool Gone = false;               // the undo took it out of the list
};

// What redoing one undone step needs: the step's own records (given back to the history, so the
// step can be undone again), the state of every shape the undo touched and the shapes it made.
struct TRedoStep {
    std::vector<TSavedShape> UndoRecords;
    std::vector<TRedoShape> Shapes;  // in ascending order of their numbers before the undo
    std::vector<int32_t> Created;    // identifiers of the shapes the undo brought in
    // Shapes a drawing-order undo moved past others without changing them: identifier and number
    // before the undo. OrderBefore is the list before such an undo, used only while it runs.
    std::vector<std::pair<int32_t, int32_t>> Moved;
    std::vector<TMyShape*> OrderBefore;
    bool CreatedAreDeletions = false; // redoing removes them as a deletion (with its event)
    int32_t CountBefore = 0;         // shapes in the list before the undo
    int32_t CountAfter = 0;          // and after it
    int32_t RegroupId = -1;          // the group an undone ungroup made, for the next undo
};

class TUndoHistory {
public:
    const std::vector<TSavedShape>& Records() const { return FRecords; }
    bool Empty() const { return FRecords.empty(); }
    // The newest step's number, -1 when the history is empty.
    int32_t NewestStep() const { return FRecords.empty() ? -1 : FRecords.back().SavedUndoRedoId; }

    // Opens a step and returns its number. While ASize or more steps are held (the history is
    // full), the oldest step is dropped first and every later step's number goes down by one.
    int32_t BeginStep(uint8_t ASize);
    // Drops the oldest steps until at most ASize are held.
    void TrimTo(uint8_t ASize);
    // The records of a step and the ones after it: [first, end).
    size_t FirstRecordOfStep(int32_t AStep) const;
    // The records, to change older saved copies when a group is recreated.
    std::vector<TSavedShape>& MutableRecords() { return FRecords; }
    // Appends a record to the step just begun.
    void Add(TSavedShape ARecord) { FRecords.push_back(std::move(ARecord)); }
    // Frees every saved copy, of undone steps too.
    void Clear() { FRecords.clear(); FRedo.clear(); }

    // Takes the newest step's records out of the history.
    std::vector<TSavedShape> TakeNewestStep();
    // Appends a whole step's records as the newest step (dropping the oldest while ASize or more
    // steps are held) and returns its number.
    int32_t PutBackStep(std::vector<TSavedShape> ARecords, uint8_t ASize);

    // The undone steps, the one to redo next last.
    std::vector<TRedoStep>& Redo() { return FRedo; }
    const std::vector<TRedoStep>& Redo() const { return FRedo; }
    void ClearRedo() { FRedo.clear(); }
    // Keeps at most ASize undone steps, dropping those that would be redone last.
    void TrimRedoTo(uint8_t ASize);

private:
    std::vector<TSavedShape> FRecords;
    std::vector<TRedoStep> FRedo;
};

} // namespace vevav
