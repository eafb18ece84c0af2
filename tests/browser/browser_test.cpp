// The web pages screen's browser panel against the real local account server and its web site,
// under X (xvfb-run): the engine made on first use, the site's pages, the message page for an
// address that cannot be reached, Stop on a server that never answers, and the page kept while
// the panel is hidden. Each page that matters is grabbed to PNG beside the test.

#include "app/browser/webbrowser.h"
#include "app/pageswiring.h"
#include "screens/ChatPages.h"
#include "testing/accountserver.h"
#include "ui/controls.h"

#include "../screens/support.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zel {
namespace {

using test::LocalAccountServer;
using test::TempWorkDir;

constexpr int kLoadTimeoutMs = 30000;

QWebEngineView* ViewOf(const WebBrowser& browser) {
    return browser.findChild<QWebEngineView*>();
}

QString PageText(const WebBrowser& browser) {
    QString text;
    bool done = false;
    ViewOf(browser)->page()->toPlainText([&](const QString& result) {
        text = result;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    return text;
}

// Navigates and waits until the load has started and ended.
void NavigateAndWait(WebBrowser& browser, const QString& address) {
    QSignalSpy spy(&browser, &WebBrowser::loadingChanged);
    browser.Navigate(address);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !spy.isEmpty() && !browser.IsLoading() && !spy.constLast().at(0).toBool(); }, kLoadTimeoutMs))
        << address.toStdString();
}

bool WaitForText(const WebBrowser& browser, const QString& wanted) {
    return QTest::qWaitFor([&] { return PageText(browser).contains(wanted); }, 10000);
}

void Grab(QWidget& widget, const char* name) {
    QTest::qWait(300); // let the compositor paint the last frame
    EXPECT_TRUE(widget.grab().save(QStringLiteral(ZEL_GRAB_DIR "/") + QString::fromLatin1(name)));
}

// A loopback port that is certainly closed: bound for a moment, then released.
quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Accepts connections and never answers, like a server that hangs.
class SilentHttpServer {
  public:
    SilentHttpServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                held_.push_back(s);
            }
        });
    }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1/slow").arg(server_.serverPort()); }
    bool Contacted() const { return !held_.empty(); }

  private:
    QTcpServer server_;
    std::vector<QTcpSocket*> held_; // owned by server_
};

class WebBrowserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_ = std::make_unique<LocalAccountServer>(dir_.Path() / "store");
        // A registered player with one duel won, as the client leaves it on the server.
        server_->PutStored("Zvezdochet"
                           "tajnyjp.txt",
                           "37\r\n1\r\n0\r\n20\r\n6\r\n6\r\n6\r\n0\r\n0\r\n0\r\n2\r\n2\r\n2\r\n0\r\n0\r\n1\r\n"
                           "0\r\n0\r\n0\r\n0\r\n0\r\nfoto1.bmp\r\n");
        server_->PutStored("Zvezdochetn.txt", "Имя\r\nФамилия\r\nm@example.org\r\nZvezdochet\r\n\r\n\r\n");
        browser_.resize(1020, 664);
        browser_.show();
    }

    QString Site(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_->HttpPort()).arg(QString::fromLatin1(path));
    }

    TempWorkDir dir_;
    std::unique_ptr<LocalAccountServer> server_;
    WebBrowser browser_;
};

TEST_F(WebBrowserTest, EngineIsMadeAtTheFirstNavigateAndShowsTheSiteHomePage) {
    EXPECT_FALSE(browser_.HasEngine());
    EXPECT_EQ(ViewOf(browser_), nullptr);

    NavigateAndWait(browser_, Site(""));
    ASSERT_TRUE(browser_.HasEngine());
    EXPECT_EQ(ViewOf(browser_)->title(), QStringLiteral("Зеллурия"));
    const QString text = PageText(browser_);
    EXPECT_TRUE(text.contains(QStringLiteral("Лучшие игроки"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Zvezdochet")));
    EXPECT_FALSE(text.contains(QStringLiteral("tajnyj")));
    Grab(browser_, "browser-home.png");
}

TEST_F(WebBrowserTest, PostedForumMessageShowsAfterReloadAndThePageSurvivesHiding) {
    NavigateAndWait(browser_, Site("/site/forum"));
    EXPECT_EQ(ViewOf(browser_)->title(), QStringLiteral("Зеллурия: Форум"));

    // A visitor posts through the page's own form; the site answers with the book again.
    QSignalSpy loads(&browser_, &WebBrowser::loadingChanged);
    ViewOf(browser_)->page()->runJavaScript(
        QStringLiteral("document.querySelector('input[name=name]').value = 'Путник';"
                       "document.querySelector('textarea').value = '<b>Привет</b> всем!';"
                       "document.forms[0].submit();"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.size() >= 2 && !browser_.IsLoading(); }, kLoadTimeoutMs));
    ASSERT_TRUE(WaitForText(browser_, QStringLiteral("<b>Привет</b> всем!")));

    QSignalSpy reloads(&browser_, &WebBrowser::loadingChanged);
    browser_.Reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reloads.size() >= 2 && !browser_.IsLoading(); }, kLoadTimeoutMs));
    EXPECT_TRUE(WaitForText(browser_, QStringLiteral("Путник")));
    Grab(browser_, "browser-forum.png");

    QSignalSpy whileHidden(&browser_, &WebBrowser::loadingChanged);
    browser_.hide();
    QTest::qWait(500);
    browser_.show();
    QTest::qWait(200);
    EXPECT_TRUE(whileHidden.isEmpty());
    EXPECT_EQ(ViewOf(browser_)->title(), QStringLiteral("Зеллурия: Форум"));
    EXPECT_TRUE(PageText(browser_).contains(QStringLiteral("<b>Привет</b> всем!")));
}

TEST_F(WebBrowserTest, ChatRoomShowsAnotherVisitorsMessageWithoutReloading) {
    NavigateAndWait(browser_, Site("/site/chat"));
    EXPECT_EQ(ViewOf(browser_)->title(), QStringLiteral("Зеллурия: Чат"));
    QSignalSpy loads(&browser_, &WebBrowser::loadingChanged);

    QNetworkAccessManager other;
    QNetworkRequest request(QUrl(Site("/site/chat")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("name"), QStringLiteral("Соседка"));
    form.addQueryItem(QStringLiteral("text"), QStringLiteral("Кто на дуэль?"));
    std::unique_ptr<QNetworkReply> reply(other.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 303);

    // The room's own script fetches the new line; the page itself is not loaded again.
    EXPECT_TRUE(WaitForText(browser_, QStringLiteral("Кто на дуэль?")));
    EXPECT_TRUE(loads.isEmpty());
    Grab(browser_, "browser-chat.png");
}

TEST_F(WebBrowserTest, UnreachableAddressShowsTheMessagePageNamingIt) {
    const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(ClosedPort());
    NavigateAndWait(browser_, address);
    ASSERT_TRUE(WaitForText(browser_, QStringLiteral("Страница недоступна")));
    const QString text = PageText(browser_);
    EXPECT_TRUE(text.contains(address)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("сервер не принимает соединения"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Обновить")));
    Grab(browser_, "browser-unreachable.png");

    // Once a server listens there, "Обновить" tries the address again and its page replaces ours.
    const quint16 port = QUrl(address).port();
    LocalAccountServer late(dir_.Path() / "late", {"--http-port", std::to_string(port)});
    QSignalSpy spy(&browser_, &WebBrowser::loadingChanged);
    browser_.Reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.size() >= 2 && !browser_.IsLoading(); }, kLoadTimeoutMs));
    EXPECT_EQ(ViewOf(browser_)->title(), QStringLiteral("Зеллурия"));
    EXPECT_FALSE(PageText(browser_).contains(QStringLiteral("Страница недоступна")));
}

TEST_F(WebBrowserTest, StopEndsTheLoadOfAPageThatNeverComes) {
    NavigateAndWait(browser_, Site(""));
    SilentHttpServer slow;
    QSignalSpy spy(&browser_, &WebBrowser::loadingChanged);
    browser_.Navigate(slow.Address());
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser_.IsLoading() && slow.Contacted(); }, kLoadTimeoutMs));

    browser_.Stop();
    EXPECT_FALSE(browser_.IsLoading());
    ASSERT_FALSE(spy.isEmpty());
    EXPECT_FALSE(spy.constLast().at(0).toBool());
    QTest::qWait(1000);
    EXPECT_FALSE(browser_.IsLoading());
    const QString text = PageText(browser_);
    EXPECT_FALSE(text.contains(QStringLiteral("Страница недоступна"))) << text.toStdString();
    // The page shown before the slow one is still there, and its links load as before.
    EXPECT_TRUE(text.contains(QStringLiteral("Лучшие игроки"))) << text.toStdString();
    QSignalSpy link(&browser_, &WebBrowser::loadingChanged);
    ViewOf(browser_)->page()->runJavaScript(
        QStringLiteral("document.querySelector('nav a[href=\"/site/forum\"]').click();"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.size() >= 2 && !browser_.IsLoading(); }, kLoadTimeoutMs));
    EXPECT_EQ(ViewOf(browser_)->title(), QStringLiteral("Зеллурия: Форум"));
}

// The web pages screen itself, its labels through the pages wiring of the program: the captions
// the three pages give it, a post seen after "Обновить", and "Стоп" on a page that never comes.
TEST_F(WebBrowserTest, TheScreensLabelsOpenTheThreePagesReloadAndStop) {
    test::WorkingDirectory work;
    test::Client client;
    AccountSettings settings = server_->Settings();
    PagesWiring pages(client.screens, settings);
    client.screens.CreateScreens();
    TForm2& screen = *client.screens.Form2;
    client.screens.OpenPages();
    ASSERT_NE(pages.Browser(), nullptr);
    WebBrowser& panel = *pages.Browser();
    EXPECT_FALSE(panel.HasEngine()); // opening the screen navigates nowhere

    const auto click = [&](TextLabel* label) {
        QSignalSpy spy(&panel, &WebBrowser::loadingChanged);
        QTest::mouseClick(label, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !spy.isEmpty() && !panel.IsLoading() && !spy.constLast().at(0).toBool(); }, kLoadTimeoutMs));
    };
    const struct {
        TextLabel* label;
        QString caption;
        QString text;
    } cases[] = {
        {screen.Label1, QStringLiteral("Зеллурия: Главная"), QStringLiteral("Zvezdochet")},
        {screen.Label2, QStringLiteral("Зеллурия: Чат"), QStringLiteral("Чат")},
        {screen.Label3, QStringLiteral("Зеллурия: Форум"), QStringLiteral("Форум")},
    };
    for (const auto& c : cases) {
        click(c.label);
        EXPECT_EQ(screen.windowTitle(), c.caption);
        EXPECT_TRUE(WaitForText(panel, c.text)) << c.caption.toStdString();
    }
    Grab(screen, "pages-screen-forum.png");

    // Another visitor posts; "Обновить" shows it.
    QNetworkAccessManager net;
    QNetworkRequest post(QUrl(Site("/site/forum")));
    post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("name"), QStringLiteral("Гость"));
    form.addQueryItem(QStringLiteral("text"), QStringLiteral("Привет из другого окна"));
    std::unique_ptr<QNetworkReply> reply(net.post(post, form.query(QUrl::FullyEncoded).toUtf8()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, kLoadTimeoutMs));
    EXPECT_FALSE(PageText(panel).contains(QStringLiteral("Привет из другого окна")));
    click(screen.Label4);
    EXPECT_TRUE(WaitForText(panel, QStringLiteral("Привет из другого окна")));

    // "Стоп" while a page hangs.
    SilentHttpServer slow;
    panel.Navigate(slow.Address());
    ASSERT_TRUE(QTest::qWaitFor([&] { return slow.Contacted() && panel.IsLoading(); }, kLoadTimeoutMs));
    QTest::mouseClick(screen.Label5, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel.IsLoading(); }, 2000));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Зеллурия: Форум"));
    EXPECT_TRUE(client.errors.texts.empty());
}

} // namespace
} // namespace zel
