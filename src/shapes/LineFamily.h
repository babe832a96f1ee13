#pragma once
// Straight lines with arrow heads, polylines, freehand lines, polygons and measuring lines.

#include "shapes/MyShape.h"

namespace vevav {

class TMyLine : public TMyShape {
public:
    // Arrow settings come from the owner.
    explicit TMyLine(TShapeHost* AOwner);
    static constexpr TShapeKind StaticKind = TShapeKind::Line;
    TShapeKind Kind() const override { return StaticKind; }
    // Copies the arrow length, angle and style as well (not the offset or the merge fields).
    void Assign(const TMyShape& Source) override;

    int32_t ArrowAngle() const { return FArrowAngle; }
    void SetArrowAngle(int32_t Value) { FArrowAngle = Value; }
    uint8_t ArrowLength() const { return FArrowLength; }
    void SetArrowLength(uint8_t Value) { FArrowLength = Value; }
    uint8_t ArrowOffset() const { return FArrowOffset; }
    void SetArrowOffset(uint8_t Value) { FArrowOffset = Value; }
    TArrowStyle ArrowStyle() const { return FArrowStyle; }
    void SetArrowStyle(TArrowStyle Value) { FArrowStyle = Value; }

    // The lines whose end points this line was started and ended on (line merging), -1 for none.
    int32_t startMergeShapeId = -1;
    int32_t startMergeShapePointNo = -1;
    int32_t endMergeShapeId = -1;
    int32_t endMergeShapePointNo = -1;

protected:
    int32_t FArrowAngle = 10;
    uint8_t FArrowLength = 30;
    uint8_t FArrowOffset = 0;
    TArrowStyle FArrowStyle = TArrowStyle::ANone;
};

class TMyPolyLine : public TMyLine {
public:
    // Starts without arrow heads, whatever the owner's arrow style.
    explicit TMyPolyLine(TShapeHost* AOwner);
    static constexpr TShapeKind StaticKind = TShapeKind::PolyLine;
    TShapeKind Kind() const override { return StaticKind; }
};

class TMyFreeLine : public TMyPolyLine {
public:
    using TMyPolyLine::TMyPolyLine;
    static constexpr TShapeKind StaticKind = TShapeKind::FreeLine;
    TShapeKind Kind() const override { return StaticKind; }
};

// Stored closed: the last point repeats the first.
class TMyPolygon : public TMyPolyLine {
public:
    using TMyPolyLine::TMyPolyLine;
    static constexpr TShapeKind StaticKind = TShapeKind::Polygon;
    TShapeKind Kind() const override { return StaticKind; }
};

class TMyRuleLine : public TMyLine {
public:
    // A small font and a head at both ends.
    explicit TMyRuleLine(TShapeHost* AOwner);
    static constexpr TShapeKind StaticKind = TShapeKind::RuleLine;
    TShapeKind Kind() const override { return StaticKind; }
    // Copies the label text as well (not the tick style or the label's visibility).
    void Assign(const TMyShape& Source) override;

    bool ShowUserInfo() const { return FShowUserInfo; }
    void SetShowUserInfo(bool Value) { FShowUserInfo = Value; }
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle Value) { FTickStyle = Value; }
    QString UserInfo() const { return FUserInfo; }
    void SetUserInfo(const QString& Value) { FUserInfo = Value; }

protected:
    bool FShowUserInfo = false;
    TTickStyle FTickStyle = TTickStyle::tsLine;
    QString FUserInfo;
};

} // namespace vevav
