/*
 * Connects the account session to the screens. Each load, save, connect and registration goes
 * through Run, which does the transfer on a worker thread while a nested event loop keeps the
 * window painting, holds input and shows a cancellable notice if the transfer is slow. Session
 * callbacks (window title, connect failures) pass through Report: while a transfer runs they are
 * queued and replayed afterwards, in order. A timer checks the status connection every
 * kStatusCheckIntervalMs and updates the registration screen, but only when no transfer is
 * running.
 */
#include "app/accountwiring.h"

#include "account/accountkey.h"
#include "account/log.h"
#include "account/login.h"
#include "account/registration.h"
#include "account/transfer.h"
#include "app/screenset.h"
#include "battle/cards.h"
#include "core/cp1251.h"
#include "core/error.h"
#include "screens/FerstWindow.h"
#include "screens/registr.h"
#include "ui/controls.h"
#include "ui/progressnotice.h"
#include "ui/text.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

#include <thread>

namespace zel {

AccountSettings AccountSettingsOrDefaults(ScreenSet& screens) {
    AccountSettings settings;
    // LoadAccountSettings assigns only when it returns, so if it throws, the default-constructed
    // settings are returned and Guard handles the failure through the screens' error reporter.
    Guard(screens.Errors(), [&settings] { settings = LoadAccountSettings(); });
    return settings;
}

AccountWiring::AccountWiring(ScreenSet& screens, QObject* parent)
    : AccountWiring(screens, AccountSettingsOrDefaults(screens), parent) {}

AccountWiring::AccountWiring(ScreenSet& screens, AccountSettings settings, QObject* parent)
    : QObject(parent), screens_(screens), session_(std::make_unique<AccountSession>(std::move(settings))),
      statusTimer_(new QTimer(this)) {
    // Session texts are CP1251, so they are converted before they are shown.
    ShowConnectError = [](const std::string& text) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), FromCp1251(text), QMessageBox::Ok);
        box.exec();
    };
    ShowRegistered = [this](const QString& text) {
        QMessageBox::information(screens_.Form5.get(), QStringLiteral("Регистрация"), text);
    };
    // The session may call this from the worker thread, so the title change goes through Report
    // and touches the widget only after the transfer. Form5 is checked when the change actually
    // runs.
    session_->OnTitle = [this](const std::string& title) {
        Report([this, title] {
            if (screens_.Form5) {
                screens_.Form5->setWindowTitle(FromCp1251(title));
            }
        });
    };
    // Both connections of "Соедениться с сервером" may fail: the player is told once, with the
    // server named.
    session_->OnConnectError = [this](const std::string& text) {
        // Every failure is logged with host and port, but only the first since ConnectServer reset
        // connectErrorShown_ reaches the player, so one attempt gives one box.
        const AccountSettings& settings = session_->Settings();
        const std::string where = settings.FtpHost + ":" + std::to_string(settings.FtpPort);
        qCWarning(lcAccount) << "connect failed:" << FromCp1251(text) << where.c_str();
        if (connectErrorShown_) {
            return;
        }
        connectErrorShown_ = true;
        Report([this, text, where] {
            if (ShowConnectError) {
                ShowConnectError(text + "\r\n" + Cp1251FromUtf8("Сервер: ") + where);
            }
        });
    };

    // This object becomes the screens' account store; the destructor clears it again so the
    // screens never keep a dangling store.
    screens_.UseAccount(this);

    // A server that ends the status connection by itself is shown in the registration title.
    statusTimer_->setInterval(kStatusCheckIntervalMs);
    // While busy_ is set, the worker owns the session, so the check is skipped rather than queued.
    connect(statusTimer_, &QTimer::timeout, this, [this] {
        if (!busy_) {
            CheckStatusConnection(*session_);
            if (screens_.Form3) {
                screens_.Form3->ShowServerState(ServerOpen());
            }
        }
    });
    statusTimer_->start();
}

AccountWiring::~AccountWiring() {
    screens_.UseAccount(nullptr);
}

void AccountWiring::LoadProfile() {
    AccountSession& session = Account();
    // The by-reference capture is fine because Run joins the worker before it returns.
    Run("LoadProfile", [&] { zel::LoadProfile(screens_.Game(), session); });
}

void AccountWiring::LoadDeck() {
    AccountSession& session = Account();
    Run("LoadDeck", [&] { zel::LoadDeck(screens_.Game(), session); });
}

void AccountWiring::LoadInventory() {
    AccountSession& session = Account();
    Run("LoadInventory", [&] { zel::LoadInventory(screens_.Game(), session); });
}

void AccountWiring::SaveProfile() {
    AccountSession& session = Account();
    Run("SaveProfile", [&] { zel::SaveProfile(screens_.Game(), session); });
}

void AccountWiring::SaveDeck() {
    AccountSession& session = Account();
    Run("SaveDeck", [&] { zel::SaveDeck(screens_.Game(), session); });
}

void AccountWiring::SaveInventory() {
    AccountSession& session = Account();
    Run("SaveInventory", [&] { zel::SaveInventory(screens_.Game(), session); });
}

void AccountWiring::SaveRecords(std::initializer_list<AccountRecord> records) {
    AccountSession& session = Account();
    Run("SaveRecords", [&] { zel::SaveRecords(screens_.Game(), session, records); });
}

void AccountWiring::ConnectServer() {
    connectErrorShown_ = false;
    Run("ConnectServer", [&] { zel::ConnectServer(*session_); });
}

void AccountWiring::DisconnectServer() {
    Run("DisconnectServer", [&] { zel::DisconnectServer(*session_); });
}

void AccountWiring::DisconnectTransfer() {
    // Closes directly on the calling thread, without Run's worker, notice or busy check.
    session_->TransferConnection().Close();
}

void AccountWiring::LogIn(const std::string& name, const std::string& password,
                          const std::function<void()>& enterTown) {
    // The profile comes off the user-interface thread; entering the town and reading the card
    // texts stay on it, in the same order as ever.
    GameState& g = screens_.Game();
    // When CheckAccountKey throws, the session keeps its previous account and nothing is loaded.
    CheckAccountKey(AccountKey(name, password));
    session_->SetAccount(name, password);
    // A failure thrown out of Run skips both entering the town and loading the card texts.
    Run("LogIn", [&] { zel::LoadProfile(g, *session_); });
    if (enterTown) {
        enterTown();
    }
    LoadCardTexts(g.CardTexts);
}

void AccountWiring::Report(std::function<void()> report) {
    // Outside a transfer the report runs at once on the caller's thread. During a transfer it
    // comes from the worker, so it is queued under the mutex.
    if (!busy_) {
        report();
        return;
    }
    const std::lock_guard lock(reportsMutex_);
    reports_.push_back(std::move(report));
}

void AccountWiring::Run(const char* what, const std::function<void()>& operation) {
    // The server by its addresses only: the FTP password is never written anywhere.
    const AccountSettings& settings = session_->Settings();
    qCInfo(lcAccount).nospace() << what << ": " << settings.SiteBaseAddress.c_str() << ", ftp "
                                << settings.FtpHost.c_str() << ":" << settings.FtpPort;
    if (busy_) {
        // Never two transfers on one session at once; the holds below keep screens from
        // asking, so this is the link's events or a timer reaching in.
        throw GameError(Cp1251FromUtf8("Связь с сервером уже занята, повторите позже"));
    }
    // Without this, a cancel left over from an earlier transfer would stop this one at once.
    session_->ResetCancel();
    busy_ = true;
    std::exception_ptr error;
    {
        QEventLoop loop;
        ProgressNotice notice(QStringLiteral("Связь с сервером учётных записей…"));
        notice.setObjectName(QStringLiteral("transferNotice"));
        connect(&notice, &ProgressNotice::cancelRequested, this, [this] {
            qCInfo(lcAccount) << "transfer cancelled by the player";
            session_->Cancel();
        });
        const InputHold hold(&notice);
        QTimer showLater;
        showLater.setSingleShot(true);
        connect(&showLater, &QTimer::timeout, &notice, &QWidget::show);
        // If the transfer ends within kNoticeDelayMs, the scope ends and showLater is destroyed
        // before it fires, so the notice never appears.
        showLater.start(kNoticeDelayMs);
        // The queued quit is safe even if the worker finishes before loop.exec starts: the event
        // waits in the queue until the loop runs.
        std::thread worker([&] {
            try {
                operation();
            } catch (...) {
                error = std::current_exception();
            }
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        worker.join();
    }
    // busy_ is cleared first, so any Report called from a replayed report runs at once instead of
    // going into the list being drained.
    busy_ = false;
    std::vector<std::function<void()>> reports;
    {
        const std::lock_guard lock(reportsMutex_);
        // The list is swapped out under the lock and run outside it, so the reports never run
        // while the mutex is held.
        reports.swap(reports_);
    }
    for (const auto& report : reports) {
        report();
    }
    // The error is rethrown only after the reports, so the player sees titles and connect failures
    // before the failure itself.
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            qCWarning(lcAccount).nospace() << what << " failed: " << FromCp1251(e.what());
            // With nothing pending, the original exception is rethrown unchanged. Otherwise a
            // GameError carries its text plus the note. Exceptions not derived from std::exception
            // leave rethrow_exception unlogged.
            const std::string pending = PendingNote();
            if (pending.empty()) {
                throw;
            }
            throw GameError(e.what() + pending);
        }
    }
}

std::string AccountWiring::PendingNote() const {
    std::string names;
    // With Profile and Deck pending, names becomes "профиль, колода". Any record other than
    // Profile or Deck is named "инвентарь".
    for (const AccountRecord record : PendingRecords(*session_)) {
        names += names.empty() ? "" : ", ";
        names += record == AccountRecord::Profile ? "профиль" : record == AccountRecord::Deck ? "колода" : "инвентарь";
    }
    if (names.empty()) {
        return {};
    }
    qCInfo(lcAccount) << "waiting to be sent:" << QString::fromUtf8(names.c_str());
    return Cp1251FromUtf8("\r\n\r\nСохранено на этом компьютере, ещё не на сервере: " + names +
                          ". Отправится само при следующей загрузке или сохранении.");
}

AccountSession& AccountWiring::Account() {
    if (screens_.Form3) {
        // Copies the login screen's fields into the session as name and password on every call, so
        // edits made since the last transfer apply to this one.
        session_->SetAccount(screens_.Form3->Edit2->Text(), screens_.Form3->Edit3->Text());
    }
    return *session_;
}

bool AccountWiring::ServerOpen() const {
    // Reports closed while busy, so the timer never asks about the connection while the worker is
    // using it.
    return !busy_ && session_->StatusConnection().IsOpen();
}

void AccountWiring::Register(const RegistrationForm& form) {
    Run("Register", [&] { zel::Register(*session_, form); });
    // Reached only when Register did not throw.
    if (ShowRegistered) {
        ShowRegistered(QStringLiteral("Вы зарегистрированы. Теперь войдите: ник и пароль — те, что вы указали."));
    }
}

} // namespace zel
