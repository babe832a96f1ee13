#pragma once
// The undo list: records of full shape copies grouped into numbered steps, the oldest step first.
// Steps are numbered 0, 1, 2, ... without gaps, so the newest step's number is the number of steps
// held minus one. Which shapes a step saves is decided by the component that records it.

#include <cstdint>
#include <vector>

#include "history/SavedShape.h"

namespace vevav {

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
    // Removes the newest step's records, freeing their copies.
    void DropNewestStep();
    // The records of a step and the ones after it: [first, end).
    size_t FirstRecordOfStep(int32_t AStep) const;
    // The records, to change older saved copies when a group is recreated.
    std::vector<TSavedShape>& MutableRecords() { return FRecords; }
    // Appends a record to the step just begun.
    void Add(TSavedShape ARecord) { FRecords.push_back(std::move(ARecord)); }
    // Frees every saved copy.
    void Clear() { FRecords.clear(); }

private:
    std::vector<TSavedShape> FRecords;
};

} // namespace vevav
