// A failed file operation in the user's words. The core words each one alike (see
// watch/posix_io.h): "can't <what> '<file>': <why>", the why from the C library, which
// says it in the user's language, or one of a few words of the core's own.
#include <algorithm>
#include <array>
#include <string_view>

#include "ui/display_text.h"
#include "ui/texts.h"

namespace {

struct FileErrorRow {
    std::string_view core;  // what failed, as the core begins its text
    const wchar_t* german;  // %1% the file, %2% why
    const wchar_t* english;
};

// Longer beginnings first, where one begins another.
constexpr std::array kFileErrors{
    FileErrorRow{"can't rename the older item file of the site to",
                 L"Die ältere Datei dieser Website kann nicht in „%1%“ umbenannt werden: %2%",
                 L"The older file of this website cannot be renamed to '%1%': %2%"},
    FileErrorRow{"can't open file", L"Die Datei „%1%“ kann nicht geöffnet werden: %2%",
                 L"The file '%1%' cannot be opened: %2%"},
    FileErrorRow{"can't read file", L"Die Datei „%1%“ kann nicht gelesen werden: %2%",
                 L"The file '%1%' cannot be read: %2%"},
    FileErrorRow{"can't create file", L"Die Datei „%1%“ kann nicht angelegt werden: %2%",
                 L"The file '%1%' cannot be created: %2%"},
    FileErrorRow{"can't write file", L"Die Datei „%1%“ kann nicht geschrieben werden: %2%",
                 L"The file '%1%' cannot be written: %2%"},
    FileErrorRow{"can't close file", L"Die Datei „%1%“ kann nicht fertig geschrieben werden: %2%",
                 L"The file '%1%' cannot be written to its end: %2%"},
    FileErrorRow{"can't replace file", L"Die Datei „%1%“ kann nicht ersetzt werden: %2%",
                 L"The file '%1%' cannot be replaced: %2%"},
    FileErrorRow{"can't lock file", L"Die Datei „%1%“ kann nicht gesperrt werden: %2%",
                 L"The file '%1%' cannot be locked: %2%"},
    FileErrorRow{"can't use", L"Die Datei „%1%“ kann nicht benutzt werden: %2%",
                 L"The file '%1%' cannot be used: %2%"},
};

struct ReasonRow {
    std::string_view core;
    const wchar_t* german;
    const wchar_t* english;
};

// The core's own words for why; every other why is the C library's.
constexpr std::array kReasons{
    ReasonRow{"not a regular file", L"Sie ist keine gewöhnliche Datei.",
              L"It is not a regular file."},
    ReasonRow{"not a plain file", L"Sie ist keine gewöhnliche Datei.",
              L"It is not a regular file."},
    ReasonRow{"larger than ", L"Sie ist größer als %1% MB.", L"It is larger than %1% MB."},
};

// What the core and the pass's runner say of failures that are no file's: the text as it
// begins; a why may follow after ": ".
struct OtherErrorRow {
    std::string_view core;
    const wchar_t* german;
    const wchar_t* english;
    // Whether the why is the C library's, in the user's language, and is shown; one from
    // an exception is the library's English and is not.
    bool showsWhy;
};

constexpr std::array kOtherErrors{
    OtherErrorRow{"can't write a file whose name holds a zero byte",
                  L"Eine Datei, deren Name ein Null-Byte enthält, kann nicht geschrieben werden.",
                  L"A file whose name holds a zero byte cannot be written.", false},
    OtherErrorRow{"search pass can't start", L"Die Suche kann nicht beginnen.",
                  L"The search cannot begin.", true},
    OtherErrorRow{"search pass stopped",
                  L"Die Suche hat vor ihrem Ende aufgehört; was sie bis dahin fand, ist gemeldet.",
                  L"The search stopped before its end; what it found until then is told.", false},
    OtherErrorRow{"can't append to history",
                  L"Beim Anhängen an die Datei ist ein unerwarteter Fehler aufgetreten.",
                  L"An unexpected error came up while appending to the file.", false},
};

const wchar_t* InLanguage(const wchar_t* german, const wchar_t* english, int language) {
    return language == 1 ? english : german;
}

wxString ReasonToDisplay(std::string_view why, int language) {
    for (const ReasonRow& row : kReasons) {
        if (!why.starts_with(row.core)) continue;
        // "larger than 64 MB": the number is the one place a reason carries.
        std::string_view rest = why.substr(row.core.size());
        rest = rest.substr(0, rest.find(' '));
        return FillPlaceholders(InLanguage(row.german, row.english, language),
                                BytesToDisplay(std::string(rest)), {}, {}, {});
    }
    return BytesToDisplay(std::string(why));
}

}  // namespace

wxString Texts::DescribeFileError(const std::string& error) const {
    const std::string_view text = error;
    for (const OtherErrorRow& row : kOtherErrors) {
        const std::string_view rest = text.substr(std::min(text.size(), row.core.size()));
        if (!text.starts_with(row.core) || !(rest.empty() || rest.starts_with(": "))) continue;
        wxString said = InLanguage(row.german, row.english, m_language);
        if (row.showsWhy && !rest.empty())
            said += wxS(" ") + BytesToDisplay(std::string(rest.substr(2)));
        return said;
    }
    for (const FileErrorRow& row : kFileErrors) {
        if (!text.starts_with(row.core) || !text.substr(row.core.size()).starts_with(" '")) {
            continue;
        }
        // The file's name may hold anything; the why that follows it holds no "': ".
        const size_t fileStart = row.core.size() + 2;
        const size_t fileEnd = text.rfind("': ");
        if (fileEnd == std::string_view::npos || fileEnd < fileStart) break;
        return FillPlaceholders(
            InLanguage(row.german, row.english, m_language),
            BytesToDisplay(std::string(text.substr(fileStart, fileEnd - fileStart))),
            ReasonToDisplay(text.substr(fileEnd + 3), m_language), {}, {});
    }
    // A text the core words otherwise is shown as it is rather than lost.
    return BytesToDisplay(error);
}
