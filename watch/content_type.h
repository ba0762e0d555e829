// What the Content-Type of an answer says about its body.
#pragma once

#include <string>
#include <string_view>

struct ContentType {
    std::string mediaType;  // "text/html": lowered, without its parameters; "" when none
    std::string charset;    // the charset parameter, lowered and unquoted; "" when none
};

// The header's value as the server sent it, such as `text/html; charset="UTF-16"`.
ContentType ParseContentType(std::string_view header);

// Whether an answer of this media type (as ParseContentType gives it) holds no text:
// an image, sound, video, a font, a PDF, an archive or other binary data. Anything not
// plainly one of those counts as text, an SVG image (XML) too.
bool IsBinaryMediaType(std::string_view mediaType);
