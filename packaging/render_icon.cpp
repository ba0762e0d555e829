// Writes the program's drawn icon as PNG files for the desktop's icon theme, so the
// menu shows the same picture as the window without a second copy kept as an image.
//
//   render_icon SIZE FILE [SIZE FILE ...]
//
// Each SIZE is the edge in pixels of a square PNG written to FILE. The icon is drawn
// at 44 x 44; other sizes are scaled from that with the smooth filter.
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "res/varn_icon.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 != 1) {
        std::fprintf(stderr, "usage: %s SIZE FILE [SIZE FILE ...]\n", argv[0]);
        return 2;
    }
    // Only the base library is started: no display is opened, so this runs on build
    // machines without X. wxWidgets' own messages go to stderr instead of a dialog.
    wxInitializer initializer;
    if (!initializer.IsOk()) {
        std::fprintf(stderr, "%s: wxWidgets could not start\n", argv[0]);
        return 1;
    }
    wxLog::SetActiveTarget(new wxLogStderr);
    wxImage::AddHandler(new wxPNGHandler);

    const wxImage drawn = VarnImage();
    for (int i = 1; i < argc; i += 2) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || size < 1 || size > 1024) {
            std::fprintf(stderr, "%s: bad size '%s'\n", argv[0], argv[i]);
            return 2;
        }
        wxImage image = drawn;
        if (image.GetWidth() != size || image.GetHeight() != size)
            image.Rescale(static_cast<int>(size), static_cast<int>(size), wxIMAGE_QUALITY_HIGH);
        if (!image.SaveFile(wxString::FromUTF8(argv[i + 1]), wxBITMAP_TYPE_PNG)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
