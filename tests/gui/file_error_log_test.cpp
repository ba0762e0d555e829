// What goes to the toolkit's error log reaches the user in the program's own words and
// box: a failed file operation as the core words it, said in German, with the file and
// the reason; what came together told in one box with the program's name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/log.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tests/support/dialog_expectations.h"
#include "tests/support/gui_test.h"
#include "ui/display_text.h"
#include "ui/file_error_log.h"
#include "ui/texts.h"
#include "watch/line_file.h"

namespace {

// The program's own log for as long as it lives; the tests' log comes back after it.
class ProgramLog {
public:
    explicit ProgramLog(const Texts& texts)
        : m_previous(wxLog::SetActiveTarget(new FileErrorLog(texts))) {}
    ~ProgramLog() { delete wxLog::SetActiveTarget(m_previous); }

private:
    wxLog* m_previous;
};

}  // namespace

class FileErrorLogTest : public GuiTest {};

TEST(FileErrorText, EveryFileErrorTheCoreWordsIsSaidInGerman) {
    const Texts german(0);
    const struct {
        std::string core;
        std::string said;
    } cases[] = {
        {"can't open file 'websites.txt': Permission denied",
         "Die Datei „websites.txt“ kann nicht geöffnet werden: Permission denied"},
        {"can't read file 'a.txt': not a regular file",
         "Die Datei „a.txt“ kann nicht gelesen werden: Sie ist keine gewöhnliche Datei."},
        {"can't read file 'a.txt': larger than 64 MB",
         "Die Datei „a.txt“ kann nicht gelesen werden: Sie ist größer als 64 MB."},
        {"can't create file './.varnwatch-AbC123': No space left on device",
         "Die Datei „./.varnwatch-AbC123“ kann nicht angelegt werden: No space left on device"},
        {"can't write file 'history.txt': Disk quota exceeded",
         "Die Datei „history.txt“ kann nicht geschrieben werden: Disk quota exceeded"},
        {"can't close file 'x': Input/output error",
         "Die Datei „x“ kann nicht fertig geschrieben werden: Input/output error"},
        {"can't replace file 'b.txt': Is a directory",
         "Die Datei „b.txt“ kann nicht ersetzt werden: Is a directory"},
        {"can't use 'history.txt': not a plain file",
         "Die Datei „history.txt“ kann nicht benutzt werden: Sie ist keine gewöhnliche Datei."},
        {"can't lock file '.varnwatch.lock': Resource temporarily unavailable",
         "Die Datei „.varnwatch.lock“ kann nicht gesperrt werden: Resource temporarily "
         "unavailable"},
        {"can't rename the older item file of the site to 'http:a.txt': Read-only file system",
         "Die ältere Datei dieser Website kann nicht in „http:a.txt“ umbenannt werden: Read-only "
         "file system"},
        {"can't write a file whose name holds a zero byte",
         "Eine Datei, deren Name ein Null-Byte enthält, kann nicht geschrieben werden."},
        // Failures of a pass that are no file's: the system's why is shown, an exception's
        // English is not.
        {"search pass can't start: " + std::string(std::strerror(EAGAIN)),
         "Die Suche kann nicht beginnen. " + std::string(std::strerror(EAGAIN))},
        {"search pass stopped: std::bad_alloc",
         "Die Suche hat vor ihrem Ende aufgehört; was sie bis dahin fand, ist gemeldet."},
        {"can't append to history",
         "Beim Anhängen an die Datei ist ein unerwarteter Fehler aufgetreten."},
        // A file name may hold the quote and colon that end it; the reason never does.
        {"can't read file 'it's: here.txt': Is a directory",
         "Die Datei „it's: here.txt“ kann nicht gelesen werden: Is a directory"},
        // Bytes of a name that are no UTF-8 stay as they are, shown as the list shows them.
        {"can't read file 'b\xfc"
         "cher.txt': Is a directory",
         "Die Datei „" +
             BytesToDisplay("b\xfc"
                            "cher.txt")
                 .utf8_string() +
             "“ kann nicht gelesen werden: Is a directory"},
        // Anything else is shown as it came rather than lost.
        {"something else", "something else"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(german.DescribeFileError(c.core).utf8_string(), c.said) << c.core;
    }
    EXPECT_EQ(Texts(1).DescribeFileError("can't open file 'a': Permission denied").utf8_string(),
              "The file 'a' cannot be opened: Permission denied");
}

TEST_F(FileErrorLogTest, WhatWasLoggedTogetherComesInOneBoxOfTheProgram) {
    const Texts texts(0);
    ProgramLog log(texts);
    // A directory in the list's place, read as the program reads it.
    ASSERT_EQ(::mkdir("websites.txt", 0700), 0);
    const FileBytes list = ReadFileBytes("websites.txt");
    ASSERT_EQ(list.status, LineFileStatus::unreadable);
    wxLogError("%s", BytesToDisplay(list.error));
    wxLogError("%s", BytesToDisplay("can't write file 'history.txt': Disk quota exceeded"));
    // The same error again, as the next pass meets it while the box waits: told once.
    wxLogError("%s", BytesToDisplay("can't write file 'history.txt': Disk quota exceeded"));
    wxLogInfo("not for the user");
    const wxString expected =
        wxString::FromUTF8("Die Datei „websites.txt“ kann nicht gelesen werden: ") +
        wxString(std::strerror(EISDIR)) +
        wxString::FromUTF8(
            "\n\nDie Datei „history.txt“ kann nicht geschrieben werden: Disk "
            "quota exceeded");
    wxTEST_DIALOG(wxLog::FlushActive(), ExpectMessageBox(wxID_OK, expected, wxOK | wxICON_ERROR));
    // Told once: nothing waits for a second box.
    wxLog::FlushActive();
}
