/*
 * Holds the game's sounds and its round-robin channel state. playsound plays on entries of
 * channels, which stay null until allocchannels fills them, so allocchannels comes before the
 * first sound.
 */
#include "sounds.h"

#include "menus.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "textutil.h"

std::array<plat::channel*, soundchannels> channels{};
int nextchannel = 0;

plat::soundref sndmove;
plat::soundref sndfall;
plat::soundref sndteleport;
plat::soundref sndsolved;
plat::soundref sndwormhole;
plat::soundref sndtime;
plat::soundref sndlife;
plat::soundref sndzoom;
plat::soundref sndgameover;
plat::soundref sndlevels;

int allocchannels() {
    for (auto& ch : channels) ch = plat::allocchannel();
    nextchannel = 0;
    return 0;
}

int loadsounds() {
    sndmove = needsound("data\\snd move.wav");
    sndfall = needsound("data\\snd fall.wav");
    sndteleport = needsound("data\\snd teleport.wav");
    sndsolved = needsound("data\\snd solved.wav");
    sndwormhole = needsound("data\\snd wormhole.wav");
    sndtime = needsound("data\\snd time.wav");
    sndlife = needsound("data\\snd life.wav");
    sndzoom = needsound("data\\snd zoom.wav");
    sndgameover = needsound("data\\snd gameover.wav");
    sndlevels = needsound("data\\snd levels.wav");
    return 0;
}

plat::soundref needsound(const std::string& path) {
    // For "data\\snd move.wav" the first try is "data\\snd move.ogg".
    std::string ogg = stripextension(path, 0) + ".ogg";
    // An .ogg that exists but fails to load is returned as is; the .wav is not tried then.
    if (plat::filetype(ogg) == 1) return plat::loadsound(ogg, false);
    plat::soundref snd = plat::loadsound(path, false);
    if (!snd) {
        plat::notify(plat::shownpath(path) + " is missing.", plat::BOX_WARNING);
        plat::endprogram(1);
    }
    return snd;
}

int playsound(const plat::soundref& sound) {
    if (optionon(OPT_SOUND) != 0) {
        plat::playsoundon(sound, channels[static_cast<std::size_t>(nextchannel)]);
        // The index wraps from 31 back to 0, so the 33rd sound takes the first sound's channel
        // again.
        nextchannel = (nextchannel + 1) % soundchannels;
    }
    return 0;
}
