/*
 * Builds the account session from settings, points the shell's account hooks at the account
 * functions over that session, and sends the session's title and connection-error callbacks to the
 * registration screen and a message box. Load and save hooks go through Account(), which first
 * copies the login screen's name and password into the session; connect, log-in and registration
 * use the session as it stands. A timer checks the status connection while the wiring lives, and
 * the destructor empties every hook it set.
 */
#include "shell/accountwiring.h"

#include "account/login.h"
#include "account/registration.h"
#include "account/transfer.h"
#include "screens/FerstWindow.h"
#include "screens/registr.h"
#include "shell/controls.h"
#include "shell/screenset.h"
#include "shell/text.h"

#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

namespace zel {

// Starts from default-constructed settings; only a LoadAccountSettings that returns replaces them,
// and its failure goes to screens.Errors through Guard.
AccountSettings AccountSettingsOrDefaults(ScreenSet& screens) {
    AccountSettings settings;
    Guard(screens.Errors, [&settings] { settings = LoadAccountSettings(); });
    return settings;
}

AccountWiring::AccountWiring(ScreenSet& screens, QObject* parent)
    : AccountWiring(screens, AccountSettingsOrDefaults(screens), parent) {}

AccountWiring::AccountWiring(ScreenSet& screens, AccountSettings settings, QObject* parent)
    : QObject(parent), screens_(screens), session_(std::make_unique<AccountSession>(std::move(settings))),
      statusTimer_(new QTimer(this)) {
    // The default error display is a modal box that blocks until closed; it may be replaced or
    // emptied, and OnConnectError then shows nothing.
    ShowConnectError = [](const std::string& text) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), FromCp1251(text), QMessageBox::Ok);
        box.exec();
    };
    session_->OnTitle = [this](const std::string& title) {
        // The session may report a title before the registration screen exists; the title is
        // dropped then.
        if (screens_.Form5) {
            screens_.Form5->setWindowTitle(FromCp1251(title));
        }
    };
    session_->OnConnectError = [this](const std::string& text) {
        if (ShowConnectError) {
            ShowConnectError(text);
        }
    };

    GameState& g = screens.Game;
    ShellHost& host = screens.Host;
    // Each hook captures this and the game state, so the destructor must empty them before the
    // wiring is gone.
    host.LoadDeckHook = [this, &g] { LoadDeck(g, Account()); };
    host.LoadProfileHook = [this, &g] { LoadProfile(g, Account()); };
    host.SaveProfileHook = [this, &g] { SaveProfile(g, Account()); };
    host.LoadInventoryHook = [this, &g] { LoadInventory(g, Account()); };
    host.SaveDeckHook = [this, &g] { SaveDeck(g, Account()); };
    host.SaveInventoryHook = [this, &g] { SaveInventory(g, Account()); };
    host.ConnectServerHook = [this] { ConnectServer(*session_); };
    host.DisconnectServerHook = [this] { DisconnectServer(*session_); };
    host.DisconnectTransferHook = [this] { session_->TransferConnection().Close(); };
    host.RegisterHook = [this] { Register(); };
    host.LogInHook = [this, &g](const std::string& name, const std::string& password,
                                const std::function<void()>& enterTown) {
        LogIn(g, *session_, name, password, enterTown);
    };

    // A server that ends the status connection by itself is shown in the registration title.
    statusTimer_->setInterval(kStatusCheckIntervalMs);
    connect(statusTimer_, &QTimer::timeout, this, [this] { CheckStatusConnection(*session_); });
    statusTimer_->start();
}

AccountWiring::~AccountWiring() {
    ShellHost& host = screens_.Host;
    host.LoadDeckHook = nullptr;
    host.LoadProfileHook = nullptr;
    host.SaveProfileHook = nullptr;
    host.LoadInventoryHook = nullptr;
    host.SaveDeckHook = nullptr;
    host.SaveInventoryHook = nullptr;
    host.ConnectServerHook = nullptr;
    host.DisconnectServerHook = nullptr;
    host.DisconnectTransferHook = nullptr;
    host.RegisterHook = nullptr;
    host.LogInHook = nullptr;
}

AccountSession& AccountWiring::Account() {
    // Form3 may be absent before the screens exist; the session then keeps whatever account it
    // last had.
    if (screens_.Form3) {
        session_->SetAccount(screens_.Form3->Edit2->Text(), screens_.Form3->Edit3->Text());
    }
    return *session_;
}

void AccountWiring::Register() {
    const TForm5& f = *screens_.Form5;
    RegistrationForm form;
    form.FirstName = f.Edit1->Text();
    form.Surname = f.Edit2->Text();
    form.Email = f.Edit3->Text();
    form.Nickname = f.Edit4->Text();
    form.Password = f.Edit5->Text();
    // Anything but the second button, including neither being checked, registers a Builder.
    form.Class = f.RadioButton2->isChecked() ? PlayerClass::Commander : PlayerClass::Builder;
    zel::Register(*session_, form);
}

} // namespace zel
