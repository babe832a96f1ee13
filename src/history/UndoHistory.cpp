/*
 * Maintains the step-ordered record vector: each step's records sit together and are found by
 * scanning back from the end, and trimming erases from the front, then renumbers so steps still
 * count from 0.
 */
#include "history/UndoHistory.h"

#include <iterator>

namespace vevav {

void TUndoHistory::TrimTo(uint8_t ASize)
{
    const int32_t held = NewestStep() + 1;
    // Example: with 12 steps held and ASize 10, drop is 2, so steps 0 and 1 go and step 2 becomes
    // step 0.
    const int32_t drop = held - int32_t(ASize);
    if (drop <= 0)
        return;
    // Steps are numbered from 0 without gaps: the first `drop` steps go.
    const size_t k = FirstRecordOfStep(drop);
    FRecords.erase(FRecords.begin(), FRecords.begin() + ptrdiff_t(k));
    for (TSavedShape& r : FRecords)
        r.SavedUndoRedoId -= drop;
}

int32_t TUndoHistory::BeginStep(uint8_t ASize)
{
    // Room for the new step: never more than ASize steps afterwards.
    if (ASize > 0)
        TrimTo(uint8_t(ASize - 1));
    return NewestStep() + 1;
}

std::vector<TSavedShape> TUndoHistory::TakeNewestStep()
{
    const auto first = FRecords.begin() + ptrdiff_t(FirstRecordOfStep(NewestStep()));
    std::vector<TSavedShape> step(std::make_move_iterator(first),
                                  std::make_move_iterator(FRecords.end()));
    FRecords.erase(first, FRecords.end());
    return step;
}

int32_t TUndoHistory::PutBackStep(std::vector<TSavedShape> ARecords, uint8_t ASize)
{
    // The number is taken after any trim, so these records join the renumbered list.
    const int32_t step = BeginStep(ASize);
    for (TSavedShape& r : ARecords) {
        r.SavedUndoRedoId = step;
        FRecords.push_back(std::move(r));
    }
    return NewestStep();
}

void TUndoHistory::TrimRedoTo(uint8_t ASize)
{
    // The front holds the undone steps that would be redone last.
    if (FRedo.size() > ASize)
        FRedo.erase(FRedo.begin(), FRedo.begin() + ptrdiff_t(FRedo.size() - ASize));
}

size_t TUndoHistory::FirstRecordOfStep(int32_t AStep) const
{
    size_t k = FRecords.size();
    // Records ascend by step, so the scan stops at the first older record; on an empty history it
    // returns 0.
    while (k > 0 && FRecords[k - 1].SavedUndoRedoId >= AStep)
        --k;
    return k;
}

} // namespace vevav
