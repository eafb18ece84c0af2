/*
 * Carries out the screens' pages role. The constructor registers with the screen set, Address maps
 * each WebPage to an address from the account settings, and Navigate, Reload and Stop go to the
 * WebBrowser that Attach creates. Until Attach these three do nothing.
 */
#include "app/pageswiring.h"

#include "app/browser/webbrowser.h"
#include "app/screenset.h"

namespace zel {

PagesWiring::PagesWiring(ScreenSet& screens, AccountSettings settings)
    : screens_(screens), settings_(std::move(settings)) {
    screens_.UsePages(this);
}

PagesWiring::~PagesWiring() {
    screens_.UsePages(nullptr);
}

void PagesWiring::Attach(QWidget* area) {
    // The browser is a child of the area and takes the area's size at this moment.
    browser_ = new WebBrowser(area);
    browser_->setGeometry(area->rect());
}

QString PagesWiring::Address(WebPage page) const {
    switch (page) {
    case WebPage::Home:
        return QString::fromStdString(settings_.HomePage());
    case WebPage::Chat:
        return QString::fromStdString(settings_.ChatPage());
    case WebPage::Forum:
        return QString::fromStdString(settings_.ForumPage());
    }
    // Reached only for a value outside the three cases, and gives an empty address.
    return {};
}

void PagesWiring::Navigate(const QString& address) {
    if (browser_) {
        browser_->Navigate(address);
    }
}

void PagesWiring::Reload() {
    if (browser_) {
        browser_->Reload();
    }
}

void PagesWiring::Stop() {
    if (browser_) {
        browser_->Stop();
    }
}

} // namespace zel
