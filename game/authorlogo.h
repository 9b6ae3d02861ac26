// The author logo is compiled into the program: its PNG bytes are registered
// under the name "logo halvek.png", from which the image loader reads it.
#pragma once

// Registers the embedded author logo with the image loader.
void registerauthorlogo();
