#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Widget tests never need a display and must never wait on a window. Those that check
    // what the X server is told run in a private one that tests/harness/in-x-server starts.
    if (qgetenv("CONTAFLUX_TEST_X_SERVER") != "1")
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
