// The start-up loads the ten sounds onto 32 channels; without an output device
// (the headless backend opens none) the game plays them silently and ends normally.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game.h"
#include "level.h"
#include "platform/audio.h"
#include "resources.h"
#include "scenario.h"
#include "sounds.h"

namespace {

constexpr int F1 = 112;
constexpr int RIGHT = 39;

}  // namespace

TEST(startupsounds, loadedatstartupandplayedsilently) {
    scenario run;
    int playedbefore = -1;
    plat::headless::at(1500, [&] { playedbefore = plat::soundsplayed(); });
    plat::headless::presskey(2000, F1);
    plat::headless::presskey(3000, RIGHT);
    plat::headless::presskey(3500, RIGHT);
    EXPECT_EQ(run.run(6000), 0);

    EXPECT_FALSE(plat::audioavailable());
    for (const plat::soundref* s : {&sndmove, &sndfall, &sndteleport, &sndsolved, &sndwormhole, &sndtime,
                                     &sndlife, &sndzoom, &sndgameover, &sndlevels})
        EXPECT_NE(s->get(), nullptr);
    for (plat::channel* ch : channels) EXPECT_NE(ch, nullptr);
    // The steps of the first level played their sounds into the silent mixer.
    EXPECT_GE(playedbefore, 0);
    EXPECT_GT(plat::soundsplayed(), playedbefore);
}

TEST(startupsounds, amissingsoundendsthestartupwithitsbox) {
    scenario run;  // its folder is removed here, after the child has ended
    EXPECT_EXIT(
        {
            std::filesystem::remove(run.path("data/snd zoom.wav"));
            plat::headless::answerbox(1);
            plat::headless::setendhandler([](int code) {
                const auto& boxes = plat::headless::boxes();
                // The images, the author logo and the channels come before the
                // sounds; the sounds before them in the table are loaded.
                std::fprintf(stderr, "box: %s (icon %d, shown %d, logo %d, channels %d, life %d)\n",
                             boxes.empty() ? "" : boxes.back().text.c_str(), boxes.empty() ? -1 : boxes.back().icon,
                             plat::headless::windowshown(plat::headless::mainwindow()) ? 1 : 0,
                             authorlogo != nullptr ? 1 : 0, channels[31] != nullptr ? 1 : 0, sndlife != nullptr ? 1 : 0);
                std::fflush(stderr);
                std::_Exit(code);
            });
            run.run(1000);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1),
        "box: data/snd zoom\\.wav is missing\\. \\(icon 1, shown 0, logo 1, channels 1, life 1\\)");
}
