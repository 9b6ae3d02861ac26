// The path a file requester hands back, shared by the backends (private to
// platform/).
#pragma once

#include <string>

namespace plat {

// The game path of the system path the user chose ("" stays ""). A path that
// cannot travel as a game path (see fitsgamepath) is refused: a warning box
// names it, "" comes back and *refused (when given) tells it from a cancel.
std::string chosenpath(const std::string& ospath, bool* refused);

}  // namespace plat
