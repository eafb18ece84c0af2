#pragma once
// The web pages screen's browser panel: shows one web page, with navigate, reload and stop.
// The web engine behind it is heavy (tens of megabytes and about half a second to start), so the
// panel loads its module and creates it at the first Navigate, never at start-up; without the
// module the panel says so in Russian. A page that cannot be reached is
// replaced by a Russian message page naming its address, never left as a blank panel. The page
// stays as it is while the panel is hidden. Screen layout and captions are the screen's business.

#include "app/browser/pageview.h"

#include <QLoggingCategory>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcPages)

namespace zel {

class WebBrowser : public QWidget {
    Q_OBJECT

  public:
    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // Loads the address (as a user would type it: "127.0.0.1:8021/x" means http); creates the
    // engine on its first call.
    void Navigate(const QString& address);
    // Loads the shown page again; after a page that could not be reached, tries its address again.
    void Reload();
    // Stops loading; what has arrived stays shown. Nothing happens when nothing loads.
    void Stop();

    bool IsLoading() const { return loading_; }
    // The address last given to Navigate, as given.
    QString Address() const { return address_; }
    // Whether the web engine exists yet (it does after the first Navigate).
    bool HasEngine() const { return view_ != nullptr; }

  signals:
    void loadingChanged(bool loading);

  private:
    bool CreateView();
    void OnLoadingChanged(const PageLoad& load);
    void ShowUnreachable(const QUrl& url, const QString& reason);
    void SetLoading(bool loading);

    std::unique_ptr<PageView> view_; // made on first use; its widget is a child of this panel
    bool engineMissing_ = false;
    QString address_;
    QUrl url_;
    QUrl failedUrl_; // what the message page stands for: Reload tries it again
    bool loading_ = false;
    bool stopRequested_ = false;
    bool showingMessage_ = false;
};

} // namespace zel
