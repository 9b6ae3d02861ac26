// The KEB lock tool: marks a KEB file as locked for playing or unlocked for
// editing by adding or removing the marker byte at the end of its first line.
// It shares no code with the game; the two meet only in the file format.
#pragma once

#include <string>

namespace plat {
class stream;
}

namespace keblocker {

// The caption of the requester and of every box.
extern const std::string locktitle;
// The requester's filter: KEB files, then every file.
extern const std::string lockfilter;
// The byte that ends the first line of a locked KEB file.
constexpr int lockmarker = 255;

// Exit codes of the program.
enum : int { EXIT_DONE = 0, EXIT_NODISPLAY = 1, EXIT_WARNED = 2 };

// The text with the character c appended, unless it is empty or already
// ends with c.
std::string ensuretrailingchar(const std::string& text, int c);

// Copies in to out line by line, as the text streams read lines (ending at
// LF, NUL or the end, CR dropped), writing every line with CR LF after it.
// The first line's last character goes when it is the marker, else the
// marker is added to it. Gives 1 when the marker went (the file is unlocked),
// 0 when it was added. Works through in pieces: memory stays bounded however
// long a line is.
int copytoggled(plat::stream& in, plat::stream& out);

// Asks for a file and toggles its marker, replacing the file in one step.
// Gives EXIT_DONE after a toggle or a cancel, EXIT_WARNED after a warning.
int togglelock();

// The program's body once the backend runs: sets the application title and
// toggles one file. Gives the program's exit code.
int lockmain();

}  // namespace keblocker
