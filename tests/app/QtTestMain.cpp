// GoogleTest main with the QApplication that widget tests need.
#include "platform/qt/Fonts.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Test discovery runs this binary outside ctest's environment, too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vandrel");
    vandrel::loadWineFonts();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
