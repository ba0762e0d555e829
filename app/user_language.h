// The toolkit's own texts in the user's language, from the environment as the desktop
// sets it (LANG, LC_MESSAGES, LANGUAGE): the buttons of its boxes, the text field's
// menu, the names of keys. The program's own texts stay German.
#pragma once

// Once at start-up, before any window. Numbers keep the C form in every language.
void UseTheUsersLanguage();
