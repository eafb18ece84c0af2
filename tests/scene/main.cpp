// The scene tests draw with real OpenGL: under Xvfb with Mesa's software renderer here
// (CTest wraps them in xvfb-run), on a GPU anywhere else. Set up as the program sets itself up.

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("Monotype Corsiva"), QStringLiteral("Z003"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
