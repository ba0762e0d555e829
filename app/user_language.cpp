#include "app/user_language.h"

#include <wx/translation.h>
#include <wx/uilocale.h>

#include <clocale>

void UseTheUsersLanguage() {
    // Sets the C library's locale from the environment, which GTK's translations follow.
    wxUILocale::UseDefault();
    // The toolkit's own texts come from its catalogue in that language, where installed.
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->AddStdCatalog();
    // Whatever reads or writes a number with the C library reads and writes it as the
    // files and the servers have it, with a point, in every language.
    std::setlocale(LC_NUMERIC, "C");
}
