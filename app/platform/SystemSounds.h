// The system's sounds of the message types, through one installable player so the
// windows never play sounds themselves and tests can hear what would be played.
#pragma once

#include <functional>

namespace orvane {

enum class TSystemSound { Exclamation, Hand, Asterisk };

using TSystemSoundPlayer = std::function<void(TSystemSound)>;

// The sound of a message box's type: warning exclamation, error hand, else asterisk.
TSystemSound SoundOfMessageType(int dlgType);

void PlaySystemSound(TSystemSound sound);
// Installs the player (an empty one: silence) and returns the previous one.
TSystemSoundPlayer SetSystemSoundPlayer(TSystemSoundPlayer player);

}  // namespace orvane
