#include "config.h"

int configsaves = 0;

int saveconfig() {
    ++configsaves;
    return 0;
}
