#pragma once
// Joins the music player to the screens: the login screen's first tune and the options switch
// reach it through the screens' music role, and the end of a tune starts the next one for as
// long as the switch is on.

#include "app/music/musicplayer.h"
#include "screens/roles.h"

#include <QString>

namespace zel {

class ScreenSet;

inline constexpr const char* kSoundFontKey = "SoundFont";

class MusicWiring : public MusicControl {
  public:
    MusicWiring(ScreenSet& screens, const QString& soundFont);
    ~MusicWiring() override;
    MusicWiring(const MusicWiring&) = delete;
    MusicWiring& operator=(const MusicWiring&) = delete;

    MusicPlayer& Player() { return player_; }

    // MusicControl
    bool PlayRandomTune() override;
    void StopMusic() override;

  private:
    ScreenSet& screens_;
    MusicPlayer player_;
};

// The soundfont from the client's settings file (key SoundFont); empty means the packaged one.
QString SoundFontSetting(const QString& settingsFile);

} // namespace zel
