#include "highscorescreen.h"

#include <utility>

#include "editor.h"
#include "levelfile.h"

int lastscore = 0;
thighscorescreen highscorescreen;

thighscorescreen::thighscorescreen() {
    nameedit.setmaxlength(scorenamelength);
}

int thighscorescreen::show() {
    frames = 0;
    return 0;
}

int thighscorescreen::submit(int score) {
    entryrank = 0;
    lastscore = score;
    // A list changed in the editor is not the list the table belongs to.
    if (editor.modified != 0) return 0;
    int rank = 0;
    while (rank < scorecount && score < highscores[rank].score) ++rank;
    if (rank == scorecount) return 0;
    entryrank = rank + 1;
    entryindex = rank;
    // The last entry drops out and its place is reused for the new one.
    for (int j = scorecount - 2; j >= rank; --j) std::swap(highscores[j], highscores[j + 1]);
    highscores[rank].score = score;
    highscores[rank].name = lastname;
    // The first typed character replaces the proposed name; the cursor keys keep it.
    nameedit.cursor = static_cast<int>(lastname.size());
    nameedit.touched = 0;
    return 0;
}
