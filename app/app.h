// App, the application object: creates and shows the main window.
#pragma once

#include <wx/app.h>

class App : public wxApp {
public:
    bool OnInit() override;
};
