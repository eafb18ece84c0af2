#include "app/musicwiring.h"

#include "app/screenset.h"

#include <QSettings>

namespace zel {

MusicWiring::MusicWiring(ScreenSet& screens, const QString& soundFont) : screens_(screens), player_(soundFont) {
    screens_.UseMusic(this);
}

MusicWiring::~MusicWiring() {
    screens_.UseMusic(nullptr);
}

bool MusicWiring::PlayRandomTune() {
    // The switch is set before it asks; the player follows it for the tunes that come after.
    player_.SetMusicOn(screens_.MusicOn());
    return player_.PlayRandomTune(screens_.Game().Rng);
}

void MusicWiring::StopMusic() {
    player_.SetMusicOn(screens_.MusicOn());
    player_.Stop();
}

QString SoundFontSetting(const QString& settingsFile) {
    const QSettings settings(settingsFile, QSettings::IniFormat);
    return settings.value(QString::fromLatin1(kSoundFontKey)).toString();
}

} // namespace zel
