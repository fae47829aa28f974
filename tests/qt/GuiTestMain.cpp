// Runs the tests with a QGuiApplication (offscreen) and the program's fonts loaded.
#include "platform/qt/Fonts.h"
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {
class GuiEnvironment : public ::testing::Environment {
  public:
    GuiEnvironment(int& argc, char** argv) : argc_(argc), argv_(argv) {}
    void SetUp() override {
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
        vandrel::loadWineFonts();
    }
    // Destroys the application while main is still running, rather than leaving it to the end of
    // the environment object, which GoogleTest owns.
    void TearDown() override { app_.reset(); }

  private:
    int& argc_;
    char** argv_;
    std::unique_ptr<QGuiApplication> app_;
};
} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Copied after InitGoogleTest has removed its own flags, and static because QGuiApplication
    // refers to it for its whole lifetime.
    static int appArgc = argc;
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment(appArgc, argv));
    return RUN_ALL_TESTS();
}
