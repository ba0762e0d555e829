// The names of the program's own files in the folder it works in, each spelt once: an
// item file must never take one of them. The downloads are told the cookie file's name
// (BatchSettings::cookieFile) by the pass.
#pragma once

// The user's list of addresses, one a line.
inline constexpr char kSiteListFile[] = "websites.txt";

// The cookies every download starts from, read from the working directory and never
// written.
inline constexpr char kCookieFile[] = "C.TXT";

// A record of what changed: one line per changed watched position.
inline constexpr char kHistoryFile[] = "history.txt";
