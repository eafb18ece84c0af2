#include "app/music/musicplayer.h"

#include <QByteArray>
#include <QFile>
#include <QTimer>

#include <fluidsynth.h>

#include <memory>
#include <mutex>
#include <utility>

// Warnings by default; QT_LOGGING_RULES="zel.music.debug=true" shows every step.
Q_LOGGING_CATEGORY(lcMusic, "zel.music", QtInfoMsg)

namespace zel {

namespace {

// FluidSynth 2.3 has no end-of-tune callback: the end is noticed by looking at the player.
constexpr int kEndWatchMs = 100;

// The sound server first (it mixes us with the rest of the desktop), then the bare device.
constexpr const char* kOutputs[] = {"pulseaudio", "alsa"};

// FluidSynth writes its complaints to stderr; they belong in our log, under our category,
// where they can be switched on and off like every other.
void LogFromFluid(int level, const char* message, void*) {
    switch (level) {
    case FLUID_PANIC:
    case FLUID_ERR:
    case FLUID_WARN:
        qCWarning(lcMusic, "fluidsynth: %s", message);
        break;
    default:
        qCDebug(lcMusic, "fluidsynth: %s", message);
        break;
    }
}

void RouteFluidLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, LogFromFluid, nullptr);
        }
    });
}

// Settings, synthesizer and soundfont, released in the reverse order of their making.
struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;

    Synth() {
        RouteFluidLog();
        settings = new_fluid_settings();
        // Locking the soundfont's samples into memory needs a privilege we do not ask for.
        fluid_settings_setint(settings, "synth.lock-memory", 0);
    }
    ~Synth() {
        if (synth) {
            delete_fluid_synth(synth);
        }
        if (settings) {
            delete_fluid_settings(settings);
        }
    }
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    bool Load(const QString& soundFont) {
        synth = new_fluid_synth(settings);
        if (!synth) {
            qCWarning(lcMusic) << "no synthesizer could be made";
            return false;
        }
        if (fluid_synth_sfload(synth, QFile::encodeName(soundFont).constData(), 1) == FLUID_FAILED) {
            qCWarning(lcMusic) << "soundfont cannot be loaded:" << soundFont;
            return false;
        }
        return true;
    }
};

bool IsMidiFile(const QString& path) {
    return QFile::exists(path) && fluid_is_midifile(QFile::encodeName(path).constData());
}

} // namespace

QString TuneFileName(int number) {
    return QString::number(number) + QStringLiteral(".mid");
}

MusicPlayer::MusicPlayer(QString soundFont, QObject* parent)
    : QObject(parent), soundFont_(soundFont.isEmpty() ? DefaultSoundFont() : std::move(soundFont)) {
    endWatch_ = new QTimer(this);
    endWatch_->setInterval(kEndWatchMs);
    connect(endWatch_, &QTimer::timeout, this, &MusicPlayer::CheckEnd);
}

MusicPlayer::~MusicPlayer() {
    CloseTune();
    if (synth_) {
        delete_fluid_synth(synth_);
    }
    if (settings_) {
        delete_fluid_settings(settings_);
    }
}

QString MusicPlayer::DefaultSoundFont() {
    // default-GM.sf2 is Debian's alternatives link to the preferred General MIDI soundfont.
    for (const char* path : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
        if (QFile::exists(QString::fromLatin1(path))) {
            return QString::fromLatin1(path);
        }
    }
    return QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
}

bool MusicPlayer::EnsureSynth() {
    if (synth_) {
        return true;
    }
    // The soundfont is loaded once and kept: reading it again for every tune would be wasted.
    auto made = std::make_unique<Synth>();
    if (!made->Load(soundFont_)) {
        return false;
    }
    settings_ = std::exchange(made->settings, nullptr);
    synth_ = std::exchange(made->synth, nullptr);
    return true;
}

fluid_audio_driver_t* MusicPlayer::OpenOutput() {
    for (const char* name : kOutputs) {
        fluid_settings_setstr(settings_, "audio.driver", name);
        if (fluid_audio_driver_t* output = new_fluid_audio_driver(settings_, synth_)) {
            qCDebug(lcMusic) << "sound goes to" << name;
            return output;
        }
        qCInfo(lcMusic) << "no sound output through" << name;
    }
    return nullptr;
}

bool MusicPlayer::PlayRandomTune(std::mt19937& rng) {
    rng_ = &rng;
    const int number = std::uniform_int_distribution<int>(0, kTuneCount - 1)(rng);
    CloseTune();

    const QString file = TuneFileName(number);
    if (!IsMidiFile(file)) {
        qCInfo(lcMusic) << "tune" << file << "is missing or not a MIDI file";
        return false;
    }
    if (!EnsureSynth()) {
        return false;
    }
    // The player before the output: an output renders (and so drives the player) as soon as it
    // exists, and FluidSynth allows neither to be added nor removed under a running output.
    player_ = new_fluid_player(synth_);
    if (!player_ || fluid_player_add(player_, QFile::encodeName(file).constData()) != FLUID_OK) {
        qCWarning(lcMusic) << "tune" << file << "cannot be opened";
        CloseTune();
        return false;
    }
    output_ = OpenOutput();
    hasDevice_ = output_ != nullptr;
    if (!output_) {
        qCWarning(lcMusic) << "no device: the music stays silent";
        CloseTune();
        return false;
    }
    if (fluid_player_play(player_) != FLUID_OK) {
        qCWarning(lcMusic) << "tune" << file << "does not play";
        CloseTune();
        return false;
    }
    current_ = number;
    endWatch_->start();
    qCDebug(lcMusic) << "playing" << file;
    emit TuneStarted(number);
    return true;
}

void MusicPlayer::Stop() {
    // Unlike the end of a tune, a stop never starts the next one: whoever stops decides.
    CloseTune();
}

void MusicPlayer::SetMusicOn(bool on) {
    musicOn_ = on;
}

void MusicPlayer::CloseTune() {
    endWatch_->stop();
    // Output first: the player may only be deleted once nothing renders any more. Never
    // fluid_player_join: without an output it would wait for ever.
    if (output_) {
        delete_fluid_audio_driver(output_);
        output_ = nullptr;
    }
    if (player_) {
        delete_fluid_player(player_);
        player_ = nullptr;
        // Notes cut off by the close must not sound again under the next tune's output.
        fluid_synth_system_reset(synth_);
    }
    current_ = -1;
}

void MusicPlayer::CheckEnd() {
    if (!player_ || fluid_player_get_status(player_) != FLUID_PLAYER_DONE) {
        return;
    }
    const int ended = current_;
    CloseTune();
    qCDebug(lcMusic) << "tune" << ended << "ended";
    emit TuneEnded(ended);
    if (musicOn_ && rng_) {
        PlayRandomTune(*rng_);
    }
}

bool MusicPlayer::RenderToFile(const QString& midiPath, const QString& soundFont, const QString& wavPath,
                               double maxSeconds) {
    if (!IsMidiFile(midiPath)) {
        qCWarning(lcMusic) << "not a MIDI file:" << midiPath;
        return false;
    }
    Synth synth;
    fluid_settings_setstr(synth.settings, "audio.file.name", QFile::encodeName(wavPath).constData());
    fluid_settings_setstr(synth.settings, "audio.file.type", "wav");
    // The file renderer drives the player by the samples it writes, not by the clock.
    fluid_settings_setstr(synth.settings, "player.timing-source", "sample");
    if (!synth.Load(soundFont)) {
        return false;
    }
    fluid_player_t* player = new_fluid_player(synth.synth);
    if (!player || fluid_player_add(player, QFile::encodeName(midiPath).constData()) != FLUID_OK) {
        if (player) {
            delete_fluid_player(player);
        }
        return false;
    }
    fluid_file_renderer_t* renderer = new_fluid_file_renderer(synth.synth);
    if (!renderer) {
        qCWarning(lcMusic) << "cannot write" << wavPath;
        delete_fluid_player(player);
        return false;
    }
    double rate = 44100;
    int period = 64;
    fluid_settings_getnum(synth.settings, "synth.sample-rate", &rate);
    fluid_settings_getint(synth.settings, "audio.period-size", &period);
    const long long maxBlocks = static_cast<long long>(maxSeconds * rate / period) + 1;

    bool rendered = false;
    if (fluid_player_play(player) == FLUID_OK) {
        for (long long block = 0; block < maxBlocks && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING;
             ++block) {
            if (fluid_file_renderer_process_block(renderer) != FLUID_OK) {
                break;
            }
            rendered = true;
        }
    }
    fluid_player_stop(player);
    delete_fluid_file_renderer(renderer);
    delete_fluid_player(player);
    return rendered;
}

} // namespace zel
