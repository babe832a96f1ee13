// Shared main of every test binary: a headless Qt application at 96 pixels per inch, with a service
// object that records message boxes instead of showing them.

#include <QApplication>
#include <gtest/gtest.h>

#include "TestServices.h"
#include "platform/Services.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    vevav::SetServices(std::make_unique<vevav::test::TTestServices>());
    vevav::Screen::SetPixelsPerInch(96);
    const int rc = RUN_ALL_TESTS();
    // Release the recorder while the application still exists.
    vevav::SetServices(nullptr);
    return rc;
}
