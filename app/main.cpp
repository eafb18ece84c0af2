// The client program: prepares the application, creates the eleven screens in their order,
// joins the duel link and the account store to them, and runs the message loop until the
// main form closes.

#include "app/accountwiring.h"
#include "app/duelwiring.h"
#include "app/logfile.h"
#include "app/musicwiring.h"
#include "app/pageswiring.h"
#include "app/screenset.h"
#include "core/random.h"
#include "ui/errorbox.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The web engine and the title scene share GL contexts; Qt wants that said before it starts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    zel::InstallLogFile(QStringLiteral("zelluria.log"));
    zel::PrepareApplication();
    zel::GameState game;
    zel::SeedFromClock(game.Rng); // the one seeding of the client's one generator
    zel::ErrorBox errors;
    zel::ScreenSet screens(game, errors);
    // The links come first: the login screen's create handler and poll tick may use them.
    zel::AccountWiring account(screens);
    zel::DuelWiring duel(screens, zel::DuelPortSetting(QStringLiteral("zelluria.ini")));
    zel::PagesWiring pages(screens, account.Session().Settings());
    zel::MusicWiring music(screens, zel::SoundFontSetting(QStringLiteral("zelluria.ini")));
    screens.CreateScreens();
    return app.exec();
}
