/*
 * Turns the map of known pages into the hidden file's bytes and back again. ReadValidatorFile
 * checks the format line, splits each line at its tabs and checks every field. Any flaw drops the
 * whole file, not just one entry. ValidatorFileBytes writes the same layout back out.
 */
#include "watch/validator_file.h"

#include <string_view>
#include <vector>

#include "watch/line_file.h"
#include "watch/text_hash.h"

namespace {

// Names the format and its version; a file that does not begin with it is not ours.
constexpr std::string_view kFirstLine = "varnwatch validators 1\n";
// The length of HashText's output, so an AddressKey passes IsKey.
constexpr size_t kKeyDigits = 32;

bool IsKey(std::string_view field) {
    if (field.size() != kKeyDigits) return false;
    for (const char c : field) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The fields of a line between its tabs.
std::vector<std::string_view> FieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    // When no tab is left, `tab - start` with npos makes substr take the rest of the line. So
    // "a\tb" gives "a" and "b", an empty line gives one empty field, and a trailing tab gives an
    // empty last field.
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

bool IsValidatorField(std::string_view field) {
    return field.empty() || IsSendableValidator(field);
}

}  // namespace

std::string AddressKey(const std::string& address) { return HashText(address); }

KnownPages ReadValidatorFile(const std::string& path) {
    const FileBytes file = ReadFileBytes(path);
    if (file.status != LineFileStatus::ok) return {};
    std::string_view rest(file.bytes);
    if (rest.substr(0, kFirstLine.size()) != kFirstLine) return {};
    rest.remove_prefix(kFirstLine.size());
    KnownPages pages;
    while (!rest.empty()) {
        // Every line ends with a line feed: one without it was cut short.
        const size_t end = rest.find('\n');
        if (end == std::string_view::npos) return {};
        const std::vector<std::string_view> fields = FieldsOf(rest.substr(0, end));
        rest.remove_prefix(end + 1);
        // An entry with neither an ETag nor a Last-Modified date gives the server nothing to ask
        // with, so it counts as damage.
        if (fields.size() != 4 || !IsKey(fields[0]) || !IsKey(fields[1]) ||
            !IsValidatorField(fields[2]) || !IsValidatorField(fields[3]) ||
            (fields[2].empty() && fields[3].empty())) {
            return {};
        }
        KnownPage page{std::string(fields[1]),
                       PageValidators{std::string(fields[2]), std::string(fields[3])}};
        // A key seen twice means the file is not one this code wrote.
        if (!pages.emplace(std::string(fields[0]), std::move(page)).second) return {};
    }
    return pages;
}

std::string ValidatorFileBytes(const KnownPages& pages) {
    std::string bytes(kFirstLine);
    // A std::map iterates by key, so the same pages always give the same bytes.
    for (const auto& [key, page] : pages) {
        bytes += key + '\t' + page.finalAddressKey + '\t' + page.validators.etag + '\t' +
                 page.validators.lastModified + '\n';
    }
    return bytes;
}
