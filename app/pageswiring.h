#pragma once
// Joins the web pages screen to the browser panel: the screen's page area gets the panel at its
// creation, and the three addresses come from the account settings.

#include "account/settings.h"
#include "screens/roles.h"

namespace zel {

class ScreenSet;
class WebBrowser;

class PagesWiring : public PageBrowser {
  public:
    PagesWiring(ScreenSet& screens, AccountSettings settings);
    ~PagesWiring() override;
    PagesWiring(const PagesWiring&) = delete;
    PagesWiring& operator=(const PagesWiring&) = delete;

    // PageBrowser
    void Attach(QWidget* area) override;
    QString Address(WebPage page) const override;
    void Navigate(const QString& address) override;
    void Reload() override;
    void Stop() override;

    WebBrowser* Browser() const { return browser_; }

  private:
    ScreenSet& screens_;
    AccountSettings settings_;
    WebBrowser* browser_ = nullptr; // owned by the page area
};

} // namespace zel
