// Sounds and channels over SDL2's audio subsystem (no SDL video) and SDL2_mixer.
//
// Sounds are decoded by us, independently of the output device: WAV through
// SDL_LoadWAV_RW, Ogg Vorbis through vorbisfile. The decoded samples are kept
// in their own format and converted to the device's format the first time
// they are played on an open device. So loading works the same with or
// without a device, and without one every play and channel call is a no-op.
//
// Opening the device (SDL probing its drivers, the sound server answering)
// can take longer than showing the window, so the game opens it on a thread
// of its own. Everything below that looks at the device's state holds
// audiostate::lock; the opener takes it only to publish a device it has
// opened, and until then the main thread never calls the mixer.
//
// The game plays its first sounds right at start-up (the title's first zoom),
// often before a slow sound server has answered. A play while the device is
// opening is kept, the latest per channel, and started when the device opens
// if it is still recent then; older ones would come too late to belong to
// what the player sees, and are dropped as plays without a device are.
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core.h"
#include "platform/files.h"

namespace plat {

namespace {

// A sound file, and the samples decoded from one, may be at most this big:
// the game's sounds are short effects, and a hostile file must not make us
// allocate without bound. A converted sound may grow by the conversion's
// factor but never past maxconverted.
constexpr std::size_t maxfilebytes = 16u << 20;
constexpr std::size_t maxpcmbytes = 16u << 20;
constexpr std::size_t maxconverted = 256u << 20;

constexpr int minchannels = 32;

// How old (platform clock) a play made while the device was opening may be
// when the device opens, and still start.
constexpr int latestartms = 500;

// A play made while the device was opening.
struct pendingplay {
    soundref snd;
    channel* ch = nullptr;
    int ms = 0;  // when it was made
};

struct audiostate {
    std::mutex lock;
    std::thread opener;  // the open in progress, or ended and not yet joined
    bool opening = false;  // the opener has not yet ended
    std::vector<pendingplay> pending;  // at most one per channel
    bool holdopen = false;  // for tests: the opener waits before opening
    std::condition_variable released;
    bool open = false;
    unsigned generation = 0;  // changes at every successful open
    int freq = 0;
    Uint16 format = 0;
    int outchannels = 0;
    std::vector<channel*> channels;  // every channel handed out; never freed
    int played = 0;
    const sound* last = nullptr;
    const sound* recent[256] = {};  // the last 256 sounds started, by number modulo 256
};

// Never destroyed: sounds held in the program's globals are destroyed at exit
// and still look at it then.
audiostate& state() {
    static audiostate* s = new audiostate;
    return *s;
}

int mixvolume(float volume) {
    if (!(volume > 0.0f)) return 0;  // also NaN
    if (volume >= 1.0f) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

bool endswithogg(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == "ogg";
}

// vorbisfile reads the file from memory.
struct memsource {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
};

size_t memread(void* ptr, size_t size, size_t nmemb, void* source) {
    auto* m = static_cast<memsource*>(source);
    if (size == 0) return 0;
    std::size_t want = nmemb;
    std::size_t left = (m->size - m->pos) / size;
    if (want > left) want = left;
    if (want == 0) return 0;
    std::memcpy(ptr, m->data + m->pos, want * size);
    m->pos += want * size;
    return want;
}

int memseek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<memsource*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(m->pos);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(m->size);
    else if (whence != SEEK_SET) return -1;
    ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(m->size)) return -1;
    m->pos = static_cast<std::size_t>(to);
    return 0;
}

long memtell(void* source) { return static_cast<long>(static_cast<memsource*>(source)->pos); }

}  // namespace

struct channel {
    int index = 0;
    float volume = 1.0f;
};

struct sound {
    // Decoded samples in their own format; empty for a silent sound.
    std::vector<std::uint8_t> pcm;
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 0;
    int freq = 0;
    bool loop = false;

    // The samples converted for the device of one open (generation).
    std::vector<std::uint8_t> converted;
    Mix_Chunk chunk{};
    bool prepared = false;
    unsigned generation = 0;

    sound() = default;
    sound(const sound&) = delete;
    sound& operator=(const sound&) = delete;
    ~sound();

    bool prepare();
};

sound::~sound() {
    // The mixer must not go on reading samples that are about to be freed.
    audiostate& st = state();
    std::lock_guard<std::mutex> hold(st.lock);
    if (!st.open || !prepared || generation != st.generation || chunk.alen == 0) return;
    int n = Mix_AllocateChannels(-1);
    for (int i = 0; i < n; ++i)
        if (Mix_GetChunk(i) == &chunk) Mix_HaltChannel(i);
}

// Called with the lock held.
bool sound::prepare() {
    audiostate& st = state();
    if (prepared && generation == st.generation) return chunk.alen > 0;
    prepared = true;
    generation = st.generation;
    converted.clear();
    converted.shrink_to_fit();
    chunk = Mix_Chunk{};
    if (pcm.empty()) return false;

    SDL_AudioCVT cvt;
    int need = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), freq, st.format,
                                 static_cast<Uint8>(st.outchannels), st.freq);
    if (need < 0) return false;
    std::size_t frame = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<std::size_t>(channels);
    std::size_t len = frame ? pcm.size() / frame * frame : 0;
    if (len == 0) return false;
    std::size_t room = len * static_cast<std::size_t>(std::max(cvt.len_mult, 1));
    if (room > maxconverted) return false;
    converted.assign(room, 0);
    std::memcpy(converted.data(), pcm.data(), len);
    std::size_t outlen = len;
    if (need > 0) {
        cvt.buf = converted.data();
        cvt.len = static_cast<int>(len);
        if (SDL_ConvertAudio(&cvt) != 0) {
            converted.clear();
            return false;
        }
        outlen = static_cast<std::size_t>(cvt.len_cvt);
    }
    converted.resize(outlen);
    if (outlen == 0) return false;
    chunk.allocated = 0;  // the buffer is ours, not the mixer's
    chunk.abuf = converted.data();
    chunk.alen = static_cast<Uint32>(outlen);
    chunk.volume = MIX_MAX_VOLUME;
    return true;
}

namespace {

// A present but undecodable Ogg file gives a silent sound (pcm left empty).
void decodeogg(const std::vector<std::uint8_t>& bytes, sound& snd) {
    memsource src{bytes.data(), bytes.size(), 0};
    ov_callbacks callbacks{memread, memseek, nullptr, memtell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&src, &vf, nullptr, 0, callbacks) != 0) return;
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->channels > 8 || info->rate < 1 || info->rate > 384000) {
        ov_clear(&vf);
        return;
    }
    const int rate = static_cast<int>(info->rate);
    const int chans = info->channels;
    const int bigendian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    std::vector<std::uint8_t> pcm;
    char buffer[16384];
    int link = 0;
    int holes = 0;
    for (;;) {
        long got = ov_read(&vf, buffer, sizeof buffer, bigendian, 2, 1, &link);
        if (got == OV_HOLE) {
            // a gap in the data: skip it, but give up on a file made of gaps
            if (++holes > 64) break;
            continue;
        }
        if (got <= 0) break;
        holes = 0;
        // A chained stream whose later part has another layout: keep the first part.
        vorbis_info* now = ov_info(&vf, link);
        if (!now || now->channels != chans || now->rate != info->rate) break;
        if (pcm.size() + static_cast<std::size_t>(got) > maxpcmbytes) break;
        pcm.insert(pcm.end(), buffer, buffer + got);
    }
    ov_clear(&vf);
    std::size_t frame = 2u * static_cast<std::size_t>(chans);
    pcm.resize(pcm.size() / frame * frame);
    snd.pcm = std::move(pcm);
    snd.format = AUDIO_S16SYS;
    snd.channels = chans;
    snd.freq = rate;
}

bool decodewav(const std::vector<std::uint8_t>& bytes, sound& snd) {
    if (bytes.empty()) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return false;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) return false;
    bool ok = length <= maxpcmbytes && spec.channels >= 1 && spec.freq > 0;
    if (ok) {
        snd.pcm.assign(buffer, buffer + length);
        snd.format = spec.format;
        snd.channels = spec.channels;
        snd.freq = spec.freq;
    }
    SDL_FreeWAV(buffer);
    return ok;
}

}  // namespace

namespace {

struct devicespec {
    int freq = 0;
    Uint16 format = 0;
    int outchannels = 0;
};

// The slow part, on the opener thread and without the lock: nothing else
// calls the mixer while the state says closed.
bool opendevice(devicespec& spec) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (!Mix_QuerySpec(&spec.freq, &spec.format, &spec.outchannels)) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// With the lock held and the device open: the sound starts on the channel,
// stopping what it played.
void start(const soundref& snd, const channel* ch) {
    if (!snd->prepare()) {
        Mix_HaltChannel(ch->index);  // a silent sound still takes the channel over
        return;
    }
    Mix_PlayChannel(ch->index, &snd->chunk, snd->loop ? -1 : 0);
}

// With the lock held: the channels handed out so far, and their volumes, take
// effect on the new device; the plays made while it opened start, if recent.
void publish(audiostate& st, const devicespec& spec) {
    st.freq = spec.freq;
    st.format = spec.format;
    st.outchannels = spec.outchannels;
    Mix_AllocateChannels(std::max(minchannels, static_cast<int>(st.channels.size())));
    for (channel* ch : st.channels) Mix_Volume(ch->index, mixvolume(ch->volume));
    ++st.generation;
    st.open = true;
    const auto now = static_cast<std::uint32_t>(millisecs());
    for (const pendingplay& p : st.pending) {
        const auto age = static_cast<std::int32_t>(now - static_cast<std::uint32_t>(p.ms));
        if (age >= 0 && age <= latestartms) start(p.snd, p.ch);
    }
}

}  // namespace

void openaudiosoon() {
    audiostate& st = state();
    std::lock_guard<std::mutex> hold(st.lock);
    if (st.open || st.opener.joinable()) return;
    // SDL would otherwise take over SIGINT and SIGTERM for its own event loop,
    // which this program does not run.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL's own start (its hints, clock and thread storage) happens here, so
    // that the opener's start does not change them while this thread decodes
    // WAV files through SDL.
    SDL_InitSubSystem(0);
    st.opening = true;
    st.opener = std::thread([] {
        audiostate& s = state();
        {
            std::unique_lock<std::mutex> held(s.lock);
            s.released.wait(held, [&s] { return !s.holdopen; });
        }
        devicespec spec;
        const bool opened = opendevice(spec);
        // Let go of the kept sounds after the lock: a sound's end takes it.
        std::vector<pendingplay> done;
        {
            std::lock_guard<std::mutex> held(s.lock);
            if (opened) publish(s, spec);
            done.swap(s.pending);
            s.opening = false;
        }
        // SDL frees what it kept for this thread (its error text) only on
        // threads of its own making.
        SDL_TLSCleanup();
    });
}

void holdaudioopen(bool hold) {
    audiostate& st = state();
    {
        std::lock_guard<std::mutex> held(st.lock);
        st.holdopen = hold;
    }
    st.released.notify_all();
}

bool waitforaudio() {
    audiostate& st = state();
    std::thread opener;
    {
        std::lock_guard<std::mutex> hold(st.lock);
        opener = std::move(st.opener);
    }
    if (opener.joinable()) opener.join();
    std::lock_guard<std::mutex> hold(st.lock);
    return st.open;
}

bool openaudio() {
    waitforaudio();  // an earlier open, which may have failed
    openaudiosoon();
    return waitforaudio();
}

void closeaudio() {
    audiostate& st = state();
    waitforaudio();
    std::lock_guard<std::mutex> hold(st.lock);
    if (!st.open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    st.open = false;
}

bool audioavailable() {
    audiostate& st = state();
    std::lock_guard<std::mutex> hold(st.lock);
    return st.open;
}

soundref loadsound(const std::string& path, bool loop) {
    std::vector<std::uint8_t> bytes;
    const bool read = readwholefile(path, bytes, maxfilebytes);
    auto snd = std::make_shared<sound>();
    snd->loop = loop;
    if (endswithogg(path)) {
        if (filetype(path) != 1) return nullptr;
        if (read) decodeogg(bytes, *snd);
        return snd;
    }
    if (!read || !decodewav(bytes, *snd)) return nullptr;
    return snd;
}

channel* allocchannel() {
    audiostate& st = state();
    std::lock_guard<std::mutex> hold(st.lock);
    auto* ch = new channel;
    ch->index = static_cast<int>(st.channels.size());
    st.channels.push_back(ch);
    if (st.open && ch->index >= Mix_AllocateChannels(-1)) {
        Mix_AllocateChannels(ch->index + 1);
        Mix_Volume(ch->index, mixvolume(ch->volume));
    }
    return ch;
}

void setchannelvolume(channel* ch, float volume) {
    if (!ch) return;
    audiostate& st = state();
    std::lock_guard<std::mutex> hold(st.lock);
    ch->volume = volume;
    if (st.open) Mix_Volume(ch->index, mixvolume(volume));
}

void playsoundon(const soundref& snd, channel* ch) {
    audiostate& st = state();
    soundref replaced;  // let go of after the lock: a sound's end takes it
    std::lock_guard<std::mutex> hold(st.lock);
    st.recent[static_cast<unsigned>(st.played) % 256u] = snd.get();
    ++st.played;
    st.last = snd.get();
    if (!snd || !ch) return;
    if (st.open) {
        start(snd, ch);
        return;
    }
    if (!st.opening) return;
    // The latest play on a channel replaces the one before, as it would on a device.
    const pendingplay play{snd, ch, millisecs()};
    auto same = std::find_if(st.pending.begin(), st.pending.end(),
                             [ch](const pendingplay& p) { return p.ch == ch; });
    if (same != st.pending.end()) {
        replaced = std::move(same->snd);
        *same = play;
    } else {
        st.pending.push_back(play);
    }
}

int soundsplayed() {
    audiostate& st = state();
    std::lock_guard<std::mutex> hold(st.lock);
    return st.played;
}

const sound* lastsoundplayed() {
    audiostate& st = state();
    std::lock_guard<std::mutex> hold(st.lock);
    return st.last;
}

const sound* soundplayed(int n) {
    audiostate& st = state();
    std::lock_guard<std::mutex> hold(st.lock);
    if (n < 0 || n >= st.played || st.played - n > 256) return nullptr;
    return st.recent[static_cast<unsigned>(n) % 256u];
}

bool channelplaying(const channel* ch) {
    if (!ch) return false;
    audiostate& st = state();
    std::lock_guard<std::mutex> hold(st.lock);
    return st.open && Mix_Playing(ch->index) != 0;
}

float channelvolume(const channel* ch) {
    if (!ch) return 0.0f;
    audiostate& st = state();
    std::lock_guard<std::mutex> hold(st.lock);
    return ch->volume;
}

}  // namespace plat
