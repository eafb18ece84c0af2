#include "app/browser/webbrowser.h"

#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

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

} // namespace

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

WebBrowser::~WebBrowser() = default;

void WebBrowser::CreateView() {
    view_ = new QWebEngineView(this);
    // Our own message page stands in for the engine's error page.
    view_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    layout()->addWidget(view_);
    connect(view_->page(), &QWebEnginePage::loadingChanged, this, &WebBrowser::OnLoadingChanged);
    qCInfo(lcPages) << "web engine created";
}

void WebBrowser::Navigate(const QString& address) {
    address_ = address;
    url_ = QUrl::fromUserInput(address.trimmed());
    qCInfo(lcPages) << "navigate" << address;
    if (view_ == nullptr) {
        CreateView();
    }
    stopRequested_ = false;
    showingMessage_ = false;
    if (!url_.isValid() || url_.isEmpty()) {
        ShowUnreachable(url_.isEmpty() ? QUrl(address) : url_, QStringLiteral("адрес не задан или неверен"));
        return;
    }
    view_->load(url_);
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
        view_->load(failedUrl_);
        return;
    }
    qCInfo(lcPages) << "reload" << view_->url().toDisplayString();
    stopRequested_ = false;
    view_->reload();
}

void WebBrowser::Stop() {
    if (view_ == nullptr || !loading_) {
        return;
    }
    qCInfo(lcPages) << "stop" << url_.toDisplayString();
    stopRequested_ = true;
    view_->stop();
    SetLoading(false);
}

void WebBrowser::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
    // The message page itself is loaded from a data address: its own events mean nothing here.
    if (info.url().scheme() == QStringLiteral("data")) {
        return;
    }
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        // Also a link or a form followed inside the page: a new load, whatever was stopped before.
        stopRequested_ = false;
        SetLoading(true);
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        qCInfo(lcPages) << "loaded" << info.url().toDisplayString();
        SetLoading(false);
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        if (stopRequested_) {
            SetLoading(false);
        }
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        if (info.errorCode() == kAbortedErrorCode) {
            // Cut short by Stop or by a newer navigation, which has its own events.
            if (stopRequested_) {
                SetLoading(false);
            }
            break;
        }
        qCWarning(lcPages) << "cannot load" << info.url().toDisplayString() << "reason:" << info.errorString() << "code"
                           << info.errorCode() << "domain" << info.errorDomain();
        if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
            // The server answered: its own error page says more than ours would.
            SetLoading(false);
            break;
        }
        ShowUnreachable(info.url().isEmpty() ? url_ : info.url(), ReasonText(info.errorCode(), info.errorString()));
        break;
    }
}

void WebBrowser::ShowUnreachable(const QUrl& url, const QString& reason) {
    showingMessage_ = true;
    failedUrl_ = url;
    view_->setHtml(MessagePage(url, reason));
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
