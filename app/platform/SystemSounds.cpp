/*
 * Maps message box types to system sounds and plays them through one process-wide std::function;
 * an empty player makes PlaySystemSound do nothing, and SetSystemSoundPlayer swaps in a new one,
 * returning the old.
 */
#include "platform/SystemSounds.h"

#include "platform/MessageBoxes.h"

#include <utility>

namespace orvane {

namespace {

TSystemSoundPlayer& Player() {
    static TSystemSoundPlayer player;
    return player;
}

}  // namespace

TSystemSound SoundOfMessageType(int dlgType) {
    switch (dlgType) {
    case mtWarning:
        return TSystemSound::Exclamation;
    case mtError:
        return TSystemSound::Hand;
    default:
        return TSystemSound::Asterisk;
    }
}

void PlaySystemSound(TSystemSound sound) {
    if (Player())
        Player()(sound);
}

TSystemSoundPlayer SetSystemSoundPlayer(TSystemSoundPlayer player) {
    return std::exchange(Player(), std::move(player));
}

}  // namespace orvane
