/*
 * Implements the default platform services on Qt and keeps one process-wide service object behind
 * Services(), which SetServices can replace. The printer is made on the first Printer() call and
 * is owned by the service object that made it. Screen::PixelsPerInch prefers a value fixed with
 * SetPixelsPerInch, then asks the installed services, and falls back to 96 when they report
 * nothing positive.
 */
#include "platform/Services.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "platform/Printer.h"
#include "platform/Round.h"

namespace vevav {

TPlatformServices::TPlatformServices() = default;
TPlatformServices::~TPlatformServices() = default;

TPrinter& TPlatformServices::Printer()
{
    if (!FPrinter)
        FPrinter = MakeDefaultPrinter();
    return *FPrinter;
}

int TPlatformServices::PixelsPerInch()
{
    // qobject_cast gives null when there is no application object or it is only a
    // QCoreApplication, so a program without a GUI gets 96.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* screen = app->primaryScreen())
            return Round(screen->logicalDotsPerInch());
    }
    return 96;
}

TModalResult TPlatformServices::MessageBox(const QString& text, const QString& caption,
                                           TMsgDlgBtn buttons)
{
    // Ok stays for any value the switch does not name.
    QMessageBox::StandardButtons qb = QMessageBox::Ok;
    switch (buttons) {
    case TMsgDlgBtn::mbOK: qb = QMessageBox::Ok; break;
    case TMsgDlgBtn::mbYesNo: qb = QMessageBox::Yes | QMessageBox::No; break;
    case TMsgDlgBtn::mbOKCancel: qb = QMessageBox::Ok | QMessageBox::Cancel; break;
    case TMsgDlgBtn::mbYesNoCancel:
        qb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    // An empty caption falls back to the application's name.
    QMessageBox box(QMessageBox::NoIcon, caption.isEmpty() ? QCoreApplication::applicationName()
                                                           : caption,
                    text, qb);
    // exec returns the standard button that closed the box; any result not listed maps to mrNone.
    switch (box.exec()) {
    case QMessageBox::Ok: return TModalResult::mrOk;
    case QMessageBox::Cancel: return TModalResult::mrCancel;
    case QMessageBox::Yes: return TModalResult::mrYes;
    case QMessageBox::No: return TModalResult::mrNo;
    default: return TModalResult::mrNone;
    }
}

void TPlatformServices::Terminate()
{
    // The component never ends its host: a person would lose unsaved work. A host that wants the
    // old behaviour installs a service object that quits here.
}

bool TPlatformServices::EditTextLines(QWidget* parent, QStringList& lines, const QString& caption)
{
    return ShowStringListEditor(parent, lines, caption);
}

void TPlatformServices::EventError(const QString& where, const QString& message)
{
    qWarning("%s: %s", qUtf8Printable(where), qUtf8Printable(message));
}

namespace {

// A function-local static is built on the first call to Services or SetServices, so it exists
// before any other code can reach it, whatever the order in which translation units are
// initialised.
std::unique_ptr<TPlatformServices>& Current()
{
    static std::unique_ptr<TPlatformServices> services = std::make_unique<TPlatformServices>();
    return services;
}

// 0 means that no value is fixed.
int FixedPixelsPerInch = 0;

} // namespace

TPlatformServices& Services()
{
    return *Current();
}

std::unique_ptr<TPlatformServices> SetServices(std::unique_ptr<TPlatformServices> services)
{
    // A null argument installs a fresh default object, so Services() never dereferences null.
    if (!services)
        services = std::make_unique<TPlatformServices>();
    // After the swap the new object is current and `services` holds the previous one, which the
    // caller now owns.
    std::swap(services, Current());
    return services;
}

namespace Screen {

int PixelsPerInch()
{
    if (FixedPixelsPerInch > 0)
        return FixedPixelsPerInch;
    const int ppi = Services().PixelsPerInch();
    return ppi > 0 ? ppi : 96;
}

void SetPixelsPerInch(int ppi)
{
    // Zero or a negative value clears the fixed value, so SetPixelsPerInch(-5) acts like
    // SetPixelsPerInch(0).
    FixedPixelsPerInch = ppi > 0 ? ppi : 0;
}

} // namespace Screen

} // namespace vevav
