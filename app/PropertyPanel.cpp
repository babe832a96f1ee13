/*
 * Builds a form of pen, fill, font, arrow and text controls and routes every edit through Apply.
 * Apply changes either the selected shapes or the drawing's settings for new shapes. ShowSelection
 * loads the controls from the first selected shape, or from the drawing when nothing is selected.
 * It raises FShowing while loading, so Apply drops the change signals that loading fires instead
 * of writing them back. The colour and font buttons open the window's prompts first and call Apply
 * only when the user accepts.
 */
#include "PropertyPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "DrawWindow.h"
#include "document/VeVAV.h"
#include "shapes/LineFamily.h"
#include "shapes/TextShape.h"

using namespace vevav;

namespace {

QComboBox* Combo(QWidget* parent, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->addItems(items);
    return c;
}

QSpinBox* Spin(QWidget* parent, int low, int high)
{
    auto* s = new QSpinBox(parent);
    s->setRange(low, high);
    // Typing commits on Enter or when the field is left, so one edit is one step.
    s->setKeyboardTracking(false);
    return s;
}

QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    // Zero margins keep the row's widgets from being inset inside the form.
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    return row;
}

void ShowColor(QPushButton* button, TColor color)
{
    QPixmap swatch(32, 14);
    // The colour is passed through ColorToRGB before it becomes a QColor for the 32×14 swatch
    // icon.
    swatch.fill(ToQColor(ColorToRGB(color)));
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
}

// The shape and every shape inside it, the shape first.
void ForShapeAndChildren(TVeVAV& d, TMyShape& s, const std::function<void(TMyShape&)>& f)
{
    // Depth-first: the shape, then each child in ChildShapesNo order, with that child's own
    // children before the next child. Numbers that find no shape are skipped.
    f(s);
    for (uint32_t no : s.ChildShapesNo)
        if (TMyShape* child = d.GetShapeByNo(int32_t(no)))
            ForShapeAndChildren(d, *child, f);
}

} // namespace

TPropertyPanel::TPropertyPanel(TDrawWindow& window)
    : QDockWidget(QStringLiteral("Properties"), &window), FWindow(window)
{
    setObjectName(QStringLiteral("PropertyPanel"));
    // Build must come first, because ShowSelection writes into the controls it creates.
    Build();
    ShowSelection();
}

void TPropertyPanel::Build()
{
    auto* body = new QWidget(this);
    auto* form = new QFormLayout(body);
    PenColor = new QPushButton(body);
    PenColor->setToolTip(QStringLiteral("The colour of the outline"));
    PenWidth = Spin(body, 1, 100);
    PenWidth->setToolTip(QStringLiteral("The width of the outline in pixels"));
    // The list order must match TPenStyle's order, because the handler below casts the index
    // straight to it. The same holds for the brush, arrow and alignment lists.
    PenStyle = Combo(body, {"Solid", "Dash", "Dot", "Dash dot", "Dash dot dot", "None"});
    PenStyle->setToolTip(QStringLiteral("The style of the outline"));
    form->addRow(QStringLiteral("Line"), Row(body, {PenColor, PenWidth, PenStyle}));
    BrushColor = new QPushButton(body);
    BrushColor->setToolTip(QStringLiteral("The colour of the fill"));
    BrushStyle = Combo(body, {"Solid", "None", "Horizontal", "Vertical", "Diagonal",
                              "Back diagonal", "Cross", "Diagonal cross"});
    BrushStyle->setToolTip(QStringLiteral("The pattern of the fill"));
    form->addRow(QStringLiteral("Fill"), Row(body, {BrushColor, BrushStyle}));
    FontButton = new QPushButton(body);
    FontButton->setToolTip(QStringLiteral("The font of texts and captions"));
    FontSize = Spin(body, 1, 400);
    FontSize->setToolTip(QStringLiteral("The size of the font in points"));
    form->addRow(QStringLiteral("Font"), Row(body, {FontButton, FontSize}));
    ArrowStyle = Combo(body, {"No arrow", "At the end", "At the start", "At both ends"});
    ArrowStyle->setToolTip(QStringLiteral("Where lines carry arrow heads"));
    ArrowLength = Spin(body, 0, 255);
    ArrowLength->setToolTip(QStringLiteral("The length of an arrow head in pixels"));
    ArrowAngle = Spin(body, 1, 89);
    ArrowAngle->setToolTip(QStringLiteral("The half angle of an arrow head in degrees"));
    form->addRow(QStringLiteral("Arrows"), Row(body, {ArrowStyle, ArrowLength, ArrowAngle}));
    TextAlignment = Combo(body, {"Left", "Right", "Centre"});
    TextAlignment->setToolTip(QStringLiteral("How the lines of a text stand in its box"));
    WordWrap = new QCheckBox(QStringLiteral("Wrap"), body);
    WordWrap->setToolTip(QStringLiteral("Break long lines of a text at its box"));
    form->addRow(QStringLiteral("Text"), Row(body, {TextAlignment, WordWrap}));
    setWidget(body);

    connect(PenColor, &QPushButton::clicked, this, [this] { ChoosePenColor(); });
    connect(BrushColor, &QPushButton::clicked, this, [this] { ChooseBrushColor(); });
    connect(FontButton, &QPushButton::clicked, this, [this] { ChooseFont(); });
    TVeVAV& d = *FWindow.Drawing;
    connect(PenWidth, &QSpinBox::valueChanged, this, [this, &d](int v) {
        // Each handler passes two actions: one for a selected shape, and one for the drawing's
        // defaults, used when nothing is selected.
        Apply([v](TMyShape& s) { s.Pen().SetWidth(v); }, [&d, v] { d.Pen().SetWidth(v); });
    });
    connect(PenStyle, &QComboBox::currentIndexChanged, this, [this, &d](int i) {
        const TPenStyle st = TPenStyle(i);
        Apply([st](TMyShape& s) { s.Pen().SetStyle(st); }, [&d, st] { d.Pen().SetStyle(st); });
    });
    connect(BrushStyle, &QComboBox::currentIndexChanged, this, [this, &d](int i) {
        const TBrushStyle st = TBrushStyle(i);
        Apply([st](TMyShape& s) { s.Brush().SetStyle(st); }, [&d, st] { d.Brush().SetStyle(st); });
    });
    connect(FontSize, &QSpinBox::valueChanged, this, [this, &d](int v) {
        Apply([v](TMyShape& s) { s.Font().SetSize(v); }, [&d, v] { d.Font().SetSize(v); });
    });
    connect(ArrowStyle, &QComboBox::currentIndexChanged, this, [this, &d](int i) {
        const TArrowStyle st = TArrowStyle(i);
        // Shapes that are not lines are skipped through ShapeAs but still belong to the undo step
        // Apply records.
        Apply([st](TMyShape& s) {
            if (auto* line = ShapeAs<TMyLine>(&s))
                line->SetArrowStyle(st);
        }, [&d, st] { d.SetArrowStyle(st); });
    });
    connect(ArrowLength, &QSpinBox::valueChanged, this, [this, &d](int v) {
        Apply([v](TMyShape& s) {
            if (auto* line = ShapeAs<TMyLine>(&s))
                line->SetArrowLength(uint8_t(v));
        }, [&d, v] { d.SetArrowLength(uint8_t(v)); });
    });
    connect(ArrowAngle, &QSpinBox::valueChanged, this, [this, &d](int v) {
        Apply([v](TMyShape& s) {
            if (auto* line = ShapeAs<TMyLine>(&s))
                line->SetArrowAngle(v);
        }, [&d, v] { d.SetArrowAngle(v); });
    });
    connect(TextAlignment, &QComboBox::currentIndexChanged, this, [this](int i) {
        const TAlignment a = TAlignment(i);
        Apply([a](TMyShape& s) {
            if (auto* text = ShapeAs<TMyText>(&s))
                text->SetHAlignment(a);
        }, [] {});
    });
    connect(WordWrap, &QCheckBox::toggled, this, [this](bool on) {
        Apply([on](TMyShape& s) {
            if (auto* text = ShapeAs<TMyText>(&s))
                text->SetWordWrap(on);
        }, [] {});
    });
}

void TPropertyPanel::Apply(const std::function<void(TMyShape&)>& ToShape,
                           const std::function<void()>& ToDrawing)
{
    // Dropped while ShowSelection loads the controls, so showing a shape's values never writes
    // them back.
    if (FShowing)
        return;
    TVeVAV& d = *FWindow.Drawing;
    const TArrMyShape selection = d.GetSelectedShapes();
    if (selection.empty()) {
        // With no selection, the new-shape settings change and then the panel is reloaded from the
        // drawing.
        ToDrawing();
        ShowSelection();
        return;
    }
    // The undo record is taken before any shape changes, so one undo restores the state from
    // before this edit.
    d.PushtoUndoRedoShapeList(selection, QStringLiteral("ACT_CHANGE"));
    for (TMyShape* s : selection)
        ForShapeAndChildren(d, *s, ToShape);
    d.Invalidate();
    FWindow.Edited();
}

void TPropertyPanel::ChoosePenColor()
{
    TVeVAV& d = *FWindow.Drawing;
    // The dialog starts from the first selected shape's outline colour, or the drawing's when
    // nothing is selected; an invalid colour means it was dismissed.
    const TMyShape* first = d.GetSelectedShapes().empty() ? nullptr : d.GetSelectedShapes().front();
    const QColor now = ToQColor(ColorToRGB(first ? first->Pen().Color() : d.Pen().Color()));
    const QColor c = FWindow.Prompts.ChooseColor(now, QStringLiteral("Line Colour"));
    if (!c.isValid())
        return;
    const TColor color = FromQColor(c);
    Apply([color](TMyShape& s) { s.Pen().SetColor(color); },
          [&d, color] { d.Pen().SetColor(color); });
}

void TPropertyPanel::ChooseBrushColor()
{
    TVeVAV& d = *FWindow.Drawing;
    const TMyShape* first = d.GetSelectedShapes().empty() ? nullptr : d.GetSelectedShapes().front();
    const QColor now = ToQColor(ColorToRGB(first ? first->Brush().Color() : d.Brush().Color()));
    const QColor c = FWindow.Prompts.ChooseColor(now, QStringLiteral("Fill Colour"));
    if (!c.isValid())
        return;
    // Same flow as ChoosePenColor, applied to the fill.
    const TColor color = FromQColor(c);
    Apply([color](TMyShape& s) { s.Brush().SetColor(color); },
          [&d, color] { d.Brush().SetColor(color); });
}

void TPropertyPanel::ChooseFont()
{
    TVeVAV& d = *FWindow.Drawing;
    const TMyShape* first = d.GetSelectedShapes().empty() ? nullptr : d.GetSelectedShapes().front();
    const TFont& current = first ? first->Font() : d.Font();
    QFont now(current.Name());
    // Sizes below 1 are raised to 1, because QFont does not accept a point size of zero or less.
    now.setPointSize(std::max(1, current.Size()));
    now.setBold(current.Style() & fsBold);
    now.setItalic(current.Style() & fsItalic);
    bool accepted = false;
    const QFont f = FWindow.Prompts.ChooseFont(now, accepted);
    if (!accepted)
        return;
    const QString family = f.family();
    // QFont::pointSize returns -1 for a font set in pixels, so the size is floored at 1.
    const int size = std::max(1, f.pointSize());
    // Each of the four QFont flags maps to one style bit; a bold italic choice gives fsBold |
    // fsItalic.
    const TFontStyles style = TFontStyles((f.bold() ? fsBold : 0) | (f.italic() ? fsItalic : 0) |
                                          (f.underline() ? fsUnderline : 0) |
                                          (f.strikeOut() ? fsStrikeOut : 0));
    const auto set = [family, size, style](TFont& font) {
        font.SetName(family);
        font.SetSize(size);
        font.SetStyle(style);
    };
    Apply([set](TMyShape& s) { set(s.Font()); }, [&d, set] { set(d.Font()); });
}

void TPropertyPanel::ShowSelection()
{
    TVeVAV& d = *FWindow.Drawing;
    const TArrMyShape selection = d.GetSelectedShapes();
    TMyShape* s = selection.empty() ? nullptr : selection.front();
    // FShowing stays raised until every control is set, because each setter fires the signal Apply
    // listens to.
    FShowing = true;
    const TPen& pen = s ? s->Pen() : d.Pen();
    const TBrush& brush = s ? s->Brush() : d.Brush();
    const TFont& font = s ? s->Font() : d.Font();
    ShowColor(PenColor, pen.Color());
    PenWidth->setValue(pen.Width());
    // A style ordinal past the end of the list shows as its last entry, None; with six entries,
    // ordinal 7 shows index 5.
    PenStyle->setCurrentIndex(std::min(int(pen.Style()), PenStyle->count() - 1));
    ShowColor(BrushColor, brush.Color());
    BrushStyle->setCurrentIndex(int(brush.Style()));
    FontButton->setText(font.Name());
    FontSize->setValue(std::max(1, font.Size()));
    const TMyLine* line = ShapeAs<TMyLine>(s);
    ArrowStyle->setCurrentIndex(int(line ? line->ArrowStyle() : d.ArrowStyle()));
    ArrowLength->setValue(line ? line->ArrowLength() : d.ArrowLength());
    ArrowAngle->setValue(line ? line->ArrowAngle() : d.ArrowAngle());
    const TMyText* text = ShapeAs<TMyText>(s);
    // With no text shape, the alignment shows Centre and wrap is unchecked, and both are disabled
    // below.
    TextAlignment->setCurrentIndex(int(text ? text->HAlignment() : TAlignment::taCenter));
    WordWrap->setChecked(text && text->WordWrap());
    // Arrows belong to lines and alignment to texts; new shapes take arrows from the drawing.
    for (QWidget* w : {static_cast<QWidget*>(ArrowStyle), static_cast<QWidget*>(ArrowLength),
                       static_cast<QWidget*>(ArrowAngle)})
        w->setEnabled(!s || line);
    TextAlignment->setEnabled(text != nullptr);
    WordWrap->setEnabled(text != nullptr);
    FShowing = false;
}
