#include "keyconfig.h"

tkeyconfig keyconfig;
