// The browser panel as the program has it: a process that does not link the web engine, which
// comes from its module at the first page. Engine-specific checks live in browser_test.cpp; this
// one asks only what the program sees (loading, the engine made, a page painted).

#include "app/browser/webbrowser.h"
#include "testing/accountserver.h"
#include "testing/tempdir.h"

#include <QImage>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace zel {
namespace {

constexpr int kLoadTimeoutMs = 30000;

int Colours(const QImage& image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            seen.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(seen.size());
}

TEST(PagesModule, AProgramWithoutTheEngineLoadsItAtTheFirstPageAndShowsPages) {
    test::TempWorkDir dir;
    test::LocalAccountServer server(dir.Path() / "store");
    WebBrowser browser;
    browser.resize(800, 600);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));

    for (const QString& address : {QStringLiteral("http://127.0.0.1:%1").arg(server.HttpPort()),
                                   QStringLiteral("http://127.0.0.1:9/nothing-listens-here")}) {
        SCOPED_TRACE(address.toStdString());
        QSignalSpy spy(&browser, &WebBrowser::loadingChanged);
        browser.Navigate(address);
        ASSERT_TRUE(browser.HasEngine());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !spy.isEmpty() && !browser.IsLoading() && !spy.constLast().at(0).toBool(); }, kLoadTimeoutMs));
        // The site's page, or our message page: either way something painted, not a blank panel.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Colours(browser.grab().toImage()) > 8; }, 10000));
    }
}

} // namespace
} // namespace zel
