#pragma once
// Platform services the model calls on: the screen's resolution, message boxes, the request to end
// the application, the modal text-lines dialog and the report of an error caught in an event
// handler, and the printer. One replaceable object serves them all, so tests can record messages and answer dialogs
// instead of blocking or exiting.

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace vevav {

class TPrinter;

// Buttons and answers of a message box.
enum class TMsgDlgBtn { mbOK, mbYesNo, mbOKCancel, mbYesNoCancel };
enum class TModalResult { mrNone, mrOk, mrCancel, mrYes, mrNo };

class TPlatformServices {
public:
    TPlatformServices();
    virtual ~TPlatformServices();

    // Logical pixels per inch of the screen.
    virtual int PixelsPerInch();

    // Shows a modal message box with the given text and caption.
    virtual TModalResult MessageBox(const QString& text, const QString& caption = QString(),
                                    TMsgDlgBtn buttons = TMsgDlgBtn::mbOK);

    // The request to end the application after a fatal document error. The default does nothing,
    // so that a host never loses unsaved work to it.
    virtual void Terminate();

    // The modal dialog in which a person types the lines of a text block. `lines` holds the current
    // lines on entry and the edited ones when the dialog returns true (OK). The default shows the
    // String List Editor through ShowStringListEditor.
    virtual bool EditTextLines(QWidget* parent, QStringList& lines, const QString& caption);

    // An error raised inside one of the control's event handlers (`where` names the handler),
    // caught there so that it never reaches Qt's event loop. It may come from inside a paint: the
    // default writes a warning and opens no dialog.
    virtual void EventError(const QString& where, const QString& message);

    // The printer print jobs go to. The default is made on first use: the system's default
    // printer, or the PDF printer when the system has no printer queue.
    virtual TPrinter& Printer();

private:
    std::unique_ptr<TPrinter> FPrinter;
};

// Shows the String List Editor as a modal dialog; same contract as EditTextLines. Declared here so
// that the default services can open it, and defined by the dialogs layer above (src/dialogs/),
// which the platform layer therefore never includes; the library links both.
bool ShowStringListEditor(QWidget* parent, QStringList& lines, const QString& caption);

// The current service object (a default one that uses Qt if none was installed).
TPlatformServices& Services();

// Installs a new service object and returns the previous one.
std::unique_ptr<TPlatformServices> SetServices(std::unique_ptr<TPlatformServices> services);

// The screen's pixels per inch as the component uses it. Reads the installed services unless a value
// was fixed with SetPixelsPerInch (tests fix it at 96); 0 removes the fixed value.
namespace Screen {
int PixelsPerInch();
void SetPixelsPerInch(int ppi);
} // namespace Screen

} // namespace vevav
