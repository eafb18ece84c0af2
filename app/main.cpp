// The client program: prepares the application, creates the eleven screens in their order
// and runs the message loop until the main form closes.

#include "shell/errorbox.h"
#include "shell/screenset.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zel::PrepareApplication();
    zel::GameState game;
    zel::ErrorBox errors;
    zel::ScreenSet screens(game, errors);
    screens.CreateScreens();
    return app.exec();
}
