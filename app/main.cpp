// The client program: prepares the application, creates the eleven screens in their order,
// joins the duel link and the account store to them, and runs the message loop until the
// main form closes.

#include "shell/accountwiring.h"
#include "shell/duelwiring.h"
#include "shell/errorbox.h"
#include "shell/screenset.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zel::PrepareApplication();
    zel::GameState game;
    zel::ErrorBox errors;
    zel::ScreenSet screens(game, errors);
    // The links come first: the login screen's create handler and poll tick may use them.
    zel::AccountWiring account(screens);
    zel::DuelWiring duel(screens, zel::DuelPortSetting(QStringLiteral("zelluria.ini")));
    screens.CreateScreens();
    return app.exec();
}
