/*
 * Implements the test service object: message boxes are recorded and answered with NextAnswer, the
 * text-lines dialog returns preset lines or cancels, and event errors are logged as "where:
 * message". Recorder installs one on first use; ResetRecorder restores its defaults.
 */
#include "TestServices.h"

namespace vevav::test {

TModalResult TTestServices::MessageBox(const QString& text, const QString&, TMsgDlgBtn)
{
    Messages << text;
    return NextAnswer;
}

bool TTestServices::EditTextLines(QWidget*, QStringList& lines, const QString&)
{
    // When cancelled, the caller's lines are left unchanged.
    if (!AcceptTextLines)
        return false;
    lines = TextLinesAnswer;
    return true;
}

void TTestServices::EventError(const QString& where, const QString& message)
{
    Errors << where + QStringLiteral(": ") + message;
}

TTestServices& Recorder()
{
    auto* services = dynamic_cast<TTestServices*>(&Services());
    // Any other installed service object is replaced by a new recorder, so the static_cast below
    // reads back the object just set.
    if (!services) {
        SetServices(std::make_unique<TTestServices>());
        services = static_cast<TTestServices*>(&Services());
    }
    return *services;
}

void ResetRecorder()
{
    auto& r = Recorder();
    r.Messages.clear();
    r.Errors.clear();
    r.TerminateRequests = 0;
    r.NextAnswer = TModalResult::mrOk;
    r.AcceptTextLines = true;
    r.TextLinesAnswer.clear();
    // Dropping the test printer makes Printer() fall back to the default one.
    r.TestPrinter.reset();
}

} // namespace vevav::test
