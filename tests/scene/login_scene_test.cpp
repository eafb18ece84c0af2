// The login screen of the whole client under X: with the shipped "options.ini" (music on) and no
// sound device at all, the 3D scene still gets its textures, no error box shows, and once the
// player has logged in and the screen is hidden the scene draws nothing more.

#include "../screens/support.h"

#include "app/musicwiring.h"
#include "app/scene/titlescene.h"
#include "core/textfile.h"
#include "screens/FerstWindow.h"
#include "testing/tempdir.h"
#include "ui/controls.h"

#include <QFile>
#include <QTest>

#include "grain.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

TEST(SceneOnGlLogin, TexturedWithoutASoundDeviceAndStillOnceTheTownIsEntered) {
    test::WorkingDirectory dir;
    // The shipped pictures and options, and no tune a player could start anyway.
    for (const char* name : {"STONEGRY.JPG", "Grass256_test07.jpg", "options.ini"}) {
        QFile::remove(QString::fromLatin1(name));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(ZEL_DATA_DIR "/") + QString::fromLatin1(name), QString::fromLatin1(name)));
    }
    ASSERT_EQ(ReadTextLines("options.ini").at(0), "true");
    qputenv("PULSE_SERVER", "unix:/nonexistent/zelluria-no-sound-server");
    const std::string emptyAlsa = dir.Path() + "/alsa-none.conf";
    test::TempWorkDir::WriteRaw(emptyAlsa, "");
    qputenv("ALSA_CONFIG_PATH", QByteArray::fromStdString(emptyAlsa));

    test::Client c;
    MusicWiring music(c.screens, QString());
    test::StubAccount(c);
    c.screens.CreateScreens();
    EXPECT_TRUE(c.errors.texts.empty()) << c.errors.texts.front();
    EXPECT_FALSE(music.Player().HasDevice());

    TForm3& login = *c.screens.Form3;
    auto* scene = dynamic_cast<TitleScene*>(login.Scene->Widget());
    ASSERT_NE(scene, nullptr) << "the login screen has no 3D scene under X";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
    // From the first moment the window shows, before OpenGL has started or not, the title
    // stands there with its pictures: never an empty haze.
    EXPECT_GT(test::Grain(scene->grab().toImage(), QRect(330, 240, 90, 60)), 0.6) << "no textured title at once";
    QTest::qWait(1500);
    EXPECT_FALSE(scene->GlFailed());
    EXPECT_GT(scene->FramesDrawn(), 0);
    const QImage image = scene->Frame().convertToFormat(QImage::Format_RGB32);
    image.save(QStringLiteral("login-scene.png"));
    EXPECT_GT(test::Grain(image, QRect(330, 240, 90, 60)), 0.6) << "the backdrop has no texture";

    // Into the town: the login screen is hidden for good, and its scene stops drawing.
    login.Edit2->SetText("Anna");
    login.Edit3->SetText("pw");
    login.BitBtn3->click();
    ASSERT_FALSE(login.isVisible());
    QTest::qWait(100);
    const int frames = scene->FramesDrawn();
    QTest::qWait(700);
    EXPECT_EQ(scene->FramesDrawn(), frames);
    EXPECT_TRUE(c.errors.texts.empty()) << c.errors.texts.front();
}

} // namespace
} // namespace zel
