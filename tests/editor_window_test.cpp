// The drawing editor window driven offscreen as a person would: through its menu actions, its
// palette and real mouse and key events on the drawing.

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <deque>

#include "DocumentSnapshot.h"
#include "DrawWindow.h"
#include "LayersDock.h"
#include "PropertyPanel.h"
#include "ShapePalette.h"
#include "TestServices.h"
#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"
#include "persist/LibManager.h"
#include "shapes/ImageShape.h"
#include "shapes/TextShape.h"

using namespace vevav;
using namespace vevav::test;

namespace {

// The window with every question answered by the test instead of a dialog.
struct TAnsweredWindow {
    TAnsweredWindow()
    {
        // Answers are consumed front first, one per question, so a test can script several prompts
        // in order; when the queue runs dry the window is told Cancel, so an unscripted question
        // never loses work.
        Window.Prompts.AskUnsaved = [this](const QString& name) {
            Asked << name;
            if (Answers.empty())
                return TUnsavedAnswer::Cancel;
            const TUnsavedAnswer a = Answers.front();
            Answers.pop_front();
            return a;
        };
        // Every file, colour, text and library prompt returns whatever the test stored in the
        // matching field at the moment the window asks, so set the field before triggering the
        // action that asks.
        Window.Prompts.OpenFileName = [this](const QString&, const QString&) { return FileToOpen; };
        Window.Prompts.SaveFileName = [this](const QString&, const QString&) { return FileToSave; };
        // Errors are collected instead of shown, letting tests count them after an action that is
        // expected to refuse input.
        Window.Prompts.ShowError = [this](const QString& message) { Errors << message; };
        Window.Prompts.ChooseLibraryShape = [this] { return LibraryChoice; };
        Window.Prompts.ChooseColor = [this](const QColor&, const QString&) { return Color; };
        Window.Prompts.AskText = [this](const QString&, const QString&, const QString&) {
            return Text;
        };
        // The window must be shown and exposed before the tests send real mouse and key events,
        // because QTest delivers input to a visible widget; processing events afterwards lets the
        // initial layout settle.
        Window.show();
        Window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
        QCoreApplication::processEvents();
    }

    TDrawWindow Window;
    // Bound once at construction to the window's drawing, so it stays valid only while this window
    // lives; replacing the whole TAnsweredWindow gives a fresh reference.
    TVeVAV& D = *Window.Drawing;
    std::deque<TUnsavedAnswer> Answers;
    QStringList Asked, Errors;
    QString FileToOpen, FileToSave, LibraryChoice, Text;
    QColor Color;
};

class EditorWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Settings go to a folder of the test's own, never into the person's.
        SettingsDir = std::make_unique<QTemporaryDir>();
        // The organisation and application names decide the settings file's name, and setPath
        // points the user-scope INI location at the temporary folder, so every QSettings made
        // later in the suite reads and writes there.
        QCoreApplication::setOrganizationName(QStringLiteral("vevav-editor-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("editor-window-test"));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, SettingsDir->path());
    }
    static void TearDownTestSuite() { SettingsDir.reset(); }

    void SetUp() override
    {
        // The recorder's scripted text answers and the stored settings are cleared before each
        // test, so a grid switch or text answer left by one test cannot change the next.
        ResetRecorder();
        QSettings().clear();
        W = std::make_unique<TAnsweredWindow>();
    }
    void TearDown() override
    {
        // Nothing left to ask about when the window goes.
        W->D.Global_Changed = false;
        W.reset();
    }

    TDrawWindow& Window() { return W->Window; }
    TVeVAV& D() { return W->D; }

    // Real mouse events on the drawing, in control pixels.
    void Click(int x, int y) { QTest::mouseClick(&D(), Qt::LeftButton, {}, QPoint(x, y)); }
    // Four intermediate moves give the drawing a press, real motion and a release, as a hand drag
    // would; at k = 4 the move lands exactly on the target, e.g. from (420,150) to (420,250) it
    // passes y = 175, 200, 225, 250.
    void Drag(QPoint from, QPoint to)
    {
        QTest::mouseMove(&D(), from);
        QTest::mousePress(&D(), Qt::LeftButton, {}, from);
        for (int k = 1; k <= 4; ++k)
            QTest::mouseMove(&D(), from + (to - from) * k / 4);
        QTest::mouseRelease(&D(), Qt::LeftButton, {}, to);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(&D(), key, mods); }

    // Places a palette entry with a click on it and a click on the drawing.
    TMyShape* PlaceFromPalette(const QString& name, QPoint at)
    {
        // Exactly one palette item must match; otherwise the helper fails the expectation and
        // returns nullptr, which is why callers assert the result before using it.
        QListWidget* list = Window().Palette->List;
        const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
        EXPECT_EQ(items.size(), 1) << name.toStdString();
        if (items.size() != 1)
            return nullptr;
        // Clicking the item arms it as the pending library shape, and the next click on the
        // drawing places it centred there; the placed shape is then the selected one, which is
        // what is returned.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.front()).center());
        EXPECT_EQ(Window().PendingLibraryShape, name);
        const int before = D().GetShapesCount();
        Click(at.x(), at.y());
        EXPECT_GT(D().GetShapesCount(), before);
        return D().GetSelectedShape();
    }

    // A rectangle drawn with the tool's two clicks.
    void DrawRectangle(QPoint a, QPoint b)
    {
        // The rectangle tool takes two separate clicks, first corner then opposite corner, rather
        // than a drag.
        Window().ChooseTool(TDrawTool::SpRectangle);
        Click(a.x(), a.y());
        Click(b.x(), b.y());
    }

    QString TempFile(const QString& name) { return Temp.filePath(name); }

    static std::unique_ptr<QTemporaryDir> SettingsDir;
    QTemporaryDir Temp;
    std::unique_ptr<TAnsweredWindow> W;
};

std::unique_ptr<QTemporaryDir> EditorWindowTest::SettingsDir;

// ---- The library of basic shapes -------------------------------------------------------------

TEST_F(EditorWindowTest, TheBasicShapesCarryALinkPointOnEachSide)
{
    TLibManager& lib = *Window().Library;
    QStringList names;
    // The library's names are read by index and must come back in palette order, and the palette
    // list must hold one entry per library shape.
    for (int32_t i = 0; i < lib.GetcmbShapesCount(); ++i)
        names << lib.GetCmbShapesNameByID(i);
    EXPECT_EQ(names, (QStringList{"Box", "Rounded box", "Ellipse", "Diamond", "Cylinder"}));
    EXPECT_EQ(Window().Palette->List->count(), names.size());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Each shape is added by name centred at (300, 200); with its 120 x 72 box the side
        // middles are 300 - 60 = 240 and 300 + 60 = 360 across, 200 - 36 = 164 and 200 + 36 = 236
        // down.
        const int32_t id = D().AddUserDefineShapefromLib(&lib, name, 300, 200);
        TMyShape* s = D().GetShapeByID(id);
        ASSERT_NE(s, nullptr);
        // Left, top, right and bottom middles of its 120 x 72 box around (300, 200).
        const TArrMyPoint sides{{240, 200}, {300, 164}, {360, 200}, {300, 236}};
        EXPECT_EQ(s->LinkPoints, sides);
    }
    EXPECT_EQ(D().CheckIntegrity(), QString());
}

// ---- Connectable shapes placed from the palette ----------------------------------------------

TEST_F(EditorWindowTest, AConnectorBetweenTwoPaletteBoxesFollowsWhenABoxMoves)
{
    // Box centres at (160,160) and (420,160) put a's right link point at (220,160) and b's left
    // one at (360,160), the exact points the connector drag below starts and ends on.
    TMyShape* a = PlaceFromPalette(QStringLiteral("Box"), {160, 160});
    TMyShape* b = PlaceFromPalette(QStringLiteral("Box"), {420, 160});
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    // Placing consumes the armed palette entry, so a second click would not place another box.
    EXPECT_TRUE(Window().PendingLibraryShape.isEmpty());

    Window().ChooseTool(TDrawTool::SpLinkLine);
    Drag({220, 160}, {360, 160});  // a's right side to b's left side
    // The connector is the most recently added shape, so it is found at the last shape number.
    auto* line = ShapeAs<TMyLinkLine>(D().GetShapeByNo(D().GetShapesCount() - 1));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->StartSpNo(), a->ShapeNo);
    EXPECT_EQ(line->EndSpNo(), b->ShapeNo);
    EXPECT_EQ(line->ThePoints.back(), (TMyPoint{360, 160}));

    // Drag b down by 100 with the selecting tool: the connector's end goes with it.
    Window().ChooseTool(TDrawTool::SpSelecting);
    // The drag starts inside b, 10 above its centre, and moves 100 down, so b's left link point
    // goes from (360,160) to (360,260) while the connector's start on a stays put.
    Drag({420, 150}, {420, 250});
    EXPECT_EQ(b->LinkPoints[0], (TMyPoint{360, 260}));
    EXPECT_EQ(line->ThePoints.back(), (TMyPoint{360, 260}));
    EXPECT_EQ(line->ThePoints.front(), (TMyPoint{220, 160}));
    EXPECT_EQ(D().CheckIntegrity(), QString());
    EXPECT_TRUE(D().Global_Changed);
}

TEST_F(EditorWindowTest, InsertShapeFromLibraryAndImagePlaceThemInTheVisiblePart)
{
    // The library prompt is answered with Diamond, which is placed as a combined shape over its
    // polygon and keeps four link points.
    W->LibraryChoice = QStringLiteral("Diamond");
    Window().Actions.InsertLibraryShape->trigger();
    ASSERT_EQ(D().GetShapesCount(), 2);  // the combined shape and its polygon
    EXPECT_EQ(D().GetSelectedShape()->LinkPoints.size(), 4u);

    // An image file is placed through the image operation, a file that is no picture is refused.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    W->FileToOpen = TempFile(QStringLiteral("red.png"));
    ASSERT_TRUE(picture.save(W->FileToOpen));
    // The image action reads the file named by the open prompt, and the picture is placed at its
    // pixel size, so its width from corner 0 to corner 2 equals the 40 pixels of the saved image.
    Window().Actions.InsertImage->trigger();
    ASSERT_EQ(D().GetShapesCount(), 3);
    const TMyShape* image = D().GetShapeByNo(2);
    EXPECT_EQ(image->ClassName(), QStringLiteral("TMyImage"));
    EXPECT_FLOAT_EQ(image->ThePoints[2].X - image->ThePoints[0].X, 40);

    W->FileToOpen = TempFile(QStringLiteral("not-a-picture.png"));
    QFile junk(W->FileToOpen);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no picture");
    junk.close();
    // The junk file has a picture suffix but no picture data, so loading fails: no shape is added
    // and exactly one error reaches the prompt.
    Window().Actions.InsertImage->trigger();
    EXPECT_EQ(D().GetShapesCount(), 3);
    EXPECT_EQ(W->Errors.size(), 1);
}

// ---- Undo and redo through the menu ----------------------------------------------------------

TEST_F(EditorWindowTest, UndoAndRedoActionsFollowTheHistory)
{
    const TDrawActions& A = Window().Actions;
    // With an empty history both actions start disabled; each draw, undo and redo must update
    // their enabled state.
    EXPECT_FALSE(A.Undo->isEnabled());
    EXPECT_FALSE(A.Redo->isEnabled());
    DrawRectangle({100, 100}, {200, 180});
    ASSERT_EQ(D().GetShapesCount(), 1);
    const auto drawn = Snapshot(D());
    EXPECT_TRUE(A.Undo->isEnabled());
    EXPECT_FALSE(A.Redo->isEnabled());

    A.Undo->trigger();
    EXPECT_EQ(D().GetShapesCount(), 0);
    EXPECT_FALSE(A.Undo->isEnabled());
    EXPECT_TRUE(A.Redo->isEnabled());

    A.Redo->trigger();
    // Redo must restore the drawing exactly as the snapshot taken after drawing, and Differences
    // names what differs if it does not.
    EXPECT_EQ(Snapshot(D()), drawn) << Differences(Snapshot(D()), drawn);
    EXPECT_TRUE(A.Undo->isEnabled());
    EXPECT_FALSE(A.Redo->isEnabled());

    // The keys reach the same actions.
    QTest::keySequence(&D(), QKeySequence(QKeySequence::Undo));
    EXPECT_EQ(D().GetShapesCount(), 0);
    QTest::keySequence(&D(), QKeySequence(QKeySequence::Redo));
    EXPECT_EQ(D().GetShapesCount(), 1);
}

// ---- Keys ------------------------------------------------------------------------------------

TEST_F(EditorWindowTest, EscapeSelectAllAndDeleteKeys)
{
    DrawRectangle({100, 100}, {200, 180});
    DrawRectangle({300, 100}, {400, 180});
    ASSERT_EQ(D().GetShapesCount(), 2);

    // A rectangle with only its first corner is abandoned, and the selecting tool comes back.
    Window().ChooseTool(TDrawTool::SpRectangle);
    // One click only sets the first corner, leaving an unfinished working shape for Escape to
    // abandon.
    Click(100, 300);
    EXPECT_NE(D().WorkingShape(), nullptr);
    Key(Qt::Key_Escape);
    EXPECT_EQ(D().ShapeTool(), TDrawTool::SpSelecting);
    // The tool action group must follow the drawing's tool change, so the checked action's data
    // holds the selecting tool's value.
    EXPECT_EQ(Window().Tools->checkedAction()->data().toInt(), int(TDrawTool::SpSelecting));
    // With the selecting tool back, this click adds nothing, so the count stays at the two
    // finished rectangles.
    Click(200, 400);
    EXPECT_EQ(D().GetShapesCount(), 2);

    D().DeSelectedAllShapesByCode();
    // Ctrl+A selects both rectangles and Delete removes them together as a single history step.
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(D().GetSelectedShapesCount(), 2);
    Key(Qt::Key_Delete);
    EXPECT_EQ(D().GetShapesCount(), 0);
    // One step gives both back.
    Window().Actions.Undo->trigger();
    EXPECT_EQ(D().GetShapesCount(), 2);
}

TEST_F(EditorWindowTest, EditCommandsNeedASelection)
{
    const TDrawActions& A = Window().Actions;
    // Before anything is drawn or copied every listed command is disabled, Paste included, since
    // nothing has been copied yet.
    for (QAction* a : {A.Cut, A.Copy, A.Delete, A.Group, A.BringToFront, A.FlipHorizontal, A.Lock,
                       A.AlignLeft, A.Paste})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    DrawRectangle({100, 100}, {200, 180});
    DrawRectangle({300, 140}, {400, 220});
    A.SelectAll->trigger();
    // Aligning top moves the second rectangle's top edge from 140 up to the first one's 100.
    A.AlignTop->trigger();
    EXPECT_FLOAT_EQ(D().GetShapeByNo(1)->ThePoints[0].Y, 100);
    // Grouping adds one group shape over the two rectangles, giving three; ungrouping removes it
    // again.
    A.Group->trigger();
    ASSERT_EQ(D().GetShapesCount(), 3);
    A.Ungroup->trigger();
    EXPECT_EQ(D().GetShapesCount(), 2);
    A.SelectAll->trigger();
    // Copying both and pasting adds two more shapes, giving four, and the lock then applies to
    // what is selected after the paste.
    A.Copy->trigger();
    EXPECT_TRUE(A.Paste->isEnabled());
    A.Paste->trigger();
    EXPECT_EQ(D().GetShapesCount(), 4);
    A.Lock->trigger();
    for (TMyShape* s : D().GetSelectedShapes())
        EXPECT_TRUE(s->Locked());
    EXPECT_EQ(D().CheckIntegrity(), QString());
}

// ---- Files -----------------------------------------------------------------------------------

TEST_F(EditorWindowTest, SavedDrawingOpensAgainAsItWas)
{
    PlaceFromPalette(QStringLiteral("Ellipse"), {160, 160});
    DrawRectangle({300, 100}, {400, 180});
    // An unnamed drawing with changes has a title that starts with the untitled name and the
    // changed mark.
    EXPECT_TRUE(Window().windowTitle().startsWith(QStringLiteral("Untitled*")));
    D().SetTheUNIT(TUnits::inch);
    const auto before = Snapshot(D());

    W->FileToSave = TempFile(QStringLiteral("diagram"));
    // The save prompt returns a name with no suffix, so the window adds the drawing suffix and
    // writes diagram.vev.
    Window().Actions.Save->trigger();  // no name yet: asks for one, adds the suffix
    const QString saved = TempFile(QStringLiteral("diagram.vev"));
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_FALSE(D().Global_Changed);
    EXPECT_TRUE(Window().windowTitle().startsWith(QStringLiteral("diagram.vev - ")));
    // Saving cleared the changed flag, so closing succeeds without asking anything.
    EXPECT_TRUE(Window().close());
    EXPECT_TRUE(W->Asked.isEmpty());

    // A fresh window opens the saved file through the open prompt; the snapshot, file name, unit
    // and checked unit action must all match what was saved.
    W = std::make_unique<TAnsweredWindow>();
    W->FileToOpen = saved;
    Window().Actions.Open->trigger();
    EXPECT_EQ(Snapshot(D()), before) << Differences(Snapshot(D()), before);
    EXPECT_EQ(Window().File->FileName(), saved);
    // The drawing's unit comes with it, and the menu shows it.
    EXPECT_EQ(D().TheUNIT(), TUnits::inch);
    EXPECT_EQ(Window().Actions.Units->actions().at(5)->isChecked(), true);
    // The recent list is kept in the test's settings, so it survives the first window and holds
    // just the saved file.
    EXPECT_EQ(Window().File->RecentFiles(), QStringList{saved});
    EXPECT_EQ(Window().Actions.OpenRecent->actions().size(), 1);

    // A file that is no drawing is refused and leaves the drawing as it was.
    W->FileToOpen = TempFile(QStringLiteral("missing.vev"));
    Window().Actions.Open->trigger();
    EXPECT_EQ(W->Errors.size(), 1);
    EXPECT_EQ(Snapshot(D()), before);
    EXPECT_EQ(Window().File->FileName(), saved);

    // Importing it as a block adds its shapes as one step.
    W->FileToOpen = saved;
    // Importing the saved file as a block adds a copy of every saved shape without replacing the
    // drawing, so the count doubles and one undo halves it again.
    Window().Actions.ImportBlock->trigger();
    EXPECT_EQ(D().GetShapesCount(), 2 * int(before.size()));
    EXPECT_TRUE(D().Global_Changed);
    Window().Actions.Undo->trigger();
    EXPECT_EQ(D().GetShapesCount(), int(before.size()));
}

TEST_F(EditorWindowTest, DropsOpenDrawingFilesAndPlaceLibraryShapes)
{
    DrawRectangle({100, 100}, {200, 180});
    const QString file = TempFile(QStringLiteral("dropped.vev"));
    // The file is saved with one rectangle, then a second is drawn so the drawing holds unsaved
    // changes when the file is dropped later.
    ASSERT_TRUE(Window().File->SaveToFile(file));
    DrawRectangle({300, 100}, {400, 180});
    ASSERT_EQ(D().GetShapesCount(), 2);

    QMimeData mime;
    // A drop is a drag-enter that must be accepted followed by the drop itself, both at control
    // point (300,300) and both carrying the same mime data.
    const auto drop = [&] {
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&D(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&D(), &event);
    };
    // A palette entry dragged onto the drawing lands centred where it is dropped.
    mime.setData(QString::fromLatin1(LibraryShapeMime), QByteArray("Cylinder"));
    // The cylinder is centred on the drop point, so with a 120-wide box its left link point is 300
    // - 60 = 240 across at 300 down; it adds three shapes, giving five.
    drop();
    ASSERT_EQ(D().GetShapesCount(), 5);  // the combined shape with its body and top
    EXPECT_EQ(D().GetSelectedShape()->LinkPoints.front(), (TMyPoint{240, 300}));

    mime.clear();
    mime.setUrls({QUrl::fromLocalFile(file)});
    // Dropping a drawing file first asks about the unsaved work: Cancel keeps all five shapes,
    // Discard loads the file's single rectangle with no changes pending.
    W->Answers = {TUnsavedAnswer::Cancel};
    drop();
    EXPECT_EQ(D().GetShapesCount(), 5);
    W->Answers = {TUnsavedAnswer::Discard};
    drop();
    EXPECT_EQ(D().GetShapesCount(), 1);
    EXPECT_FALSE(D().Global_Changed);
    EXPECT_EQ(W->Asked.size(), 2);
}

TEST_F(EditorWindowTest, UnsavedWorkIsAskedAboutBeforeItWouldBeLost)
{
    // Each case pairs the answer given to the unsaved prompt with whether close() should succeed
    // and whether the save file should then exist.
    struct TCase {
        const char* Name;
        TUnsavedAnswer Answer;
        bool Closes;
        bool Saved;
    };
    const TCase cases[] = {
        {"cancel keeps the window", TUnsavedAnswer::Cancel, false, false},
        {"discard closes", TUnsavedAnswer::Discard, true, false},
        {"save saves, then closes", TUnsavedAnswer::Save, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case gets a fresh window and one drawn rectangle, so each close asks exactly once
        // and names the drawing Untitled.
        W = std::make_unique<TAnsweredWindow>();
        DrawRectangle({100, 100}, {200, 180});
        W->Answers = {c.Answer};
        // The save answer writes through the save prompt to a file named after the case, so only
        // the save case creates its file.
        W->FileToSave = TempFile(QString::fromLatin1(c.Name) + QStringLiteral(".vev"));
        EXPECT_EQ(Window().close(), c.Closes);
        EXPECT_EQ(W->Asked, QStringList{QStringLiteral("Untitled")});
        EXPECT_EQ(QFileInfo::exists(W->FileToSave), c.Saved);
    }

    // New and Open ask too; cancelling keeps the drawing.
    W = std::make_unique<TAnsweredWindow>();
    DrawRectangle({100, 100}, {200, 180});
    // Three answers are queued for the three questions below: New cancelled, Open cancelled, then
    // New discarded.
    W->Answers = {TUnsavedAnswer::Cancel, TUnsavedAnswer::Cancel, TUnsavedAnswer::Discard};
    Window().Actions.New->trigger();
    Window().Actions.Open->trigger();
    EXPECT_EQ(D().GetShapesCount(), 1);
    Window().Actions.New->trigger();
    // The discarding New empties the drawing, clears the changed flag and starts a new history
    // with Undo disabled.
    EXPECT_EQ(D().GetShapesCount(), 0);
    EXPECT_FALSE(D().Global_Changed);
    EXPECT_FALSE(Window().Actions.Undo->isEnabled());
    EXPECT_EQ(W->Asked.size(), 3);
}

TEST_F(EditorWindowTest, ExportsWriteTheirFiles)
{
    DrawRectangle({100, 100}, {200, 180});
    for (const char* kind : {"png", "jpeg", "emf", "dxf", "pdf", "svg"}) {
        SCOPED_TRACE(kind);
        // The save prompt returns a name without suffix; each export adds its own, which is why
        // the png is read back from out-png.png.
        W->FileToSave = TempFile(QStringLiteral("out-") + QString::fromLatin1(kind));
        ASSERT_TRUE(Window().File->Export(QString::fromLatin1(kind)));
    }
    QImage png(TempFile(QStringLiteral("out-png.png")));
    // The page at its real size: landscape A5 at 96 pixels per inch.
    EXPECT_EQ(png.size(), D().size());
    EXPECT_TRUE(W->Errors.isEmpty());
}

// ---- View ------------------------------------------------------------------------------------

TEST_F(EditorWindowTest, ZoomActionsAndCtrlWheelAboutTheMouse)
{
    Window().Actions.ZoomIn->trigger();
    // One zoom step is a factor of 1.25: in gives 1.25, two outs give 1.25 / 1.25 / 1.25 = 0.8.
    EXPECT_DOUBLE_EQ(D().Zoom(), 1.25);
    Window().Actions.ZoomOut->trigger();
    Window().Actions.ZoomOut->trigger();
    EXPECT_DOUBLE_EQ(D().Zoom(), 0.8);
    Window().Actions.ZoomActual->trigger();
    EXPECT_DOUBLE_EQ(D().Zoom(), 1);
    // Fitting the page scales the drawing so that it is no larger than the scroll area's viewport
    // in either direction.
    Window().Actions.FitPage->trigger();
    const QSize port = Window().Scroll->viewport()->size();
    EXPECT_LE(D().width(), port.width());
    EXPECT_LE(D().height(), port.height());
    Window().Actions.ZoomActual->trigger();

    // Ctrl+wheel over the drawing: the drawing's point under the mouse stays under it.
    const QPoint mouse(300, 200);
    // The mouse's position in viewport coordinates is kept, so after zooming it can be mapped back
    // into the drawing to see which drawing point is now under it.
    const QPoint inPort = D().mapTo(Window().Scroll->viewport(), mouse);
    // An angle delta of 240 is two wheel notches of 120 each, so Ctrl+wheel zooms in twice, giving
    // 1.25 x 1.25.
    QWheelEvent wheel(mouse, D().mapToGlobal(mouse), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&D(), &wheel);
    EXPECT_DOUBLE_EQ(D().Zoom(), 1.25 * 1.25);
    const QPoint after = D().mapFrom(Window().Scroll->viewport(), inPort);
    // Dividing the mapped-back control point by the zoom gives unzoomed drawing coordinates, which
    // must still be (300, 200) within a pixel.
    EXPECT_NEAR(after.x() / D().Zoom(), 300, 1);
    EXPECT_NEAR(after.y() / D().Zoom(), 200, 1);

    Window().Actions.Units->actions().at(5)->trigger();
    EXPECT_EQ(D().TheUNIT(), TUnits::inch);
    // Snap is on in a fresh window with cleared settings, so triggering the checkable action
    // switches it off.
    Window().Actions.SnapGrid->trigger();
    EXPECT_FALSE(D().Snap());
}

// ---- The property panel ----------------------------------------------------------------------

TEST_F(EditorWindowTest, PanelChangesAreOneUndoStepOverTheWholeSelection)
{
    TPropertyPanel& panel = *Window().Properties;
    DrawRectangle({100, 100}, {200, 180});
    DrawRectangle({300, 100}, {400, 180});
    Window().Actions.SelectAll->trigger();
    const auto before = Snapshot(D());

    W->Color = Qt::red;
    // The pen colour button asks the colour prompt, which returns red here, and applies it to
    // every selected shape.
    QTest::mouseClick(panel.PenColor, Qt::LeftButton);
    for (int no : {0, 1})
        EXPECT_EQ(D().GetShapeByNo(no)->Pen().Color(), clRed) << no;
    // Setting the spin box value alone applies the width, without any key or click.
    panel.PenWidth->setValue(5);
    EXPECT_EQ(D().GetShapeByNo(1)->Pen().Width(), 5);

    // Colour and width were recorded as separate single steps over both shapes: the first undo
    // restores width 1 but keeps red, the second restores the snapshot.
    Window().Actions.Undo->trigger();
    EXPECT_EQ(D().GetShapeByNo(1)->Pen().Width(), 1);
    EXPECT_EQ(D().GetShapeByNo(1)->Pen().Color(), clRed);
    Window().Actions.Undo->trigger();
    EXPECT_EQ(Snapshot(D()), before) << Differences(Snapshot(D()), before);

    // A cancelled colour dialog changes nothing and records nothing.
    W->Color = QColor();
    QTest::mouseClick(panel.PenColor, Qt::LeftButton);
    EXPECT_EQ(Snapshot(D()), before);
    EXPECT_EQ(D().UndoRedoShapes.size(), 2u);  // the two rectangles' steps

    // Without a selection the panel sets what new shapes are drawn with.
    D().DeSelectedAllShapesByCode();
    W->Color = Qt::blue;
    // With nothing selected the colour goes to the pen for new shapes: the existing rectangle
    // keeps black and the next one drawn is blue.
    QTest::mouseClick(panel.PenColor, Qt::LeftButton);
    EXPECT_EQ(D().GetShapeByNo(0)->Pen().Color(), clBlack);
    DrawRectangle({100, 300}, {200, 380});
    EXPECT_EQ(D().GetShapeByNo(2)->Pen().Color(), clBlue);
}

TEST_F(EditorWindowTest, PanelShowsArrowsForLinesAndAlignmentForTexts)
{
    TPropertyPanel& panel = *Window().Properties;
    Window().ChooseTool(TDrawTool::SpLine);
    Click(100, 100);
    Click(300, 100);
    ASSERT_EQ(D().GetSelectedShapesCount(), 1);
    // The panel enables the arrow style only for a selected line and word wrap only for a selected
    // text.
    EXPECT_TRUE(panel.ArrowStyle->isEnabled());
    EXPECT_FALSE(panel.WordWrap->isEnabled());
    // The combo index is taken straight from the arrow style enum value, so item order must match
    // the enum.
    panel.ArrowStyle->setCurrentIndex(int(TArrowStyle::ADouble));
    EXPECT_EQ(ShapeAs<TMyLine>(D().GetShapeByNo(0))->ArrowStyle(), TArrowStyle::ADouble);

    // The recorder supplies the lines asked for when the text box is finished, so the text is
    // placed without a dialog.
    Recorder().TextLinesAnswer = {QStringLiteral("Hello")};
    Window().ChooseTool(TDrawTool::SpText);
    Click(100, 200);
    Click(300, 260);
    ASSERT_EQ(D().GetSelectedShapesCount(), 1);
    EXPECT_FALSE(panel.ArrowStyle->isEnabled());
    ASSERT_TRUE(panel.WordWrap->isEnabled());
    // Clicking the checkbox sets word wrap on the selected text as an undoable step, which the
    // following undo reverts.
    QTest::mouseClick(panel.WordWrap, Qt::LeftButton);
    auto* text = ShapeAs<TMyText>(D().GetShapeByNo(1));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->WordWrap());
    Window().Actions.Undo->trigger();
    EXPECT_FALSE(text->WordWrap());
}

// ---- Text editing ----------------------------------------------------------------------------

TEST_F(EditorWindowTest, DoubleClickingATextEditsItsLinesAsOneStep)
{
    Recorder().TextLinesAnswer = {QStringLiteral("first")};
    Window().ChooseTool(TDrawTool::SpText);
    Click(100, 100);
    Click(300, 160);
    auto* text = ShapeAs<TMyText>(D().GetShapeByNo(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Lines().List(), QStringList{"first"});

    Recorder().TextLinesAnswer = {QStringLiteral("one"), QStringLiteral("two")};
    // The double click falls inside the text's box from (100,100) to (300,160), opens the
    // recorder's line editor and replaces the lines without adding a shape.
    QTest::mouseDClick(&D(), Qt::LeftButton, {}, QPoint(200, 130));
    EXPECT_EQ(text->Lines().List(), (QStringList{"one", "two"}));
    EXPECT_EQ(D().GetShapesCount(), 1);

    // Cancelled, nothing changes; the edit itself is undone in one step.
    Recorder().AcceptTextLines = false;
    QTest::mouseDClick(&D(), Qt::LeftButton, {}, QPoint(200, 130));
    EXPECT_EQ(text->Lines().List(), (QStringList{"one", "two"}));
    Window().Actions.Undo->trigger();
    EXPECT_EQ(text->Lines().List(), QStringList{"first"});
}

// ---- Layers ----------------------------------------------------------------------------------

TEST_F(EditorWindowTest, LayersAreAddedShownLockedRenamedAndDeleted)
{
    TLayersDock& dock = *Window().Layers;
    // A fresh drawing has just one layer, which cannot be deleted, so the delete button starts
    // disabled.
    ASSERT_EQ(dock.Tree->topLevelItemCount(), 1);
    EXPECT_FALSE(dock.DeleteButton->isEnabled());

    // The add button asks the text prompt for the name; the new layer becomes current and is
    // selected in the tree.
    W->Text = QStringLiteral("Notes");
    QTest::mouseClick(dock.AddButton, Qt::LeftButton);
    ASSERT_EQ(dock.Tree->topLevelItemCount(), 2);
    const int32_t notes = D().GetLayerIdByName(QStringLiteral("Notes"));
    EXPECT_EQ(D().CurrentLayerId(), notes);
    EXPECT_EQ(dock.Tree->currentItem()->text(TLayersDock::NameColumn), QStringLiteral("Notes"));
    // A name in use is refused.
    QTest::mouseClick(dock.AddButton, Qt::LeftButton);
    EXPECT_EQ(dock.Tree->topLevelItemCount(), 2);
    EXPECT_EQ(W->Errors.size(), 1);

    // A shape drawn now goes on the current layer, and locking that layer through its tree
    // checkbox locks the shape.
    DrawRectangle({100, 100}, {200, 180});
    EXPECT_EQ(D().GetShapeByNo(0)->LayerId, notes);
    QTreeWidgetItem* item = dock.Tree->currentItem();
    item->setCheckState(TLayersDock::LockedColumn, Qt::Checked);
    EXPECT_TRUE(D().GetShapeByNo(0)->Locked());
    item = dock.Tree->currentItem();
    item->setCheckState(TLayersDock::VisibleColumn, Qt::Unchecked);
    EXPECT_FALSE(D().IsVisibleLayerByID(notes));

    // Rename asks the text prompt too and renames the current layer, keeping its id.
    W->Text = QStringLiteral("Remarks");
    QTest::mouseClick(dock.RenameButton, Qt::LeftButton);
    EXPECT_EQ(D().GetLayerNameByID(notes), QStringLiteral("Remarks"));

    // Clicking the first layer makes it current; deleting the current layer leaves another one.
    dock.Tree->setCurrentItem(dock.Tree->topLevelItem(0));
    EXPECT_EQ(D().CurrentLayerId(), D().MyLayers.front().LayerId);
    dock.Tree->setCurrentItem(dock.Tree->topLevelItem(1));
    // Deleting the current Remarks layer leaves only the first layer, which becomes current, and
    // with one layer left delete is disabled again.
    QTest::mouseClick(dock.DeleteButton, Qt::LeftButton);
    EXPECT_EQ(D().GetLayersCount(), 1);
    EXPECT_EQ(D().CurrentLayerId(), D().MyLayers.front().LayerId);
    EXPECT_EQ(dock.Tree->topLevelItemCount(), 1);
    EXPECT_FALSE(dock.DeleteButton->isEnabled());
}

// ---- Hints and settings ----------------------------------------------------------------------

TEST_F(EditorWindowTest, TheStatusBarSaysWhatTheToolExpectsAndClearsTheMeasurement)
{
    const QLabel& hint = *Window().HintLabel;
    Window().ChooseTool(TDrawTool::SpRectangle);
    // The hint follows the tool's state: a first-corner prompt on choosing it, an opposite-corner
    // prompt once the first click is in.
    EXPECT_EQ(hint.text(), QStringLiteral("Click the first corner"));
    Click(100, 100);
    QTest::mouseMove(&D(), QPoint(180, 160));
    EXPECT_EQ(hint.text(), QStringLiteral("Click the opposite corner (Shift: a square)"));
    // While the rubber band is being moved the value label shows a measurement, and finishing the
    // shape empties it.
    EXPECT_FALSE(Window().ValueLabel->text().isEmpty());
    Click(200, 180);
    ASSERT_EQ(D().GetShapesCount(), 1);
    EXPECT_TRUE(Window().ValueLabel->text().isEmpty());
    EXPECT_TRUE(hint.text().startsWith(QStringLiteral("Click a shape to select it")));

    // Armed with a palette entry, the hint says where it goes; Escape disarms it.
    Window().ArmLibraryShape(QStringLiteral("Box"));
    EXPECT_EQ(hint.text(), QStringLiteral("Click where the Box goes"));
    Key(Qt::Key_Escape);
    EXPECT_TRUE(Window().PendingLibraryShape.isEmpty());
}

TEST_F(EditorWindowTest, GridAndSnapSwitchesAreKeptForTheNextSession)
{
    // Setting the checked state fires the actions' toggles, which change the drawing and are
    // stored in the settings when the window closes.
    Window().Actions.Grid->setChecked(false);
    Window().Actions.SnapGrid->setChecked(false);
    Window().Actions.SnapEdges->setChecked(true);
    EXPECT_TRUE(Window().close());

    // The next window reads the stored switches, so the grid is hidden, grid snapping off and edge
    // snapping on from the start.
    W = std::make_unique<TAnsweredWindow>();
    EXPECT_FALSE(Window().Actions.Grid->isChecked());
    EXPECT_FALSE(D().GridOperation().GridShow());
    EXPECT_FALSE(D().Snap());
    EXPECT_TRUE(D().SnapShape());
    // They hold for every drawing of the session.
    Window().Actions.New->trigger();
    EXPECT_FALSE(D().GridOperation().GridShow());
    EXPECT_FALSE(D().Snap());
    // The settings file must lie in the test's temporary folder, not under the person's
    // configuration folder.
    EXPECT_FALSE(QSettings().fileName().startsWith(QDir::homePath() + QStringLiteral("/.config")));
}

TEST_F(EditorWindowTest, TheImageToolAsksForThePictureOfTheBoxItDrew)
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::green);
    W->FileToOpen = TempFile(QStringLiteral("green.png"));
    ASSERT_TRUE(picture.save(W->FileToOpen));
    // The image tool draws a box with two clicks, then asks the open prompt for the picture to
    // fill it.
    Window().ChooseTool(TDrawTool::SpImage);
    Click(100, 100);
    Click(220, 160);
    // Events are processed before counting, so anything the tool queued after the second click has
    // run.
    QCoreApplication::processEvents();
    ASSERT_EQ(D().GetShapesCount(), 1);
    auto* image = ShapeAs<TMyImage>(D().GetShapeByNo(0));
    ASSERT_NE(image, nullptr);
    // The picture is scaled to the drawn box: 220 - 100 = 120 wide and 160 - 100 = 60 high, with
    // corner 2 at the second click.
    EXPECT_EQ(image->Bitmap().Width(), 120);
    EXPECT_EQ(image->Bitmap().Height(), 60);
    EXPECT_EQ(image->ThePoints[2], (TMyPoint{220, 160}));
}

} // namespace
