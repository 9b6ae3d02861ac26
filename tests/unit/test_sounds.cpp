/*
 * Tests the sound layer: plat's loading of WAV and Ogg files, playing on channels with and without
 * an output device, opening the device on a background thread, and the game's needsound,
 * loadsounds and playsound. Test audio is built in memory, a hand-made WAV and an Ogg encoded with
 * libvorbisenc, and written into a fresh temporary folder. The game-style backslash paths of those
 * files are handed to the code under test. SDL_AUDIODRIVER chooses whether a device can exist:
 * SDL's dummy driver mixes without hardware, and an unknown driver name makes every open fail.
 * Most tests close audio at their end, so the next one starts with no device.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app.h"
#include "menubar.h"
#include "platform/audio.h"
#include "platform/gui.h"
#include "platform/headless.h"
#include "sounds.h"

namespace {

// ---------------------------------------------------------------- fixtures

void writebytes(const std::string& ospath, const std::vector<std::uint8_t>& bytes) {
    // Binary mode passes the bytes through unchanged, and the stream closes when it goes out of
    // scope; a file that cannot be created is not reported.
    std::ofstream out(ospath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes the low 16 bits of v little-endian, as RIFF needs; 0x1234 gives 0x34 then 0x12, and a
// negative sample keeps its two's-complement bits through the masks.
void put16(std::vector<std::uint8_t>& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v & 255));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 255));
}
// Four bytes, lowest first.
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 255));
}
// Copies exactly four characters with no terminator, so tag must hold at least four.
void puttag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A mono 16-bit PCM WAV of a 440 Hz tone.
std::vector<std::uint8_t> makewav(int rate, int samples) {
    std::vector<std::uint8_t> b;
    puttag(b, "RIFF");
    // The RIFF size counts everything after this field: 36 bytes of headers ("WAVE", the 8-byte
    // fmt chunk header, 16 fmt bytes, the 8-byte data header) plus 2 bytes per sample; for 11025
    // samples that is 22086.
    put32(b, 36 + static_cast<std::uint32_t>(samples) * 2);
    puttag(b, "WAVE");
    puttag(b, "fmt ");
    // A 16-byte fmt chunk: format 1 (PCM), 1 channel, the rate, a byte rate of rate × 2 for mono
    // 16-bit, block align 2 and 16 bits per sample.
    put32(b, 16);
    put16(b, 1);
    put16(b, 1);
    put32(b, static_cast<std::uint32_t>(rate));
    put32(b, static_cast<std::uint32_t>(rate) * 2);
    put16(b, 2);
    put16(b, 16);
    puttag(b, "data");
    put32(b, static_cast<std::uint32_t>(samples) * 2);
    // Amplitude 8000 stays well inside the 16-bit range; sample i is the tone at time i / rate.
    for (int i = 0; i < samples; ++i) put16(b, static_cast<int>(8000 * std::sin(i * 2 * M_PI * 440 / rate)));
    return b;
}

// A mono Ogg Vorbis file of a 440 Hz tone, encoded with libvorbisenc.
std::vector<std::uint8_t> makeogg(int rate, int samples) {
    std::vector<std::uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Mono VBR at quality 0.3; if the encoder refuses this rate the result is empty, which the
    // first test asserts against.
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.3f) != 0) return out;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_page og;
    ogg_packet op, header, comments, codebooks;
    // Appends one finished page, header bytes then body bytes.
    auto putpage = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    // The three Vorbis header packets are flushed onto their own pages before any audio, as the
    // Ogg Vorbis layout needs.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &og)) putpage(og);
    int done = 0;
    bool eos = false;
    while (!eos) {
        // Feeds at most 1024 samples per pass. Once every sample is in, n is zero or less, and
        // wrote(0) marks the end of the stream so the encoder emits its last blocks and the
        // end-of-stream page that stops the loop.
        int n = std::min(1024, samples - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i)
                buffer[0][i] = 0.3f * static_cast<float>(std::sin((done + i) * 2 * M_PI * 440 / rate));
            vorbis_analysis_wrote(&vd, n);
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        // Drains every ready block into packets and every full page into the output; the page
        // flagged end-of-stream sets eos.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    putpage(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    // Frees the encoder state in the reverse order of setup.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// Raw bytes of a text, for files that are no valid audio.
std::vector<std::uint8_t> textbytes(const std::string& s) { return {s.begin(), s.end()}; }

// A fresh folder; paths handed to the game use the backslash after it.
struct tempfolder {
    // The folder's OS path, with forward slashes.
    std::string os;
    tempfolder() {
        // mkdtemp fills in the XXXXXX in place, so the template must be a writable array.
        char name[] = "/tmp/vbsoundsXXXXXX";
        os = mkdtemp(name);
    }
    // Removes the folder and everything in it when the fixture goes out of scope.
    ~tempfolder() { std::system(("rm -rf '" + os + "'").c_str()); }
    std::string ospath(const std::string& name) const { return os + "/" + name; }
    std::string game(const std::string& name) const { return os + "\\" + name; }
    // Writes through the OS path, not the game form.
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const { writebytes(ospath(name), bytes); }
};

// Half a second of tone: still playing right after it starts.
const std::vector<std::uint8_t>& wavtone() {
    // Built on first use and shared by all tests; 11025 samples at 22050 Hz make the half second.
    static const std::vector<std::uint8_t> b = makewav(22050, 11025);
    return b;
}
const std::vector<std::uint8_t>& oggtone() {
    static const std::vector<std::uint8_t> b = makeogg(22050, 11025);
    return b;
}

// Output through SDL's dummy driver: a device that really mixes, without hardware.
bool opendummydevice() {
    // Set before opening so SDL picks the dummy driver; the result tells whether the device
    // opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return plat::openaudio();
}

// A driver SDL cannot find, so any later open fails and the code runs without a device.
void nodevice() { setenv("SDL_AUDIODRIVER", "no-such-driver", 1); }

}  // namespace

// ---------------------------------------------------------------- loading

TEST(audio, LoadsWavAndOggAndRefusesWhatIsMissingOrBroken) {
    // Loading must work with no device at all.
    nodevice();
    tempfolder dir;
    // An empty Ogg fixture would make every Ogg case meaningless.
    ASSERT_FALSE(oggtone().empty());
    dir.write("tone.wav", wavtone());
    dir.write("tone.ogg", oggtone());
    // An upper-case extension must load as well.
    dir.write("TONE2.OGG", oggtone());
    dir.write("garbage.wav", textbytes("RIFF but nothing that follows makes sense"));
    dir.write("empty.wav", {});
    dir.write("broken.ogg", textbytes("OggS this is no vorbis stream"));
    dir.write("empty.ogg", {});
    // A folder named like an Ogg file.
    mkdir(dir.ospath("folder.ogg").c_str(), 0700);
    // Named pipes with no writer: refused at once, never waited on.
    mkfifo(dir.ospath("pipe.wav").c_str(), 0600);
    mkfifo(dir.ospath("pipe.ogg").c_str(), 0600);

    struct {
        const char* name;
        bool loads;
    } cases[] = {
        {"tone.wav", true},      {"tone.ogg", true},     {"TONE2.OGG", true},   {"broken.ogg", true},
        {"empty.ogg", true},     {"missing.wav", false}, {"missing.ogg", false}, {"garbage.wav", false},
        {"empty.wav", false},    {"folder.ogg", false},  {"pipe.wav", false},   {"pipe.ogg", false},
    };
    // Broken and empty Ogg files still give a sound, while a missing file, a bad or empty WAV, a
    // folder or a pipe gives null; the name is printed on failure.
    for (auto c : cases) EXPECT_EQ(plat::loadsound(dir.game(c.name)) != nullptr, c.loads) << c.name;
}

TEST(audio, DamagedFilesLoadWithoutHarm) {
    // With the dummy device the damaged sounds are also mixed; otherwise the loads run with no
    // device.
    if (!opendummydevice()) nodevice();
    tempfolder dir;
    plat::channel* ch = plat::allocchannel();
    int made = 0;
    for (const auto* good : {&wavtone(), &oggtone()}) {
        const char* name = good == &wavtone() ? "damaged.wav" : "damaged.ogg";
        // Cuts at 1 byte, 12 (inside the RIFF header), 44 (the whole WAV header, no samples), 100
        // and half the file.
        for (std::size_t cut : {std::size_t(1), std::size_t(12), std::size_t(44), std::size_t(100), good->size() / 2}) {
            dir.write(name, std::vector<std::uint8_t>(good->begin(), good->begin() + static_cast<long>(cut)));
            // The result is played unchecked, so both null sounds from failed loads and partial
            // sounds must be harmless.
            plat::playsoundon(plat::loadsound(dir.game(name)), ch);
            ++made;
        }
        // Every 97th byte is flipped with 0x5A and the byte three further on set to 0xFF, hitting
        // headers, Ogg page checksums and data across the file.
        for (std::size_t at = 0; at < good->size(); at += 97) {
            std::vector<std::uint8_t> bad = *good;
            bad[at] ^= 0x5A;
            if (at + 3 < bad.size()) bad[at + 3] = 0xFF;
            dir.write(name, bad);
            plat::playsoundon(plat::loadsound(dir.game(name)), ch);
            ++made;
        }
    }
    // Shows that the loops ran: each tone gives 5 cuts plus one corruption per 97 bytes.
    EXPECT_GT(made, 100);
    // A half Ogg file still plays what it holds.
    dir.write("half.ogg", std::vector<std::uint8_t>(oggtone().begin(), oggtone().begin() + static_cast<long>(oggtone().size() / 2)));
    EXPECT_NE(plat::loadsound(dir.game("half.ogg")), nullptr);
    plat::closeaudio();
}

TEST(audio, WithoutADeviceEverythingLoadsAndNothingFails) {
    nodevice();
    // The unknown driver leaves no device.
    EXPECT_FALSE(plat::openaudio());
    EXPECT_FALSE(plat::audioavailable());
    tempfolder dir;
    dir.write("tone.wav", wavtone());
    plat::soundref snd = plat::loadsound(dir.game("tone.wav"));
    ASSERT_NE(snd, nullptr);
    plat::channel* ch = plat::allocchannel();
    ASSERT_NE(ch, nullptr);
    // The volume is kept on the channel even with no device.
    plat::setchannelvolume(ch, 0.5f);
    EXPECT_FLOAT_EQ(plat::channelvolume(ch), 0.5f);
    // soundsplayed counts a play even when nothing can sound, which lets the headless game tests
    // check their plays.
    int before = plat::soundsplayed();
    plat::playsoundon(snd, ch);
    EXPECT_EQ(plat::soundsplayed(), before + 1);
    EXPECT_EQ(plat::lastsoundplayed(), snd.get());
    // With no device a channel never reports playing.
    EXPECT_FALSE(plat::channelplaying(ch));
    // A null sound or a null channel must not crash.
    plat::playsoundon(nullptr, ch);
    plat::playsoundon(snd, nullptr);
    plat::closeaudio();
}

TEST(audio, PlayingOnAChannelReplacesWhatItPlayed) {
    tempfolder dir;
    dir.write("tone.wav", wavtone());
    dir.write("tone.ogg", oggtone());
    dir.write("broken.ogg", textbytes("not an ogg at all"));
    plat::soundref wav = plat::loadsound(dir.game("tone.wav"));
    plat::soundref ogg = plat::loadsound(dir.game("tone.ogg"));
    // Even the broken Ogg loads, as a sound with nothing to play.
    plat::soundref silent = plat::loadsound(dir.game("broken.ogg"));
    ASSERT_TRUE(wav && ogg && silent);
    plat::channel* a = plat::allocchannel();
    plat::channel* b = plat::allocchannel();
    // The sounds were loaded before the device opened, so opening must take in sounds that already
    // exist.
    if (!opendummydevice()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    EXPECT_TRUE(plat::audioavailable());

    plat::playsoundon(wav, a);
    EXPECT_TRUE(plat::channelplaying(a));
    plat::playsoundon(ogg, b);
    EXPECT_TRUE(plat::channelplaying(b));
    plat::playsoundon(silent, a);  // the silent sound takes the channel over
    EXPECT_FALSE(plat::channelplaying(a));
    EXPECT_TRUE(plat::channelplaying(b));
    plat::playsoundon(wav, a);
    EXPECT_TRUE(plat::channelplaying(a));
    // With the channel muted, a stop seen after the reset comes from freeing the sound rather than
    // from its volume.
    plat::setchannelvolume(a, 0.0f);
    wav.reset();  // freeing a playing sound stops it first
    EXPECT_FALSE(plat::channelplaying(a));
    // Closing ends the device and with it every channel's playing.
    plat::closeaudio();
    EXPECT_FALSE(plat::audioavailable());
    EXPECT_FALSE(plat::channelplaying(b));
    // Reopened, the sounds are converted for the new device.
    ASSERT_TRUE(plat::openaudio());
    plat::playsoundon(ogg, b);
    EXPECT_TRUE(plat::channelplaying(b));
    plat::closeaudio();
}

TEST(audio, ChannelsBeyondThirtyTwoStillWork) {
    if (!opendummydevice()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    tempfolder dir;
    dir.write("tone.wav", wavtone());
    plat::soundref wav = plat::loadsound(dir.game("tone.wav"));
    plat::channel* last = nullptr;
    // Forty channels, eight past 32; only the last is played.
    for (int i = 0; i < 40; ++i) last = plat::allocchannel();
    plat::playsoundon(wav, last);
    EXPECT_TRUE(plat::channelplaying(last));
    plat::closeaudio();
}

// While the device opens on its own thread the game goes on using channels:
// what it does meanwhile is silent or kept, never lost or racing the opener.
TEST(audio, OpeningInTheBackgroundKeepsWhatWasSetMeanwhile) {
    tempfolder dir;
    dir.write("tone.wav", wavtone());
    const struct {
        const char* driver;
        bool opens;
    } cases[] = {{"dummy", true}, {"no-such-driver", false}};
    for (auto c : cases) {
        // The dummy driver must open in the background; the unknown one must fail.
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        plat::openaudiosoon();
        plat::openaudiosoon();  // once is enough; a second call while opening does nothing
        // Channels, volumes, plays and loads while the opener works.
        std::vector<plat::channel*> made;
        plat::soundref wav;
        // Each pass makes a channel, sets its volume, loads afresh and plays, all while the open
        // may still be running.
        for (int i = 0; i < 40; ++i) {
            made.push_back(plat::allocchannel());
            plat::setchannelvolume(made.back(), 0.25f);
            wav = plat::loadsound(dir.game("tone.wav"));
            ASSERT_NE(wav, nullptr);
            plat::playsoundon(wav, made.back());
        }
        // Blocks until the background open has finished and tells whether it opened.
        bool open = plat::waitforaudio();
        // A dummy driver that cannot open on this machine skips the test instead of failing it.
        if (c.opens && !open) GTEST_SKIP() << "SDL's dummy audio driver is not available";
        EXPECT_EQ(open, c.opens) << c.driver;
        EXPECT_EQ(plat::audioavailable(), c.opens) << c.driver;
        // A volume set before the device existed survives the open.
        EXPECT_FLOAT_EQ(plat::channelvolume(made.back()), 0.25f);
        // The last channel made, past the first 32, plays once the device is there.
        plat::playsoundon(wav, made.back());
        // The play sounds only when a device opened.
        EXPECT_EQ(plat::channelplaying(made.back()), c.opens) << c.driver;
        plat::closeaudio();
        EXPECT_FALSE(plat::audioavailable());
    }
}

// A slow sound server: what was played shortly before the device opened is
// heard when it opens; what was played long before is not.
TEST(audio, PlaysShortlyBeforeTheDeviceOpensStartWhenItOpens) {
    tempfolder dir;
    dir.write("tone.wav", wavtone());
    plat::soundref wav = plat::loadsound(dir.game("tone.wav"));
    ASSERT_NE(wav, nullptr);
    plat::channel* early = plat::allocchannel();
    plat::channel* recent = plat::allocchannel();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Holds the background open back until released, so both plays happen before the device
    // exists.
    plat::holdaudioopen(true);
    plat::openaudiosoon();
    plat::playsoundon(wav, early);
    // The early play is about 2 s old when the device opens and the recent one about 100 ms; only
    // the recent one may start.
    plat::delay(1900);
    plat::setchannelvolume(recent, 0.5f);
    plat::playsoundon(wav, recent);
    plat::delay(100);
    plat::holdaudioopen(false);
    if (!plat::waitforaudio()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    EXPECT_FALSE(plat::channelplaying(early)) << "played 2 s before the open";
    EXPECT_TRUE(plat::channelplaying(recent)) << "played 100 ms before the open";
    EXPECT_FLOAT_EQ(plat::channelvolume(recent), 0.5f);
    plat::closeaudio();
}

// ---------------------------------------------------------------- needsound

namespace {

// Runs each game-level test with no device, a reset headless platform, a window with a menu bar
// that has item 18 "Sound" under Options, and the game's channels allocated.
class soundstest : public ::testing::Test {
protected:
    tempfolder dir;
    plat::gadget* win = nullptr;
    // A reference to the game's global main menu, so the assignment in SetUp replaces that menu.
    tmenubar& menu = mainmenu;

    void SetUp() override {
        nodevice();
        plat::headless::reset();
        win = plat::createwindow("sounds", 0, 0, 400, 300, nullptr, 71);
        menu = createmenubar("&Spiel", win, 50, 0, 0, 0);
        menu.addmenu("&Optionen", nullptr, 51, 0, 0, 0);
        // Item 18 is the sound switch; the playsound test turns it off with setstate(18, 0).
        menu.additem("Sou&nd", 18, 3, 0, 0);
        // Fills the game's channels array that the tests below index.
        allocchannels();
    }
    void TearDown() override { plat::closeaudio(); }
    // The end of the program shows as exit code 1 and the last box's text on stderr.
    static void reportend() {
        // The program's end prints the last box's text, the box count and its icon to stderr, then
        // exits with the code, skipping destructors, so EXPECT_EXIT can match the output.
        plat::headless::setendhandler([](int code) {
            const auto& boxes = plat::headless::boxes();
            std::fprintf(stderr, "box: %s (%d boxes, icon %d)\n", boxes.empty() ? "" : boxes.back().text.c_str(),
                         static_cast<int>(boxes.size()), boxes.empty() ? -1 : boxes.back().icon);
            std::fflush(stderr);
            std::_Exit(code);
        });
        plat::headless::answerbox(1);
    }
};

}  // namespace

TEST_F(soundstest, WavIsLoadedWhenNoOggIsBeside) {
    dir.write("snd move.wav", wavtone());
    // A WAV alone loads and raises no box.
    EXPECT_NE(needsound(dir.game("snd move.wav")), nullptr);
    EXPECT_TRUE(plat::headless::boxes().empty());
}

TEST_F(soundstest, OggBesideTheWavWinsEvenWhenBroken) {
    // A broken Ogg is chosen over a good WAV and gives a silent sound.
    dir.write("snd move.wav", wavtone());
    dir.write("snd move.ogg", textbytes("not vorbis"));
    // Asked for by its WAV path, it yields the sound of the Ogg beside it.
    plat::soundref snd = needsound(dir.game("snd move.wav"));
    ASSERT_NE(snd, nullptr);
    if (!opendummydevice()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    plat::playsoundon(snd, channels[0]);
    // The Ogg chosen is broken, so the play is silent.
    EXPECT_FALSE(plat::channelplaying(channels[0]));
}

TEST_F(soundstest, OggAloneNeedsNoWav) {
    dir.write("snd fall.ogg", oggtone());
    // The WAV name is asked for; only the Ogg with the same stem exists.
    plat::soundref snd = needsound(dir.game("snd fall.wav"));
    ASSERT_NE(snd, nullptr);
    EXPECT_TRUE(plat::headless::boxes().empty());
    if (!opendummydevice()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    plat::playsoundon(snd, channels[0]);
    EXPECT_TRUE(plat::channelplaying(channels[0]));
}

TEST_F(soundstest, OnlyTheLastExtensionIsReplaced) {
    dir.write("snd.x.ogg", oggtone());
    mkdir(dir.ospath("snd.ogg").c_str(), 0700);  // a folder is no Ogg file
    dir.write("snd.wav", wavtone());
    // "snd.x.wav" tries "snd.x.ogg", not "snd.ogg".
    EXPECT_NE(needsound(dir.game("snd.x.wav")), nullptr);
    // "snd.ogg" exists but is a folder, so the WAV is taken.
    EXPECT_NE(needsound(dir.game("snd.wav")), nullptr);
    EXPECT_TRUE(plat::headless::boxes().empty());
}

TEST_F(soundstest, MissingSoundWarnsWithItsWavPathAndEnds) {
    std::string path = dir.game("snd move.wav");
    // In a child process: one box with icon 1 names the WAV path, with a forward slash before the
    // file name, and the program ends with code 1.
    EXPECT_EXIT(
        {
            reportend();
            needsound(path);
        },
        ::testing::ExitedWithCode(1), "box: .*/snd move\\.wav is missing\\. \\(1 boxes, icon 1\\)");
}

TEST_F(soundstest, BrokenWavIsMissingToo) {
    // A WAV that fails to load counts as missing.
    dir.write("snd move.wav", textbytes("RIFF....WAVEjunk"));
    std::string path = dir.game("snd move.wav");
    EXPECT_EXIT(
        {
            reportend();
            needsound(path);
        },
        ::testing::ExitedWithCode(1), "box: .*snd move\\.wav is missing\\.");
}

TEST_F(soundstest, LoadsTheTenSoundsInTableOrder) {
    const char* names[] = {"move", "fall", "teleport", "solved", "wormhole", "time", "life", "zoom", "gameover", "levels"};
    mkdir(dir.ospath("data").c_str(), 0700);
    // Each sound is at data/"snd <name>.wav" inside the temporary folder.
    for (const char* n : names) dir.write(std::string("data/snd ") + n + ".wav", wavtone());
    char* home = getcwd(nullptr, 0);
    // loadsounds uses relative paths, so the working directory moves into the folder and is
    // restored afterwards.
    ASSERT_EQ(chdir(dir.os.c_str()), 0);
    loadsounds();
    EXPECT_EQ(chdir(home), 0);
    std::free(home);
    for (const plat::soundref* s : {&sndmove, &sndfall, &sndteleport, &sndsolved, &sndwormhole, &sndtime, &sndlife,
                                    &sndzoom, &sndgameover, &sndlevels})
        EXPECT_NE(*s, nullptr);
    EXPECT_TRUE(plat::headless::boxes().empty());
}

TEST_F(soundstest, TheGamesOwnSoundsLoadAndPlay) {
    // The working directory holds the run-time files.
    loadsounds();
    EXPECT_TRUE(plat::headless::boxes().empty());
    if (!opendummydevice()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    int i = 0;
    for (const plat::soundref* s : {&sndmove, &sndfall, &sndteleport, &sndsolved, &sndwormhole, &sndtime, &sndlife,
                                    &sndzoom, &sndgameover, &sndlevels}) {
        ASSERT_NE(*s, nullptr) << i;
        // Each sound plays on its own channel.
        plat::playsoundon(*s, channels[i]);
        EXPECT_TRUE(plat::channelplaying(channels[i])) << i;
        ++i;
    }
}

TEST_F(soundstest, FirstMissingSoundInTableOrderEndsTheStart) {
    mkdir(dir.ospath("data").c_str(), 0700);
    // Teleport, the third name, exists, but "solved", fourth in the table, does not; it is the
    // first missing, so its message ends the start, though time, life, zoom and gameover are
    // missing too.
    for (const char* n : {"move", "fall", "teleport", "wormhole", "levels"})
        dir.write(std::string("data/snd ") + n + ".wav", wavtone());
    std::string folder = dir.os;
    EXPECT_EXIT(
        {
            if (chdir(folder.c_str()) != 0) std::_Exit(3);
            reportend();
            loadsounds();
        },
        ::testing::ExitedWithCode(1), "box: data/snd solved\\.wav is missing\\. \\(1 boxes");
}

// ---------------------------------------------------------------- playsound

TEST_F(soundstest, PlaysRoundTheThirtyTwoChannelsWhileSoundIsOn) {
    dir.write("tone.wav", wavtone());
    plat::soundref snd = needsound(dir.game("tone.wav"));
    // nextchannel is the game's round-robin index into its 32 channels.
    nextchannel = 0;
    int before = plat::soundsplayed();
    // 31 plays move the index to 31, and the 32nd wraps it to 0.
    for (int i = 0; i < 31; ++i) playsound(snd);
    EXPECT_EQ(nextchannel, 31);
    playsound(snd);
    EXPECT_EQ(nextchannel, 0);
    // With no device every play is still counted.
    EXPECT_EQ(plat::soundsplayed(), before + 32);

    // With item 18 off, playsound neither plays nor moves the index.
    menu.setstate(18, 0);
    playsound(snd);
    EXPECT_EQ(nextchannel, 0);
    EXPECT_EQ(plat::soundsplayed(), before + 32);
    menu.setstate(18, 1);
    playsound(snd);
    EXPECT_EQ(nextchannel, 1);
}

TEST_F(soundstest, ThirtyThirdSoundStopsWhatTheFirstChannelPlays) {
    dir.write("tone.wav", wavtone());
    dir.write("quiet.ogg", textbytes("no vorbis here"));
    plat::soundref tone = needsound(dir.game("tone.wav"));
    // quiet.wav does not exist; needsound finds quiet.ogg instead.
    plat::soundref quiet = needsound(dir.game("quiet.wav"));
    if (!opendummydevice()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    nextchannel = 0;
    // 32 plays fill every channel.
    for (int i = 0; i < 32; ++i) playsound(tone);
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(plat::channelplaying(channels[i])) << i;
    // The 33rd play returns to channel 0, and its silent sound replaces the tone there while
    // channel 1 plays on.
    playsound(quiet);
    EXPECT_FALSE(plat::channelplaying(channels[0]));
    EXPECT_TRUE(plat::channelplaying(channels[1]));
    EXPECT_EQ(nextchannel, 1);
}
