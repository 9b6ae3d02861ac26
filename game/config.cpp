#include "config.h"

#include "levelfile.h"
#include "platform/files.h"

int configsaves = 0;

int saveconfig() {
    ++configsaves;
    return 0;
}

int loadstartlevelfile() {
    if (plat::streamref in = plat::openread(levelpath)) readlevelfile(*in);
    return 0;
}
