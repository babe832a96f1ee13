// The edit commands of the window, each through the component's public operations, and each a
// step of the undo history where the component records one.

#include <QFileInfo>
#include <QImage>
#include <algorithm>

#include "DrawActions.h"
#include "DrawWindow.h"
#include "document/VeVAV.h"
#include "persist/LibManager.h"
#include "platform/Bitmap.h"

using namespace vevav;

namespace {

// The selection in drawing order.
TArrMyShape SelectionInOrder(const TVeVAV& d)
{
    // Sorts the selection by `ShapeNo` in ascending order; `Arrange` relies on this order.
    TArrMyShape shapes = d.GetSelectedShapes();
    std::sort(shapes.begin(), shapes.end(),
              [](const TMyShape* a, const TMyShape* b) { return a->ShapeNo < b->ShapeNo; });
    return shapes;
}

} // namespace

namespace edit {

void Undo(TDrawWindow& w)
{
    if (!w.Drawing->CanUndo())
        return;
    w.Drawing->PopFromUndoRedoShapeList();
    w.Edited();
}

void Redo(TDrawWindow& w)
{
    if (!w.Drawing->CanRedo())
        return;
    w.Drawing->RedoFromUndoRedoShapeList();
    w.Edited();
}

void Delete(TDrawWindow& w)
{
    if (w.Drawing->GetSelectedShapesCount() == 0)
        return;
    w.Drawing->DeleteSelectedShapes();
    w.Edited();
}

// A non-negative result from grouping means a group was made; otherwise nothing changed, so the
// window is not marked as edited.
void Group(TDrawWindow& w)
{
    if (w.Drawing->GroupWorkingShape() >= 0)
        w.Edited();
}

void Ungroup(TDrawWindow& w)
{
    TVeVAV& d = *w.Drawing;
    bool any = false;
    // Only unlocked top-level groups are dissolved. Child groups inside another group and shapes
    // without children are left as they are.
    for (TMyShape* s : d.GetSelectedShapes())
        if (s->HasChildShapes() && !s->HasParentShape() && !s->Locked()) {
            d.UnGroupShape(s, true);
            any = true;
        }
    if (any)
        w.Edited();
}

void Arrange(TDrawWindow& w, bool forward, bool allTheWay)
{
    TVeVAV& d = *w.Drawing;
    TArrMyShape shapes = SelectionInOrder(d);
    if (shapes.empty())
        return;
    // Moved in an order that keeps the selected shapes in their order among themselves.
    if (forward != allTheWay)
        std::reverse(shapes.begin(), shapes.end());
    // Example with selected shapes A below B. To front: A goes to the top first, then B, so B ends
    // above A. To back: B goes first, then A, so A ends below B. One step up: B moves first. One
    // step down: A moves first.
    for (TMyShape* s : shapes) {
        if (forward)
            allTheWay ? d.BringToFront(s, true) : d.BringToFrontByStep(s, true);
        else
            allTheWay ? d.SendToBack(s, true) : d.SendToBackByStep(s, true);
    }
    w.Edited();
}

void Flip(TDrawWindow& w, bool horizontal)
{
    TVeVAV& d = *w.Drawing;
    const TArrMyShape shapes = d.GetSelectedShapes();
    if (shapes.empty())
        return;
    for (TMyShape* s : shapes)
        horizontal ? d.FlipHoriz(s) : d.FlipVert(s);
    d.Invalidate();
    w.Edited();
}

void ToggleLock(TDrawWindow& w)
{
    TVeVAV& d = *w.Drawing;
    const TArrMyShape shapes = d.GetSelectedShapes();
    if (shapes.empty())
        return;
    // Locks all when any is unlocked, else unlocks all.
    const bool lock = std::any_of(shapes.begin(), shapes.end(),
                                  [](const TMyShape* s) { return !s->Locked(); });
    for (TMyShape* s : shapes)
        d.LockUnLockforShapes(s, lock);
    d.Invalidate();
    w.Edited();
}

void InsertImage(TDrawWindow& w)
{
    const QString file = w.Prompts.OpenFileName(
        QStringLiteral("Insert Image"),
        QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;All files (*)"));
    if (file.isEmpty())
        return;
    QImage image(file);
    if (image.isNull()) {
        w.Prompts.ShowError(QStringLiteral("%1 is no picture this program can read.")
                                .arg(QFileInfo(file).fileName()));
        return;
    }
    TVeVAV& d = *w.Drawing;
    // A large picture comes in at no more than half the page; it can be resized afterwards.
    const QSize limit(std::max(1, d.width() / 2), std::max(1, d.height() / 2));
    // Example: with a 800×600 page the limit is 400×300, so a 1000×500 picture is scaled to
    // 400×200 with its aspect ratio kept. The `max` with 1 keeps the limit positive on a very
    // small page.
    if (image.width() > limit.width() || image.height() > limit.height())
        image = image.scaled(limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    TBitmap bitmap;
    bitmap.SetImage(image);
    const QPoint centre = w.VisibleCentre();
    // Subtracting half the picture's size from the visible centre places the picture's middle at
    // the middle of the view.
    const TPoint leftTop{centre.x() - image.width() / 2, centre.y() - image.height() / 2};
    // The shape takes its name from the file name without its suffixes. A negative result means
    // nothing was added, so the window is not marked as edited.
    if (d.AddImageShapeByCode(QFileInfo(file).completeBaseName(), leftTop, bitmap) >= 0)
        w.Edited();
}

void InsertLibraryShape(TDrawWindow& w)
{
    const QString name = w.Prompts.ChooseLibraryShape();
    if (name.isEmpty())
        return;
    const QPoint centre = w.VisibleCentre();
    if (w.Drawing->AddUserDefineShapefromLib(w.Library.get(), name, centre.x(), centre.y()) >= 0)
        w.Edited();
}

} // namespace edit
