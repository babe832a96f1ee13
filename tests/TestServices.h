#pragma once
// Service object for tests: records message boxes and errors caught in event handlers, answers
// dialogs instead of showing them, and counts requests to end the application.

#include <QStringList>
#include <memory>
#include <vector>

#include "platform/Printer.h"

#include "platform/Services.h"

namespace vevav::test {

class TTestServices : public TPlatformServices {
public:
    int PixelsPerInch() override { return 96; }
    TModalResult MessageBox(const QString& text, const QString& caption,
                            TMsgDlgBtn buttons) override;
    void Terminate() override { ++TerminateRequests; }
    bool EditTextLines(QWidget* parent, QStringList& lines, const QString& caption) override;
    void EventError(const QString& where, const QString& message) override;
    // The printer installed by a test, else the default one.
    TPrinter& Printer() override { return TestPrinter ? *TestPrinter : TPlatformServices::Printer(); }

    std::unique_ptr<TPrinter> TestPrinter;

    QStringList Messages;
    // Errors caught in the control's event handlers, as "where: message".
    QStringList Errors;
    int TerminateRequests = 0;
    TModalResult NextAnswer = TModalResult::mrOk;
    // Answer of the text-lines dialog: accepted with these lines, or cancelled.
    bool AcceptTextLines = true;
    QStringList TextLinesAnswer;
};

// The service object installed by the shared test main.
TTestServices& Recorder();

// Clears what the recorder has seen; call at the start of a test that checks messages.
void ResetRecorder();

} // namespace vevav::test
