#pragma once
// Everything a drawing load may change, in one value: the shapes (as the undo tests see them),
// the layers, the settings, size, zoom, background, user data, version tag, undo list, clipboard,
// selection and the changed flag. A refused load must leave all of it as it was.

#include <QImage>
#include <QString>
#include <ostream>
#include <vector>

#include "DocumentSnapshot.h"
#include "document/VeVAV.h"

namespace vevav::test {

struct TDrawingState {
    std::vector<TShapeSnapshot> Shapes;
    std::vector<QString> LayerNames;
    std::vector<int32_t> LayerIds;
    std::vector<bool> LayerVisible;
    int32_t CurrentLayerId = 0, NextShapeId = 0, NextLayerId = 0;
    int32_t Width = 0, Height = 0, Tag = 0;
    double Zoom = 0, Ratio = 0;
    TColor Background = 0;
    TUnits Unit = TUnits::pixel;
    TBkBitmapMode BkMode = TBkBitmapMode::Tiled;
    QImage BkBitmap;
    std::vector<TUserDataRecord> UserData;
    QString DiskFileVersion;
    size_t UndoRecords = 0, MemShapes = 0;
    std::vector<int32_t> SelectedIds;
    bool Changed = false;

    bool operator==(const TDrawingState&) const = default;
};

inline TDrawingState StateOf(TVeVAV& d)
{
    TDrawingState s;
    s.Shapes = Snapshot(d);
    for (const LayerRec& l : d.MyLayers) {
        s.LayerNames.push_back(l.LayerName);
        s.LayerIds.push_back(l.LayerId);
        s.LayerVisible.push_back(l.Visible);
    }
    s.CurrentLayerId = d.CurrentLayerId();
    s.NextShapeId = d.NextShapeId;
    s.NextLayerId = d.NextLayerId;
    s.Width = d.Width();
    s.Height = d.Height();
    s.Tag = d.Tag();
    s.Zoom = d.Zoom();
    s.Ratio = d.Ratio();
    s.Background = d.ColorOfBackGround();
    s.Unit = d.TheUNIT();
    s.BkMode = d.BkBitmapMode();
    s.BkBitmap = d.BkBitmap().Image();
    s.UserData = d.UserData().UserDataRecord();
    s.DiskFileVersion = d.DiskFileVersion();
    s.UndoRecords = d.UndoRedoShapes.size();
    s.MemShapes = d.MemShapes.size();
    for (const TMyShape* w : d.WorkingShapes)
        s.SelectedIds.push_back(w->ShapeId);
    s.Changed = d.Global_Changed;
    return s;
}

} // namespace vevav::test
