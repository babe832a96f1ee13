#pragma once
// The property panel: a dock with the pen, fill, font, arrow and text settings of the selection,
// or of the shapes still to be drawn when nothing is selected. Each change is one undo step and
// applies to every selected shape with the shapes inside it.

#include <QDockWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class TDrawWindow;

namespace vevav {
class TMyShape;
}

class TPropertyPanel : public QDockWidget {
public:
    explicit TPropertyPanel(TDrawWindow& window);

    // Shows the settings of the first selected shape, or the drawing's own.
    void ShowSelection();

    QPushButton* PenColor = nullptr;
    QSpinBox* PenWidth = nullptr;
    QComboBox* PenStyle = nullptr;
    QPushButton* BrushColor = nullptr;
    QComboBox* BrushStyle = nullptr;
    QPushButton* FontButton = nullptr;
    QSpinBox* FontSize = nullptr;
    QComboBox* ArrowStyle = nullptr;
    QSpinBox* ArrowLength = nullptr;
    QSpinBox* ArrowAngle = nullptr;
    QComboBox* TextAlignment = nullptr;
    QCheckBox* WordWrap = nullptr;

private:
    void Build();
    // One undo step over the selection, then the change on each selected shape and every shape
    // inside it; without a selection, ToDrawing changes the settings of new shapes instead.
    void Apply(const std::function<void(vevav::TMyShape&)>& ToShape,
               const std::function<void()>& ToDrawing);
    void ChoosePenColor();
    void ChooseBrushColor();
    void ChooseFont();
    TDrawWindow& FWindow;
    bool FShowing = false;
};
