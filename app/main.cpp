// The client program: prepares the application, creates the eleven screens in their order,
// joins the duel link and the account store to them, and runs the message loop until the
// main form closes.

#include "app/client.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zel::Client client;
    client.Start();
    return app.exec();
}
