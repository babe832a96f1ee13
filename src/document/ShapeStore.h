#pragma once
// The one owning list of a drawing's shapes, in drawing order: a shape's index is its ShapeNo.
// Shapes refer to each other only by these numbers (a group's children, a child's group, the
// connectors attached to a shape, a connector's ends), so every change of the list renumbers them
// in the same step. The list is read like an array of shape pointers and changed only through
// Insert, Extract, ExtractMany, Move, Reorder, Swap and Clear.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "shapes/MyShape.h"

namespace vevav {

// Old shape number -> new shape number, or -1 when the shape is gone.
using TShapeNoMap = std::function<int32_t(int32_t)>;

// The one routine that renumbers every reference by shape number held by the given shapes
// (parents, children, attached connectors, connector ends) through `map`. A reference whose
// shape is gone is dropped: a parent or connector end becomes -1 (with its link point -1), a
// child or connector leaves its list. Negative references are never touched. The shapes need not
// be in any list: undo, paste and block import renumber copies with it before they are added.
void RemapShapeNumbers(std::span<TMyShape* const> AShapes, const TShapeNoMap& map);

class TShapeStore {
public:
    TShapeStore() = default;
    TShapeStore(const TShapeStore&) = delete;
    TShapeStore& operator=(const TShapeStore&) = delete;

    // ---- Reading: like a vector of shape pointers --------------------------------------------
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = TMyShape*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TMyShape*;

        const_iterator() = default;
        explicit const_iterator(std::vector<std::unique_ptr<TMyShape>>::const_iterator it)
            : FIt(it) {}
        TMyShape* operator*() const { return FIt->get(); }
        TMyShape* operator[](difference_type n) const { return FIt[n].get(); }
        const_iterator& operator++() { ++FIt; return *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++FIt; return old; }
        const_iterator& operator--() { --FIt; return *this; }
        const_iterator operator--(int) { const_iterator old = *this; --FIt; return old; }
        const_iterator& operator+=(difference_type n) { FIt += n; return *this; }
        const_iterator& operator-=(difference_type n) { FIt -= n; return *this; }
        friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
        friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
        friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return a.FIt - b.FIt;
        }
        friend auto operator<=>(const const_iterator&, const const_iterator&) = default;
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

    private:
        std::vector<std::unique_ptr<TMyShape>>::const_iterator FIt;
    };

    size_t size() const { return FShapes.size(); }
    bool empty() const { return FShapes.empty(); }
    TMyShape* operator[](size_t i) const { return FShapes[i].get(); }
    TMyShape* front() const { return FShapes.front().get(); }
    TMyShape* back() const { return FShapes.back().get(); }
    const_iterator begin() const { return const_iterator(FShapes.begin()); }
    const_iterator end() const { return const_iterator(FShapes.end()); }
    // The shape at a number, or nullptr outside the list.
    TMyShape* At(int32_t AShapeNo) const;
    // Goes up with every change of the list (not with changes of the shapes themselves).
    uint64_t Generation() const { return FGeneration; }
    // True when AShape is the shape held at its own number.
    bool Holds(const TMyShape* AShape) const;
    // The numbers of the shapes of a kind (derived kinds included), in list order; kept until the
    // list changes, so that a question asked on every routing or mouse move does not walk it.
    const std::vector<int32_t>& NumbersOfKind(TShapeKind AKind) const;
    // The shape with that identifier, through an index kept by every change of the list: the
    // first in list order with it (FindLastById: the last), or nullptr. A shape's identifier is
    // given before it enters the list; one changed afterwards is found again by a search.
    TMyShape* FindById(int32_t AShapeId) const;
    TMyShape* FindLastById(int32_t AShapeId) const;

    // ---- Changing ------------------------------------------------------------------------------
    // Called for every shape about to leave the list (nullptr: all of them), so that the owner can
    // forget every transient reference to it first.
    std::function<void(const TMyShape*)> OnLeave;
    // Called for every shape that has just joined the list.
    std::function<void(TMyShape*)> OnEnter;

    // Inserts the shape at APosition (clamped to 0 ... size) and takes ownership. Shapes at and
    // behind the position move up by one, and so do all references to them; the new shape's own
    // references are taken as already numbered for the list it joins. Appending renumbers nothing.
    TMyShape* Insert(int32_t APosition, std::unique_ptr<TMyShape> AShape);
    // Removes the shape at a number and hands it back (nullptr for a number outside the list).
    // References to it are dropped, references behind it move down; the removed shape keeps its
    // own references as they were.
    std::unique_ptr<TMyShape> Extract(int32_t AShapeNo);
    // Removes the shapes at the given numbers (duplicates and numbers outside the list are
    // ignored) with one renumbering of the rest; hands them back in list order.
    std::vector<std::unique_ptr<TMyShape>> ExtractMany(std::vector<int32_t> ShapeNos);
    // Moves the shape at AFrom so that it ends at index ATo (clamped), the others keeping their
    // order; every reference follows.
    void Move(int32_t AFrom, int32_t ATo);
    // Puts the shapes in a new order: NewOrder[i] is the number of the shape that goes to index
    // i, and must name every shape once (otherwise nothing happens and the result is false).
    // Every reference follows its shape, with one renumbering.
    bool Reorder(const std::vector<int32_t>& NewOrder);
    // Exchanges the places of two shapes and every reference to their numbers; the shapes
    // between them stay where they are.
    void Swap(int32_t A, int32_t B);
    // Frees every shape.
    void Clear();

    // Checks every cross-reference (numbers, parents and children, connector ends and the lists
    // of attached connectors); an empty string when all agree, else one line per fault.
    QString CheckIntegrity() const;

private:
    // Sets ShapeNo = index for the indices First ... size - 1.
    void Renumber(size_t First);

    void IndexAdd(TMyShape* AShape);
    void IndexRemove(const TMyShape* AShape);
    void RebuildIndex() const;
    TMyShape* SearchById(int32_t AShapeId, bool Last) const;

    std::vector<std::unique_ptr<TMyShape>> FShapes;
    // Identifier -> shape, rebuilt before the next lookup when a change could not keep it exact.
    // While two shapes share an identifier (which the component never gives) lookups search the
    // list, so that the first or the last one in list order is found as before.
    mutable std::unordered_map<int32_t, TMyShape*> FById;
    mutable bool FIndexStale = false;
    mutable bool FHasSharedIds = false;
    uint64_t FGeneration = 0;
    struct TKindNumbers {
        TShapeKind Kind;
        uint64_t Generation;
        std::vector<int32_t> Numbers;
    };
    mutable std::vector<TKindNumbers> FByKind;
};

} // namespace vevav
