#include "tests/wm/active_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <optional>

#include "tests/support/ui_input.h"
#include "tests/support/wait_until.h"

namespace {

// A connection of our own, beside the toolkit's: reading properties needs no GTK
// headers that way, and the toolkit's connection is left alone.
Display* Connection() {
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

// A property of `window` as Xlib returns it, freed on destruction.
class WindowProperty {
public:
    WindowProperty(Window window, const char* name, Atom type) {
        Display* display = Connection();
        Atom actualType = None;
        int format = 0;
        unsigned long remaining = 0;
        if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                               type, &actualType, &format, &m_count, &remaining,
                               &m_data) != Success ||
            actualType != type) {
            m_count = 0;
        }
    }
    ~WindowProperty() {
        if (m_data) XFree(m_data);
    }
    WindowProperty(const WindowProperty&) = delete;
    WindowProperty& operator=(const WindowProperty&) = delete;

    // The first item of a 32-bit property; Xlib hands those out as longs.
    std::optional<unsigned long> Number() const {
        if (m_count == 0) return std::nullopt;
        return *reinterpret_cast<const unsigned long*>(m_data);
    }
    // An 8-bit property as text.
    std::optional<std::string> Text() const {
        if (m_count == 0) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(m_data), m_count);
    }

private:
    unsigned char* m_data = nullptr;
    unsigned long m_count = 0;
};

// A window can go away between reading its id and reading its properties; Xlib's own
// handler would end the process on the error that follows. Xlib has one handler for the
// whole process, so the toolkit's is put back straight after.
class IgnoredXErrors {
public:
    IgnoredXErrors() : m_previous(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; })) {}
    ~IgnoredXErrors() {
        XSync(Connection(), False);
        XSetErrorHandler(m_previous);
    }

private:
    XErrorHandler m_previous;
};

}  // namespace

std::string ActiveWindowTitle() {
    Display* display = Connection();
    if (display == nullptr) return "(no display)";
    IgnoredXErrors ignored;
    const std::optional<unsigned long> active =
        WindowProperty(DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW).Number();
    if (!active || *active == None) return "";
    const std::optional<unsigned long> pid =
        WindowProperty(*active, "_NET_WM_PID", XA_CARDINAL).Number();
    if (!pid || *pid != static_cast<unsigned long>(::getpid())) return "(not ours)";
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    return WindowProperty(*active, "_NET_WM_NAME", utf8).Text().value_or("(no title)");
}

unsigned long ActiveWindowIconWidth() {
    Display* display = Connection();
    if (display == nullptr) return 0;
    IgnoredXErrors ignored;
    const std::optional<unsigned long> active =
        WindowProperty(DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW).Number();
    if (!active || *active == None) return 0;
    return WindowProperty(*active, "_NET_WM_ICON", XA_CARDINAL).Number().value_or(0);
}

bool IsActive(wxTopLevelWindow* window) {
    return ActiveWindowTitle() == window->GetTitle().utf8_string();
}

bool WaitUntilActive(wxTopLevelWindow* window, int limitMs) {
    return WaitUntil([window] { return IsActive(window); }, std::chrono::milliseconds(limitMs));
}

bool WaitUntilSettledOn(wxTopLevelWindow* window) {
    if (!WaitUntilActive(window)) return false;
    // A fixed time: it is there to show that the window does NOT lose the activation.
    LetEventsRun(300);
    return IsActive(window);
}
