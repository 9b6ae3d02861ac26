#include "solver.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app.h"
#include "editor.h"
#include "game.h"
#include "menubar.h"
#include "menus.h"

namespace {

constexpr int stepdx[4] = {-1, 1, 0, 0};
constexpr int stepdy[4] = {0, 0, -1, 1};
constexpr char stepletters[4] = {'L', 'R', 'U', 'D'};

// Everything a search or a replay changes, saved on construction and put back
// on destruction; the options are set in between.
class gamestate {
public:
    explicit gamestate(const tsolveroptions& options) {
        // The options live in the menu bar; a tool without the game's
        // start-up gets the game's menu bar first.
        if (mainmenu.items.empty()) createmainmenu();
        savedgame = game;
        savedwork.copyfrom(editor.worklevel);
        savedpos[0] = playerpos[0];
        savedpos[1] = playerpos[1];
        savedrepeat = maininput.repeatkey;
        for (int i = 0; i < 3; ++i) savedoptions[i] = mainmenu.getstate(optiontags[i]);
        setchecked(OPT_ENDONBLOCK, options.endonblock != 0);
        setchecked(OPT_TELEPORTERS, options.teleporters != 0);
        // A search plays thousands of steps: no sounds.
        setchecked(OPT_SOUND, false);
        // No random wormhole opens during a search.
        game.wormholetime = 0;
    }

    ~gamestate() {
        for (int i = 0; i < 3; ++i) {
            if (mainmenu.indexof(optiontags[i]) >= 0) mainmenu.setstate(optiontags[i], savedoptions[i]);
        }
        game = savedgame;
        editor.worklevel.copyfrom(savedwork);
        playerpos[0] = savedpos[0];
        playerpos[1] = savedpos[1];
        maininput.repeatkey = savedrepeat;
    }

    gamestate(const gamestate&) = delete;
    gamestate& operator=(const gamestate&) = delete;

private:
    static constexpr int optiontags[3] = {OPT_ENDONBLOCK, OPT_TELEPORTERS,
                                          OPT_SOUND};
    tgame savedgame;
    tlevel savedwork;
    int savedpos[2] = {0, 0};
    int savedrepeat = 0;
    int savedoptions[3] = {0, 0, 0};

    static void setchecked(int tag, bool checked) {
        if (mainmenu.indexof(tag) < 0) return;
        const int state = mainmenu.getstate(tag);
        mainmenu.setstate(tag, checked ? (state | MENUSTATE_CHECKED) : (state & ~MENUSTATE_CHECKED));
    }
};

// The working level as the game has it at the start of the level.
void startlevel(const tlevel& level) {
    tlevel counted;
    counted.copyfrom(level);
    counted.countblocks();
    copylevel(editor.worklevel, counted);
    game.playstate = PLAY_PLAYING;
    game.countdown = 0;
    game.canundo = 0;
    game.wormholetime = 0;
    game.score = 0;
    game.shownscore = 0;
    game.sweepdone = 0;
}

// Runs the wormhole animation to its end, so that its sweep adds the points of
// the blocks left on the board. The level is not left: the animation's end
// (wormholedone) is not called.
void finishsweep() {
    const tlevel& l = editor.worklevel;
    const std::int64_t frames = static_cast<std::int64_t>(l.width()) * l.height() + wormholeframes + 1;
    for (std::int64_t i = 0; i < frames; ++i) {
        if (game.countdown == 0 && game.sweepdone != 0) break;
        game.stepanimation();
    }
}

// A position of the search: the codes of the cells that can change (blocks and
// teleporters) and the player's cell, packed into bytes.
class searcher {
public:
    searcher(const tlevel& level, const tsolveroptions& options) : level(level), options(options) {
        w = level.width();
        h = level.height();
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                const int code = level.cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                if (isblock(code) || code == CELL_TELEPORTER) {
                    mutx.push_back(x);
                    muty.push_back(y);
                }
            }
        }
        scratch.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        // A remembered position costs its key and the bookkeeping around it.
        const std::int64_t perposition = static_cast<std::int64_t>(mutx.size()) + 4 + 96;
        const std::int64_t fit = options.maxmemory / perposition;
        maxbreadth = std::min(options.maxbreadthstates, fit);
        maxstates = std::min(options.maxstates, fit);
    }

    // The key of the working level and the player's cell. A changeable cell
    // only ever holds its start code or a lower one (a teleporter: 32 or 0),
    // so its code fits a byte.
    std::string keyofwork() const {
        std::string key(mutx.size() + 4, '\0');
        for (std::size_t i = 0; i < mutx.size(); ++i)
            key[i] = static_cast<char>(cell(editor.worklevel, mutx[i], muty[i]) & 0xFF);
        const std::size_t n = mutx.size();
        key[n] = static_cast<char>(playerpos[0] & 0xFF);
        key[n + 1] = static_cast<char>((playerpos[0] >> 8) & 0xFF);
        key[n + 2] = static_cast<char>(playerpos[1] & 0xFF);
        key[n + 3] = static_cast<char>((playerpos[1] >> 8) & 0xFF);
        return key;
    }

    // Puts a position into the working level, ready for a step.
    void load(const std::string& key, int blocks) const {
        for (std::size_t i = 0; i < mutx.size(); ++i)
            cell(editor.worklevel, mutx[i], muty[i]) = static_cast<unsigned char>(key[i]);
        const std::size_t n = mutx.size();
        playerpos[0] = static_cast<unsigned char>(key[n]) | (static_cast<unsigned char>(key[n + 1]) << 8);
        playerpos[1] = static_cast<unsigned char>(key[n + 2]) | (static_cast<unsigned char>(key[n + 3]) << 8);
        editor.worklevel.blocks = blocks;
        game.playstate = PLAY_PLAYING;
        game.countdown = 0;
        game.wormholetime = 0;
    }

    // One step of the game from the loaded position; gives the play state it
    // leads to. A wormhole that does not end the level counts as a fall.
    int trystep(int direction) const {
        game.step(stepdx[direction], stepdy[direction]);
        if (game.playstate == PLAY_WORMHOLE && options.wormholeends == 0) return PLAY_FALLING;
        return game.playstate;
    }

    // Whether the working level may still be finished from the player's cell:
    // every block (and, when they count, every teleporter) must lie within
    // reach, through cells that are not holes and through the teleporters'
    // target, since cells only ever turn into holes. With blocks to end on,
    // a cell that never wears must be in reach too. A wormhole in reach ends
    // the level at once.
    bool hopeful() {
        const tlevel& l = editor.worklevel;
        if (!onboard(playerpos[0], playerpos[1])) return false;
        std::fill(scratch.begin(), scratch.end(), 0);
        queue.clear();
        bool lasting = false;
        bool wormhole = false;
        auto reach = [&](int x, int y) {
            const std::size_t i = index(x, y);
            if (scratch[i]) return;
            scratch[i] = 1;
            const int code = cell(l, x, y);
            if (code == CELL_WORMHOLE) {
                wormhole = true;
                return;
            }
            if (code == CELL_TELEPORTER) {
                // Entering it leads to the target; a target that is a hole or a
                // teleporter ends in a fall there.
                const int tx = l.target[0];
                const int ty = l.target[1];
                if (!onboard(tx, ty)) return;
                const int tcode = cell(l, tx, ty);
                if (tcode == CELL_HOLE) return;
                if (tcode == CELL_TELEPORTER) {
                    scratch[index(tx, ty)] = 1;
                    return;
                }
                if (scratch[index(tx, ty)]) return;
                scratch[index(tx, ty)] = 1;
                if (tcode == CELL_WORMHOLE) {
                    wormhole = true;
                    return;
                }
                if (!isblock(tcode)) lasting = true;
                queue.push_back({tx, ty});
                return;
            }
            if (!isblock(code)) lasting = true;
            queue.push_back({x, y});
        };
        {
            const std::size_t i = index(playerpos[0], playerpos[1]);
            scratch[i] = 1;
            const int code = cell(l, playerpos[0], playerpos[1]);
            if (!(code >= 0 && code <= 3) && code != CELL_TELEPORTER && code != CELL_WORMHOLE) lasting = true;
            queue.push_back({playerpos[0], playerpos[1]});
        }
        while (!queue.empty()) {
            const auto [x, y] = queue.front();
            queue.pop_front();
            for (int d = 0; d < 4; ++d) {
                const int nx = x + stepdx[d];
                const int ny = y + stepdy[d];
                if (!onboard(nx, ny) || cell(l, nx, ny) == CELL_HOLE) continue;
                reach(nx, ny);
            }
        }
        if (wormhole && options.wormholeends != 0) return true;
        for (std::size_t i = 0; i < mutx.size(); ++i) {
            const int code = cell(l, mutx[i], muty[i]);
            const bool needed = isblock(code) || (code == CELL_TELEPORTER && options.teleporters != 0);
            if (needed && !scratch[index(mutx[i], muty[i])]) return false;
        }
        if (options.endonblock != 0 && !lasting) return false;
        return true;
    }

    int search(tsolution& out) {
        startlevel(level);
        const std::string startkey = keyofwork();
        const int startblocks = editor.worklevel.blocks;
        if (!onboard(playerpos[0], playerpos[1])) {
            out.result = 0;
            out.states = 1;
            return 0;
        }
        int found = breadthfirst(startkey, startblocks, out);
        if (found == -2) found = depthfirst(startkey, startblocks, out);
        return found;
    }

private:
    struct node {
        std::string key;
        int blocks;
        int parent;
        char move;
        char dead;
    };

    const tlevel& level;
    const tsolveroptions& options;
    std::int64_t maxbreadth = 0;
    std::int64_t maxstates = 0;
    int w = 0;
    int h = 0;
    std::vector<int> mutx;
    std::vector<int> muty;
    std::vector<unsigned char> scratch;
    std::deque<std::pair<int, int>> queue;

    static int& cell(tlevel& l, int x, int y) { return l.at(x, y); }
    static int cell(const tlevel& l, int x, int y) { return l.at(x, y); }
    bool onboard(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(h) + static_cast<std::size_t>(y);
    }

    // Shortest solutions; -2 when the positions outgrow maxbreadthstates.
    int breadthfirst(const std::string& startkey, int startblocks, tsolution& out) {
        std::vector<node> nodes;
        struct byhash {
            const std::vector<node>* nodes;
            std::size_t operator()(int i) const {
                return std::hash<std::string_view>()((*nodes)[static_cast<std::size_t>(i)].key);
            }
        };
        struct byequal {
            const std::vector<node>* nodes;
            bool operator()(int a, int b) const {
                return (*nodes)[static_cast<std::size_t>(a)].key == (*nodes)[static_cast<std::size_t>(b)].key;
            }
        };
        std::unordered_set<int, byhash, byequal> seen(1024, byhash{&nodes}, byequal{&nodes});
        nodes.push_back({startkey, startblocks, -1, 0, 0});
        seen.insert(0);
        load(startkey, startblocks);
        if (!hopeful()) {
            out.result = 0;
            out.states = 1;
            return 0;
        }
        for (std::size_t at = 0; at < nodes.size(); ++at) {
            if (nodes[at].dead) continue;
            for (int d = 0; d < 4; ++d) {
                load(nodes[at].key, nodes[at].blocks);
                const int state = trystep(d);
                if (state == PLAY_FALLING) continue;
                if (state == PLAY_SOLVED || state == PLAY_WORMHOLE) {
                    std::string steps(1, stepletters[d]);
                    for (int i = static_cast<int>(at); nodes[static_cast<std::size_t>(i)].parent >= 0;
                         i = nodes[static_cast<std::size_t>(i)].parent)
                        steps.insert(steps.begin(), nodes[static_cast<std::size_t>(i)].move);
                    out.states = static_cast<std::int64_t>(nodes.size());
                    return finish(steps, out);
                }
                nodes.push_back({keyofwork(), editor.worklevel.blocks, static_cast<int>(at), stepletters[d], 0});
                if (!seen.insert(static_cast<int>(nodes.size() - 1)).second) {
                    nodes.pop_back();
                    continue;
                }
                // Kept as seen, never expanded.
                if (!hopeful()) nodes.back().dead = 1;
                if (static_cast<std::int64_t>(nodes.size()) > maxbreadth) {
                    out.states = static_cast<std::int64_t>(nodes.size());
                    return -2;
                }
            }
        }
        out.result = 0;
        out.states = static_cast<std::int64_t>(nodes.size());
        return 0;
    }

    // Any solution, with little memory: depth first from the start, every
    // position looked at once.
    int depthfirst(const std::string& startkey, int startblocks, tsolution& out) {
        struct frame {
            std::string key;
            int blocks;
            int next;
        };
        std::unordered_set<std::string> seen;
        std::vector<frame> stack;
        std::string path;
        seen.insert(startkey);
        stack.push_back({startkey, startblocks, 0});
        std::int64_t states = 1;
        while (!stack.empty()) {
            frame& top = stack.back();
            if (top.next >= 4) {
                stack.pop_back();
                if (!path.empty()) path.pop_back();
                continue;
            }
            const int d = top.next++;
            load(top.key, top.blocks);
            const int state = trystep(d);
            if (state == PLAY_FALLING) continue;
            if (state == PLAY_SOLVED || state == PLAY_WORMHOLE) {
                out.states = states;
                return finish(path + stepletters[d], out);
            }
            std::string key = keyofwork();
            if (seen.count(key)) continue;
            seen.insert(key);
            ++states;
            if (states > maxstates) {
                out.result = -1;
                out.states = states;
                return -1;
            }
            if (!hopeful()) continue;
            const int blocks = editor.worklevel.blocks;
            stack.push_back({std::move(key), blocks, 0});
            path.push_back(stepletters[d]);
        }
        out.result = 0;
        out.states = states;
        return 0;
    }

    // The solution's end state and points, by playing it once more.
    int finish(const std::string& steps, tsolution& out) const {
        out.steps = steps;
        startlevel(level);
        for (char c : steps) {
            const int d = stepdirection(c);
            game.step(stepdx[d], stepdy[d]);
        }
        out.endstate = game.playstate;
        if (game.playstate == PLAY_WORMHOLE) finishsweep();
        out.score = game.score;
        out.result = 1;
        return 1;
    }
};

}  // namespace

int stepdirection(char letter) {
    for (int d = 0; d < 4; ++d)
        if (stepletters[d] == letter) return d;
    return -1;
}

int solvelevel(const tlevel& level, const tsolveroptions& options, tsolution& out) {
    out = tsolution{};
    if (level.width() < 1 || level.height() < 1) return 0;
    gamestate saved(options);
    searcher s(level, options);
    return s.search(out);
}

int playsteps(const tlevel& level, const tsolveroptions& options, const std::string& steps, int* used,
              int* score) {
    if (used) *used = 0;
    if (score) *score = 0;
    if (level.width() < 1 || level.height() < 1) return PLAY_PLAYING;
    gamestate saved(options);
    startlevel(level);
    int n = 0;
    for (char c : steps) {
        if (game.playstate != PLAY_PLAYING) break;
        const int d = stepdirection(c);
        if (d < 0) break;
        game.step(stepdx[d], stepdy[d]);
        ++n;
    }
    const int state = game.playstate;
    if (state == PLAY_WORMHOLE) finishsweep();
    if (used) *used = n;
    if (score) *score = game.score;
    return state;
}
