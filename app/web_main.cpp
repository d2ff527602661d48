#include "forms/Application.h"
#include "ui/frmMain.h"

#include <emscripten.h>

namespace {
const frmMain* shown = nullptr;
}

// The browser tests read the value the window holds here, as the desktop tests read State().
extern "C" EMSCRIPTEN_KEEPALIVE int pelmora_cv_value() {
    return shown ? shown->State().CV_Value : -1;
}

int main(int argc, char* argv[]) {
    forms::Application app(argc, argv);
    frmMain window;
    shown = &window;
    window.Show();
    return app.Run();
}
