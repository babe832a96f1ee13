#include "history/UndoHistory.h"

namespace vevav {

int32_t TUndoHistory::BeginStep(uint8_t ASize)
{
    if (!FRecords.empty() && FRecords.back().SavedUndoRedoId == int32_t(ASize) - 1) {
        // Full: the oldest step goes.
        const int32_t oldest = FRecords.front().SavedUndoRedoId;
        size_t k = 0;
        while (k < FRecords.size() && FRecords[k].SavedUndoRedoId == oldest)
            ++k;
        FRecords.erase(FRecords.begin(), FRecords.begin() + ptrdiff_t(k));
        for (TSavedShape& r : FRecords)
            --r.SavedUndoRedoId;
    }
    return NewestStep() + 1;
}

} // namespace vevav
