// Sounds and channels: SDL2 audio with SDL2_mixer underneath. When no output
// device opens, sounds still load and every play and channel call does nothing.
#pragma once

#include <memory>
#include <string>

namespace plat {

// Opens the output device with 32 mixing channels. False (and silent from
// then on) when it cannot; the program goes on either way.
bool openaudio();
// The same on a thread of its own, so that a slow device does not hold up the
// window: the channels handed out and volumes set meanwhile take effect when
// it opens, and the last play on each channel starts then if it was made at
// most half a second before (by millisecs()); older plays do nothing. Call
// from one thread only, like openaudio, waitforaudio and closeaudio.
void openaudiosoon();
// For tests: while held, an open in progress waits before it opens the
// device, as a slow sound server makes it wait.
void holdaudioopen(bool hold);
// Waits for an open in progress; true when the device is open.
bool waitforaudio();
void closeaudio();
bool audioavailable();

struct sound;
using soundref = std::shared_ptr<sound>;

// Loads a WAV (through SDL) or an Ogg Vorbis file (through vorbisfile; chosen
// by the ".ogg" extension). Null when the file is missing or does not decode as
// a WAV; a present but broken Ogg gives a silent sound rather than null.
soundref loadsound(const std::string& path, bool loop = false);

struct channel;
channel* allocchannel();  // never null; a no-op channel without a device
void setchannelvolume(channel* ch, float volume);
// Plays the sound on the channel, stopping what the channel played.
void playsoundon(const soundref& snd, channel* ch);
// How many sounds have been started (for tests; counts even when silent).
int soundsplayed();
const sound* lastsoundplayed();
// The sound started as number n (0 = the first), while it is among the last
// 256 started; else null. For tests, like the two above.
const sound* soundplayed(int n);
// What a channel is doing (for tests): playing needs an open device.
bool channelplaying(const channel* ch);
float channelvolume(const channel* ch);

}  // namespace plat
