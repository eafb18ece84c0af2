// The music player on the real FluidSynth and soundfont: rendering a shipped tune to a file,
// playing into a private PulseAudio null sink, the chain of random tunes, and a machine
// without tunes or without any sound device.

#include "app/music/musicplayer.h"

#include "midifiles.h"
#include "soundserver.h"
#include "testing/tempdir.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace zel {
namespace {

using test::TempWorkDir;

const std::filesystem::path kData = ZEL_DATA_DIR;

void CopyShippedTunes() {
    for (int n = 0; n < kTuneCount; ++n) {
        const std::string name = TuneFileName(n).toStdString();
        std::filesystem::copy_file(kData / name, name);
    }
}

void WriteFixtureTunes(double seconds) {
    for (int n = 0; n < kTuneCount; ++n) {
        TempWorkDir::WriteRaw(TuneFileName(n).toStdString(), test::OneNoteTune(seconds));
    }
}

// Leaves neither the sound server nor ALSA a device to offer, as on a server or in CI.
void TakeAwaySoundDevices(const TempWorkDir& dir) {
    qputenv("PULSE_SERVER", "unix:/nonexistent/zelluria-no-sound-server");
    const std::string emptyAlsa = (dir.Path() / "alsa-none.conf").string();
    TempWorkDir::WriteRaw(emptyAlsa, "");
    qputenv("ALSA_CONFIG_PATH", QByteArray::fromStdString(emptyAlsa));
}

TEST(MusicRender, ShippedTuneRendersAsAudibleSoundForItsWholeLength) {
    TempWorkDir dir;
    for (int tune : {0, 9}) {
        SCOPED_TRACE(tune);
        const std::string midi = (kData / TuneFileName(tune).toStdString()).string();
        const double expected = test::MidiSeconds(test::ReadBytes(midi));
        ASSERT_GT(expected, 10.0) << "the shipped tunes last longer than this";
        const QString wav = QStringLiteral("tune%1.wav").arg(tune);
        ASSERT_TRUE(MusicPlayer::RenderToFile(QString::fromStdString(midi), MusicPlayer::DefaultSoundFont(), wav,
                                              expected + 30));
        const auto measure = test::MeasureWav(test::ReadBytes(wav.toStdString()));
        ASSERT_TRUE(measure.ok);
        // FluidSynth lets the last notes die away, and then the reverb for two seconds, before
        // the tune counts as ended.
        EXPECT_GE(measure.seconds, expected - 0.1);
        EXPECT_LE(measure.seconds, expected + 8.0);
        EXPECT_GT(measure.rms, 0.01) << "the rendered tune is silent";
    }
}

TEST(MusicRender, RenderStopsAtTheGivenLimitAndRefusesWhatIsNoTune) {
    TempWorkDir dir;
    const QString midi = QString::fromStdString((kData / "3.mid").string());
    ASSERT_TRUE(MusicPlayer::RenderToFile(midi, MusicPlayer::DefaultSoundFont(), QStringLiteral("cut.wav"), 2.0));
    EXPECT_NEAR(test::MeasureWav(test::ReadBytes("cut.wav")).seconds, 2.0, 0.05);

    TempWorkDir::WriteRaw("text.mid", "not a tune\r\n");
    EXPECT_FALSE(MusicPlayer::RenderToFile(QStringLiteral("text.mid"), MusicPlayer::DefaultSoundFont(),
                                           QStringLiteral("text.wav"), 2.0));
    EXPECT_FALSE(MusicPlayer::RenderToFile(midi, QStringLiteral("missing.sf2"), QStringLiteral("nofont.wav"), 2.0));
}

TEST(MusicSilent, NoTunesOrNoDeviceLeaveTheMusicSilentWithoutAnError) {
    TempWorkDir dir;
    TakeAwaySoundDevices(dir);
    std::mt19937 rng(7);
    MusicPlayer player;
    player.SetMusicOn(true);
    QSignalSpy started(&player, &MusicPlayer::TuneStarted);

    // No ".mid" files at all.
    EXPECT_NO_THROW(EXPECT_FALSE(player.PlayRandomTune(rng)));
    EXPECT_EQ(player.CurrentTune(), -1);

    // Tunes but no sound device: every tune fails the same quiet way, and stopping is harmless.
    CopyShippedTunes();
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_NO_THROW(EXPECT_FALSE(player.PlayRandomTune(rng)));
        EXPECT_FALSE(player.HasDevice());
    }
    EXPECT_NO_THROW(player.Stop());
    EXPECT_EQ(player.CurrentTune(), -1);
    EXPECT_EQ(started.count(), 0);
}

TEST(MusicSilent, MissingSoundFontLeavesTheMusicSilent) {
    TempWorkDir dir;
    WriteFixtureTunes(0.2);
    std::mt19937 rng(7);
    MusicPlayer player(QStringLiteral("/nonexistent/none.sf2"));
    EXPECT_NO_THROW(EXPECT_FALSE(player.PlayRandomTune(rng)));
    EXPECT_EQ(player.CurrentTune(), -1);
}

class MusicOnSoundServer : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!server_.Start()) {
            GTEST_SKIP() << "no private PulseAudio server here: " << server_.Why().toStdString();
        }
    }
    test::PrivateSoundServer server_;
    TempWorkDir dir_;
    std::mt19937 rng_{2024};
};

TEST_F(MusicOnSoundServer, PlayingTuneIsHeardOnTheSinkAndStopSilencesIt) {
    CopyShippedTunes();
    MusicPlayer player;
    player.SetMusicOn(true);
    test::SinkRecorder playing;
    ASSERT_TRUE(playing.Start(QStringLiteral("playing.wav")));
    ASSERT_TRUE(player.PlayRandomTune(rng_));
    EXPECT_TRUE(player.HasDevice());
    QTest::qWait(3000);
    playing.Finish();
    EXPECT_GT(test::SoxRmsAmplitude(QStringLiteral("playing.wav")), 0.005) << "nothing reached the sink";

    player.Stop();
    EXPECT_EQ(player.CurrentTune(), -1);
    test::SinkRecorder stopped;
    ASSERT_TRUE(stopped.Start(QStringLiteral("stopped.wav")));
    QTest::qWait(1500);
    stopped.Finish();
    const double after = test::SoxRmsAmplitude(QStringLiteral("stopped.wav"));
    ASSERT_GE(after, 0.0) << "sox could not read the recording";
    EXPECT_LT(after, 0.001) << "the stopped tune still sounds";
}

TEST_F(MusicOnSoundServer, EndOfTuneStartsAnotherWhileMusicIsOn) {
    WriteFixtureTunes(0.3);
    MusicPlayer player;
    player.SetMusicOn(true);
    QSignalSpy started(&player, &MusicPlayer::TuneStarted);
    QSignalSpy ended(&player, &MusicPlayer::TuneEnded);
    ASSERT_TRUE(player.PlayRandomTune(rng_));
    EXPECT_TRUE(QTest::qWaitFor([&] { return started.count() >= 2; }, 15000)) << "tunes started: " << started.count();
    EXPECT_GE(ended.count(), 1);
    EXPECT_NE(player.CurrentTune(), -1);
    for (const auto& args : started) {
        const int number = args.at(0).toInt();
        EXPECT_TRUE(number >= 0 && number < kTuneCount);
    }
}

TEST_F(MusicOnSoundServer, EndOfTuneStartsNothingWhileMusicIsOff) {
    WriteFixtureTunes(0.3);
    MusicPlayer player;
    player.SetMusicOn(true);
    QSignalSpy started(&player, &MusicPlayer::TuneStarted);
    QSignalSpy ended(&player, &MusicPlayer::TuneEnded);
    ASSERT_TRUE(player.PlayRandomTune(rng_));
    // Switched off while the tune plays: it is let to end, and nothing follows it.
    player.SetMusicOn(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 10000));
    QTest::qWait(1000);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(player.CurrentTune(), -1);
}

TEST_F(MusicOnSoundServer, NewTuneClosesTheOneStillOpen) {
    WriteFixtureTunes(5.0);
    MusicPlayer player;
    QSignalSpy started(&player, &MusicPlayer::TuneStarted);
    QSignalSpy ended(&player, &MusicPlayer::TuneEnded);
    ASSERT_TRUE(player.PlayRandomTune(rng_));
    ASSERT_TRUE(player.PlayRandomTune(rng_));
    EXPECT_EQ(started.count(), 2);
    // The first tune was closed, not let to end: no end arrives for it.
    QTest::qWait(500);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_NE(player.CurrentTune(), -1);
}

} // namespace
} // namespace zel
