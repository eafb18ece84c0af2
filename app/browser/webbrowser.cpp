#include "app/browser/webbrowser.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcPages, "zel.pages")

namespace zel {

namespace {

// Chromium's code for a load that was cut short on purpose (a stop, or a newer navigation).
constexpr int kAbortedErrorCode = -3;

// The engine's reasons are its own technical words; the player gets ours, with the engine's code
// for whoever has to look further.
QString ReasonText(int code, const QString& engineText) {
    struct Reason {
        int code;
        const char* text;
    };
    static const Reason reasons[] = {
        {-102, "сервер не принимает соединения по этому адресу"},
        {-105, "имя сервера не найдено"},
        {-137, "имя сервера не найдено"},
        {-106, "нет подключения к сети"},
        {-109, "адрес недостижим"},
        {-118, "сервер не ответил вовремя"},
        {-7, "сервер не ответил вовремя"},
        {-101, "сервер оборвал соединение"},
        {-100, "сервер закрыл соединение"},
        {-324, "сервер ничего не ответил"},
        {-300, "адрес записан неверно"},
        {-301, "адрес не поддерживается"},
        {-200, "сертификат сервера недействителен"},
    };
    for (const Reason& r : reasons) {
        if (r.code == code) {
            return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(r.text), engineText);
        }
    }
    return QStringLiteral("ошибка сети (%1)").arg(engineText);
}

QString MessagePage(const QUrl& url, const QString& reason) {
    const QString address = url.toDisplayString().toHtmlEscaped();
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\"><title>Страница недоступна</title>"
               "<style>body{margin:0;background:#1b1712;color:#e8dcc0;font:16px/1.5 Georgia,serif;}"
               "div{max-width:640px;margin:80px auto;padding:20px 28px;background:#16110c;"
               "border:3px solid #a8842c;border-radius:6px;}"
               "h1{color:#f0c850;font-style:italic;margin-top:0;}"
               "code{color:#ffd860;word-break:break-all;}.why{color:#a89870;}</style></head>"
               "<body><div><h1>Страница недоступна</h1>"
               "<p>Не удалось открыть адрес <code>%1</code>.</p>"
               "<p class=\"why\">Причина: %2</p>"
               "<p>Проверьте, что сервер игры запущен и адрес в настройках верен, затем нажмите "
               "«Обновить».</p></div></body></html>")
        .arg(address, reason.toHtmlEscaped());
}

// Beside the program first (where it is installed with it), then where this build made it.
CreatePageViewFunction LoadEngineModule(QString& failure) {
    static CreatePageViewFunction create = nullptr;
    static QString lastFailure;
    if (create != nullptr) {
        return create;
    }
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/libzelluria-pages.so");
    for (const QString& path : {beside, QStringLiteral(ZEL_PAGES_MODULE)}) {
        if (!QFileInfo::exists(path)) {
            continue;
        }
        QLibrary module(path);
        // Never unloaded: the views it made live until the program ends.
        if (module.load()) {
            create = reinterpret_cast<CreatePageViewFunction>(module.resolve(kCreatePageViewSymbol));
            if (create != nullptr) {
                qCInfo(lcPages) << "web engine module loaded from" << path;
                return create;
            }
        }
        lastFailure = module.errorString();
    }
    failure = lastFailure.isEmpty() ? QStringLiteral("модуль веб-страниц libzelluria-pages.so не найден") : lastFailure;
    return nullptr;
}

} // namespace

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

WebBrowser::~WebBrowser() {
    // The view goes before this panel stops being one: it reports to the panel.
    if (view_) {
        delete view_->Widget();
    }
}

bool WebBrowser::CreateView() {
    if (engineMissing_) {
        return false;
    }
    QString failure;
    const CreatePageViewFunction create = LoadEngineModule(failure);
    if (create == nullptr) {
        engineMissing_ = true;
        qCWarning(lcPages) << "no web engine:" << failure;
        auto* message = new QLabel(QStringLiteral("Веб-страницы недоступны: %1").arg(failure), this);
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        layout()->addWidget(message);
        return false;
    }
    view_.reset(create(this, [this](const PageLoad& load) { OnLoadingChanged(load); }));
    layout()->addWidget(view_->Widget());
    qCInfo(lcPages) << "web engine created";
    return true;
}

void WebBrowser::Navigate(const QString& address) {
    address_ = address;
    url_ = QUrl::fromUserInput(address.trimmed());
    qCInfo(lcPages) << "navigate" << address;
    if (view_ == nullptr && !CreateView()) {
        return;
    }
    stopRequested_ = false;
    showingMessage_ = false;
    if (!url_.isValid() || url_.isEmpty()) {
        ShowUnreachable(url_.isEmpty() ? QUrl(address) : url_, QStringLiteral("адрес не задан или неверен"));
        return;
    }
    view_->Load(url_);
}

void WebBrowser::Reload() {
    if (view_ == nullptr) {
        return;
    }
    if (showingMessage_) {
        // The message page is ours: reloading means trying the address that failed again.
        qCInfo(lcPages) << "retry" << failedUrl_.toDisplayString();
        showingMessage_ = false;
        stopRequested_ = false;
        view_->Load(failedUrl_);
        return;
    }
    qCInfo(lcPages) << "reload" << view_->Url().toDisplayString();
    stopRequested_ = false;
    view_->Reload();
}

void WebBrowser::Stop() {
    if (view_ == nullptr || !loading_) {
        return;
    }
    qCInfo(lcPages) << "stop" << url_.toDisplayString();
    stopRequested_ = true;
    view_->Stop();
    SetLoading(false);
}

void WebBrowser::OnLoadingChanged(const PageLoad& load) {
    switch (load.status) {
    case PageLoad::Status::Started:
        // Also a link or a form followed inside the page: a new load, whatever was stopped before.
        stopRequested_ = false;
        SetLoading(true);
        break;
    case PageLoad::Status::Succeeded:
        qCInfo(lcPages) << "loaded" << load.url.toDisplayString();
        SetLoading(false);
        break;
    case PageLoad::Status::Stopped:
        if (stopRequested_) {
            SetLoading(false);
        }
        break;
    case PageLoad::Status::Failed:
        if (load.errorCode == kAbortedErrorCode) {
            // Cut short by Stop or by a newer navigation, which has its own events.
            if (stopRequested_) {
                SetLoading(false);
            }
            break;
        }
        qCWarning(lcPages) << "cannot load" << load.url.toDisplayString() << "reason:" << load.errorText << "code"
                           << load.errorCode;
        if (load.httpStatus) {
            // The server answered: its own error page says more than ours would.
            SetLoading(false);
            break;
        }
        ShowUnreachable(load.url.isEmpty() ? url_ : load.url, ReasonText(load.errorCode, load.errorText));
        break;
    }
}

void WebBrowser::ShowUnreachable(const QUrl& url, const QString& reason) {
    showingMessage_ = true;
    failedUrl_ = url;
    view_->ShowHtml(MessagePage(url, reason));
    SetLoading(false);
}

void WebBrowser::SetLoading(bool loading) {
    if (loading_ == loading) {
        return;
    }
    loading_ = loading;
    emit loadingChanged(loading);
}

} // namespace zel
