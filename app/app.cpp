#include "app/app.h"

#include "app/dialog_watch.h"
#include "app/main_frame.h"

// The toolkit's own OnInit is not called: the program takes no command-line arguments.
bool App::OnInit() {
    DialogWatch::Instance();
    FR* frame = new FR;
    frame->Show(true);
    SetTopWindow(frame);
    return true;
}
