#include "background.h"

#include "app.h"
#include "board.h"
#include "platform/core.h"
#include "settings.h"

std::vector<tstar> starfield;

int makestars(int n) {
    starfield.clear();
    for (int i = 0; i < n; ++i) {
        tstar star;
        star.x = static_cast<float>(plat::rnd(0, maincanvas.width));
        star.y = static_cast<float>(plat::rnd(0, maincanvas.height - hudheight));
        star.speed = starminspeed + static_cast<float>(plat::rnd(0, starmaxspeed));
        starfield.push_back(star);
    }
    return 0;
}
