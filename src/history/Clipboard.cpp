// Copy, cut and paste through the component's internal clipboard (MemShapes). Shapes never go
// through the system clipboard; Copy only puts a picture of the selection there for other
// programs.

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <new>
#include <unordered_map>

#include "document/VeVAV.h"
#include "geometry/Geometry.h"
#include "platform/Canvas.h"
#include "platform/Round.h"

namespace vevav {

namespace {

// Groups nest at most this deep in a list the component accepted; deeper is a broken relation.
constexpr int kMaxCloneDepth = 256;

// Clones the shape and then, depth first in child order, every descendant.
void CloneWithDescendants(TVeVAV& doc, const TMyShape* shape, int depth,
                          std::vector<std::unique_ptr<TMyShape>>& out)
{
    if (!shape || depth > kMaxCloneDepth)
        return;
    std::unique_ptr<TMyShape> clone = doc.CreateShapeByName(shape->ClassName(), &doc);
    if (!clone)
        return;
    clone->Assign(*shape);
    out.push_back(std::move(clone));
    for (uint32_t no : shape->ChildShapesNo)
        CloneWithDescendants(doc, doc.GetShapeByNo(int32_t(no)), depth + 1, out);
}

// Children first, then the shape, as the scene paints them; hidden shapes are left out.
void DrawWithDescendants(TVeVAV& doc, TMyShape* shape, TCanvas& canvas, int depth)
{
    if (!shape || !shape->Visible() || depth > kMaxCloneDepth)
        return;
    for (uint32_t no : shape->ChildShapesNo)
        DrawWithDescendants(doc, doc.GetShapeByNo(int32_t(no)), canvas, depth + 1);
    shape->Draw(canvas);
}

} // namespace

void TVeVAV::Copy()
{
    if (WorkingShapes.empty())
        return;
    const TArrMyShape selection = WorkingShapes;
    const TMyRect box = GetShapesLTRBinZoom(selection);
    const int64_t left = int64_t(Round(box.Left)) - 2;
    const int64_t top = int64_t(Round(box.Top)) - 2;
    const int64_t width = int64_t(Round(box.Right)) + 2 - left;
    const int64_t height = int64_t(Round(box.Bottom)) + 2 - top;

    std::vector<std::unique_ptr<TMyShape>> clones;
    for (const TMyShape* s : selection)
        CloneWithDescendants(*this, s, 0, clones);
    MemShapes = std::move(clones);

    // The picture is painted through a moved canvas: no stored point of the drawing changes.
    // A selection beyond the cap (or a picture that cannot be had) leaves no picture at all, so
    // that an older one cannot be pasted elsewhere by mistake.
    QImage picture;
    if (width > 0 && height > 0 && width * height <= kMaxCopyPicturePixels) {
        try {
            picture = QImage(int(width), int(height), QImage::Format_RGB32);
            if (!picture.isNull()) {
                picture.fill(Qt::white);
                TCanvas canvas(&picture, TPoint{int32_t(left), int32_t(top)});
                for (TMyShape* s : selection)
                    DrawWithDescendants(*this, s, canvas, 0);
            }
        } catch (const std::bad_alloc&) {
            picture = QImage();
        }
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        if (picture.isNull())
            clipboard->clear();
        else
            clipboard->setImage(picture);
    }
}

void TVeVAV::Cut()
{
    Copy();
    DeleteSelectedShapes();
}

void TVeVAV::PasteFromVeVAV(TVeVAV* AVeVAV)
{
    // With itself the clipboard already holds what is wanted; taking it over would free the
    // source while it is being read.
    if (AVeVAV && AVeVAV != this && !AVeVAV->MemShapes.empty()) {
        std::vector<std::unique_ptr<TMyShape>> clones;
        clones.reserve(AVeVAV->MemShapes.size());
        for (const std::unique_ptr<TMyShape>& s : AVeVAV->MemShapes) {
            std::unique_ptr<TMyShape> clone = CreateShapeByName(s->ClassName(), this);
            if (!clone)
                continue;
            clone->Assign(*s);
            clones.push_back(std::move(clone));
        }
        MemShapes = std::move(clones);
    }
    Paste();
}

namespace {

// Adds copies of the clipboard's shapes to the document. A paste takes the clones from the last
// to the first, so that a group's members, which follow it in the clipboard, end up below it; a
// block keeps the file's order. Relations to shapes outside the clipboard are dropped (a member
// copied without its group becomes a top-level shape), never tied to whatever shape holds the
// number.
std::vector<TMyShape*> AddClipboardCopies(TVeVAV& doc, bool ForBlock)
{
    const std::vector<std::unique_ptr<TMyShape>>& clones = doc.MemShapes;
    const int32_t count = int32_t(clones.size());
    const int32_t first = doc.GetShapesCount();
    auto newNumber = [&](int32_t i) { return ForBlock ? first + i : first + (count - 1 - i); };

    std::unordered_map<int32_t, int32_t> numbers;
    numbers.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        if (clones[size_t(i)]->ShapeNo >= 0)
            numbers[clones[size_t(i)]->ShapeNo] = newNumber(i);  // the last clone of a number wins
    const TShapeNoMap map = [&numbers](int32_t no) {
        const auto it = numbers.find(no);
        return it == numbers.end() ? -1 : it->second;
    };

    std::vector<TMyShape*> topLevel;
    for (int32_t k = 0; k < count; ++k) {
        const TMyShape& clone = *clones[size_t(ForBlock ? k : count - 1 - k)];
        std::unique_ptr<TMyShape> shape = doc.CreateShapeByName(clone.ClassName(), &doc);
        if (!shape)
            continue;
        shape->Assign(clone);
        if (!ForBlock) {
            OffsetAllPoints(*shape, 4, 4);
            const TMyRect box = GetPointsLTRB(shape->ThePoints);
            shape->CenterPoint = {(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
        }
        shape->ShapeId = doc.NextShapeId;
        shape->SetName(QStringLiteral("Shape%1").arg(shape->ShapeId));
        TMyShape* raw = shape.get();
        RemapShapeNumbers(std::span<TMyShape* const>(&raw, 1), map);
        shape->ShapeNo = doc.GetShapesCount();
        if (!doc.AddShape(shape, ForBlock, false))
            break;  // no layer: AddShape has told the user
        if (!ForBlock && doc.OnShapeAdded) {
            TMyShape* ref = raw;
            doc.OnShapeAdded(ref, doc.GetShapesCount());
        }
        if (!raw->HasParentShape()) {
            topLevel.push_back(raw);
            if (!ForBlock)
                doc.WorkingShapes.push_back(raw);
        }
    }
    return topLevel;
}

} // namespace

void TVeVAV::Paste()
{
    RemoveAllWorkingShapes();
    const std::vector<TMyShape*> added = AddClipboardCopies(*this, false);
    if (!added.empty())
        PushtoUndoRedoShapeList(added, QStringLiteral("ACT_ADD"));
    Invalidate();
}

void TVeVAV::PasteforBlock()
{
    RemoveAllWorkingShapes();
    const std::vector<TMyShape*> added = AddClipboardCopies(*this, true);
    if (!added.empty())
        PushtoUndoRedoShapeList(added, QStringLiteral("ACT_ADD"));
    for (TMyShape* s : added)
        WorkingShapes.push_back(s);
    Invalidate();
}

} // namespace vevav
