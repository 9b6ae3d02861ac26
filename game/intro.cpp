#include "intro.h"

tintro intro;
