#pragma once
// The web engine as the browser panel sees it. The engine (Qt WebEngine, a Chromium) is tens of
// megabytes of libraries that most sessions never need, so it lives in a module of its own,
// "libzelluria-pages.so", loaded when the first page is opened; this header is all the rest of
// the program knows of it.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace zel {

// One change in a page's loading, in the engine's terms.
struct PageLoad {
    enum class Status { Started, Succeeded, Stopped, Failed };
    Status status = Status::Started;
    QUrl url;
    int errorCode = 0;       // the engine's code of a failure (-3: cut short on purpose)
    QString errorText;       // the engine's own words for it
    bool httpStatus = false; // the failure is an HTTP status: the server answered with a page
};

class PageView {
  public:
    virtual ~PageView() = default;
    // The view itself, a child of the parent given at creation.
    virtual QWidget* Widget() = 0;
    virtual void Load(const QUrl& url) = 0;
    virtual void Reload() = 0;
    virtual void Stop() = 0;
    // Shows a page of our own; its loading reports nothing.
    virtual void ShowHtml(const QString& html) = 0;
    virtual QUrl Url() const = 0;
};

using PageLoadHandler = std::function<void(const PageLoad&)>;
// The module's one entry: a view inside `parent` (which owns it through Qt), reporting every
// change in loading to `onLoad`.
using CreatePageViewFunction = PageView* (*)(QWidget* parent, PageLoadHandler onLoad);
inline constexpr char kCreatePageViewSymbol[] = "zel_create_page_view";

} // namespace zel
