/*
 * Shows the main window, then runs the event loop and returns its result.
 */
#include "forms/Application.h"
#include "ui/frmMain.h"

int main(int argc, char* argv[]) {
    forms::Application app(argc, argv);
    frmMain window;
    window.Show();
    return app.Run();
}
