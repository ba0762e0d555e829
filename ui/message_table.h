// The message table: every text the program shows, in German (0) and English (1).
#pragma once

#include <wx/string.h>

#include <array>
#include <cstddef>

// The messages by name. The value is the message's place in the table; the places stay
// as they are, so a message keeps its number whatever is added around it.
enum class Msg : int {
    programName = 0,
    deleteQuestion = 1,
    searching = 2,
    framesFound = 3,
    changeFound = 4,
    siteFailed = 5,
    countdown = 6,
    keepWatching = 7,
    itemsHint = 8,
    urlTip = 9,
    addButton = 10,
    deleteButton = 11,
    itemsButton = 12,
    searchButton = 13,
    helpMenu = 14,
    infoItem = 15,
    listUnsaved = 40,
    yes = 41,
    no = 42,
    beforeHeading = 52,
    noItem = 53,
    otherChanges = 54,
    arrow = 55,
    andMore = 56,
    alreadyRunning = 61,
    lockFailed = 62,
    changeNotice = 64,
    viewMenu = 67,
    historyItem = 68,
    timeColumn = 69,
    siteColumn = 70,
    beforeColumn = 71,
    nowColumn = 72,
    checked = 73,
    outcomeColumn = 74,
    unchanged = 75,
    changedItems = 76,
    newSite = 77,
    downloadFailed = 78,
    historyUnwritable = 79,
    description = 80,
    oneFailed = 81,
    manyFailed = 82,
    positionColumn = 83,
    alreadyListed = 90,
};

constexpr std::size_t Index(Msg name) { return static_cast<std::size_t>(name); }

using MessageTable = std::array<wxString, 99>;

// Fills the entries of `language`; the others keep what they held.
void FillMessageTable(MessageTable& messages, int language);
