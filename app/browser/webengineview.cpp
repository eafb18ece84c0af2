// The module "libzelluria-pages.so": the web engine behind the browser panel.

#include "app/browser/pageview.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

// Linked into a program, the engine sets up the GL context it shares with itself, before the
// application exists. Loaded later, as here, it must be asked to; this is the call it makes.
namespace QtWebEngineCore {
Q_DECL_IMPORT void initialize();
} // namespace QtWebEngineCore

namespace zel {
namespace {

PageLoad::Status StatusOf(QWebEngineLoadingInfo::LoadStatus status) {
    switch (status) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        return PageLoad::Status::Started;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        return PageLoad::Status::Succeeded;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        return PageLoad::Status::Stopped;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        break;
    }
    return PageLoad::Status::Failed;
}

class WebEngineView : public PageView {
  public:
    WebEngineView(QWidget* parent, PageLoadHandler onLoad) : view_(new QWebEngineView(parent)) {
        // Our own message page stands in for the engine's error page.
        view_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        QObject::connect(view_->page(), &QWebEnginePage::loadingChanged, view_,
                         [onLoad = std::move(onLoad)](const QWebEngineLoadingInfo& info) {
                             // Our own pages come from data addresses: their events mean nothing.
                             if (info.url().scheme() == QStringLiteral("data")) {
                                 return;
                             }
                             PageLoad load;
                             load.status = StatusOf(info.status());
                             load.url = info.url();
                             load.errorCode = info.errorCode();
                             load.errorText = info.errorString();
                             load.httpStatus = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
                             onLoad(load);
                         });
    }

    QWidget* Widget() override { return view_; }
    void Load(const QUrl& url) override { view_->load(url); }
    void Reload() override { view_->reload(); }
    void Stop() override { view_->stop(); }
    void ShowHtml(const QString& html) override { view_->setHtml(html); }
    QUrl Url() const override { return view_->url(); }

  private:
    QWebEngineView* view_; // owned by the parent
};

} // namespace
} // namespace zel

extern "C" Q_DECL_EXPORT zel::PageView* zel_create_page_view(QWidget* parent, zel::PageLoadHandler onLoad) {
    static const bool initialized = [] {
        QtWebEngineCore::initialize();
        return true;
    }();
    Q_UNUSED(initialized);
    return new zel::WebEngineView(parent, std::move(onLoad));
}
