#include "app/accountwiring.h"

#include "account/log.h"
#include "account/login.h"
#include "account/registration.h"
#include "account/transfer.h"
#include "screens/FerstWindow.h"
#include "screens/registr.h"
#include "ui/controls.h"
#include "app/screenset.h"
#include "ui/text.h"

#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

namespace zel {

AccountSettings AccountSettingsOrDefaults(ScreenSet& screens) {
    AccountSettings settings;
    Guard(screens.Errors(), [&settings] { settings = LoadAccountSettings(); });
    return settings;
}

AccountWiring::AccountWiring(ScreenSet& screens, QObject* parent)
    : AccountWiring(screens, AccountSettingsOrDefaults(screens), parent) {}

AccountWiring::AccountWiring(ScreenSet& screens, AccountSettings settings, QObject* parent)
    : QObject(parent), screens_(screens), session_(std::make_unique<AccountSession>(std::move(settings))),
      statusTimer_(new QTimer(this)) {
    ShowConnectError = [](const std::string& text) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), FromCp1251(text), QMessageBox::Ok);
        box.exec();
    };
    session_->OnTitle = [this](const std::string& title) {
        if (screens_.Form5) {
            screens_.Form5->setWindowTitle(FromCp1251(title));
        }
    };
    session_->OnConnectError = [this](const std::string& text) {
        qCWarning(lcAccount) << "connect failed:" << FromCp1251(text);
        if (ShowConnectError) {
            ShowConnectError(text);
        }
    };

    screens_.UseAccount(this);

    // A server that ends the status connection by itself is shown in the registration title.
    statusTimer_->setInterval(kStatusCheckIntervalMs);
    connect(statusTimer_, &QTimer::timeout, this, [this] { CheckStatusConnection(*session_); });
    statusTimer_->start();
}

AccountWiring::~AccountWiring() {
    screens_.UseAccount(nullptr);
}

void AccountWiring::LoadProfile() {
    Logged("LoadProfile", [&] { zel::LoadProfile(screens_.Game(), Account()); });
}

void AccountWiring::LoadDeck() {
    Logged("LoadDeck", [&] { zel::LoadDeck(screens_.Game(), Account()); });
}

void AccountWiring::LoadInventory() {
    Logged("LoadInventory", [&] { zel::LoadInventory(screens_.Game(), Account()); });
}

void AccountWiring::SaveProfile() {
    Logged("SaveProfile", [&] { zel::SaveProfile(screens_.Game(), Account()); });
}

void AccountWiring::SaveDeck() {
    Logged("SaveDeck", [&] { zel::SaveDeck(screens_.Game(), Account()); });
}

void AccountWiring::SaveInventory() {
    Logged("SaveInventory", [&] { zel::SaveInventory(screens_.Game(), Account()); });
}

void AccountWiring::ConnectServer() {
    Logged("ConnectServer", [&] { zel::ConnectServer(*session_); });
}

void AccountWiring::DisconnectServer() {
    Logged("DisconnectServer", [&] { zel::DisconnectServer(*session_); });
}

void AccountWiring::DisconnectTransfer() {
    session_->TransferConnection().Close();
}

void AccountWiring::LogIn(const std::string& name, const std::string& password,
                          const std::function<void()>& enterTown) {
    Logged("LogIn", [&] { zel::LogIn(screens_.Game(), *session_, name, password, enterTown); });
}

template <class Operation> void AccountWiring::Logged(const char* what, Operation&& operation) {
    // The server by its addresses only: the FTP password is never written anywhere.
    const AccountSettings& settings = session_->Settings();
    qCInfo(lcAccount).nospace() << what << ": " << settings.SiteBaseAddress.c_str() << ", ftp "
                                << settings.FtpHost.c_str() << ":" << settings.FtpPort;
    try {
        operation();
    } catch (const std::exception& e) {
        qCWarning(lcAccount).nospace() << what << " failed: " << FromCp1251(e.what());
        throw;
    }
}

AccountSession& AccountWiring::Account() {
    if (screens_.Form3) {
        session_->SetAccount(screens_.Form3->Edit2->Text(), screens_.Form3->Edit3->Text());
    }
    return *session_;
}

void AccountWiring::Register(const RegistrationForm& form) {
    Logged("Register", [&] { zel::Register(*session_, form); });
}

} // namespace zel
