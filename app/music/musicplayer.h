#pragma once
// The background music: General MIDI tunes "0.mid" to "15.mid" from the working directory,
// played by FluidSynth through the desktop's sound server (PulseAudio) or ALSA, one random
// tune after another while the music is on. Failures never reach the player: a missing
// tune, a missing soundfont or a machine without a sound device only leave the music silent
// and say why in the log (category "zel.music"). The options file is not this class's business.

#include <QLoggingCategory>
#include <QObject>
#include <QString>

#include <fluidsynth/types.h>

#include <random>

class QTimer;

Q_DECLARE_LOGGING_CATEGORY(lcMusic)

namespace zel {

inline constexpr int kTuneCount = 16;

// A tune's file name: "N.mid", N without leading zeros.
QString TuneFileName(int number);

class MusicPlayer : public QObject {
    Q_OBJECT
  public:
    // soundFont: the SoundFont setting; an empty path means DefaultSoundFont().
    explicit MusicPlayer(QString soundFont = QString(), QObject* parent = nullptr);
    ~MusicPlayer() override;
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Debian's General MIDI soundfont (package timgm6mb-soundfont, or whatever the
    // default-GM alternative points to).
    static QString DefaultSoundFont();

    // Picks a tune 0..15, each equally likely, with the given generator, closes the tune still
    // open and starts the new one. False when it did not start (no such file, no soundfont, no
    // sound device); nothing is thrown or shown. The generator is kept for the tunes that
    // follow at each end, so it must outlive the player (the program's one generator does).
    bool PlayRandomTune(std::mt19937& rng);

    // Closes the tune playing, if any; with none open it does nothing.
    void Stop();

    // While on, the end of a tune starts the next random one; while off, nothing follows.
    void SetMusicOn(bool on);
    bool MusicOn() const { return musicOn_; }

    // Whether the last attempt to start a tune found a sound output.
    bool HasDevice() const { return hasDevice_; }
    // The number of the tune playing, or -1.
    int CurrentTune() const { return current_; }

    // Renders a MIDI file with the soundfont into a WAV file, faster than real time and
    // without a sound device; stops after maxSeconds. False when nothing could be rendered.
    static bool RenderToFile(const QString& midiPath, const QString& soundFont, const QString& wavPath,
                             double maxSeconds);

  signals:
    void TuneStarted(int number);
    void TuneEnded(int number);

  private:
    bool EnsureSynth();
    fluid_audio_driver_t* OpenOutput();
    void CloseTune();
    void CheckEnd();

    QString soundFont_;
    bool musicOn_ = false;
    bool hasDevice_ = false;
    int current_ = -1;
    std::mt19937* rng_ = nullptr;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    fluid_audio_driver_t* output_ = nullptr;
    QTimer* endWatch_ = nullptr;
};

} // namespace zel
