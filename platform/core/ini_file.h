#pragma once
// A read-only ini file: "[Section]" lines open sections, "key=value" lines inside them hold
// the entries. Sections and keys are kept in file order, because language texts are found by
// their position in a section. Names are compared without regard to ASCII letter case; when a
// section or key name occurs twice, lookups by name find the first one. Names and values are
// trimmed of surrounding blanks; a value is the rest of its line after the first "=". A value
// enclosed in a pair of double or single quotes loses them, as the platform's ini functions do,
// so that a text can keep blanks at its ends.
//
// Blank lines and lines starting with ";" are skipped. A line without "=" inside a section is
// a key with an empty value (it still takes a position). Lines before the first section belong
// to no section and are ignored. Line ends may be LF or CR LF; a UTF-8 byte order mark at the
// start is dropped. Text is kept as the bytes of the file.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace varnell {

class IniFile {
public:
    // Files larger than this are refused rather than read into memory.
    static constexpr size_t kMaxFileSize = 16u * 1024u * 1024u;

    IniFile() = default;

    // Parses the text of an ini file held in memory.
    static IniFile fromText(std::string_view text);
    // Reads and parses a file; false (and this object unchanged) when the file cannot be read
    // or is larger than kMaxFileSize.
    bool loadFromFile(const std::string& path);

    // Section names in file order, a repeated header included (as the platform lists them).
    std::vector<std::string> sectionNames() const;
    bool hasSection(std::string_view section) const;
    // Key names of the first section of that name, in file order, repeated keys included;
    // empty when there is no such section.
    std::vector<std::string> keyNames(std::string_view section) const;
    // The values of the keys of the first section of that name, in key order, each looked up
    // by its key name (a repeated name repeats the first one's value): the texts by position.
    std::vector<std::string> values(std::string_view section) const;
    // The value of the first key of that name in the first section of that name, or
    // defaultValue when either is missing.
    std::string value(std::string_view section, std::string_view key,
                      std::string_view defaultValue = {}) const;
    bool hasKey(std::string_view section, std::string_view key) const;

    // True when a and b are equal without regard to ASCII letter case.
    static bool sameName(std::string_view a, std::string_view b);

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        // Folded key name -> position of its first entry.
        std::unordered_map<std::string, size_t> firstKey;
    };

    const Section* findSection(std::string_view name) const;
    static const Entry* findEntry(const Section& section, std::string_view key);

    std::vector<Section> sections_;
    // Folded section name -> position of its first section. The maps keep every lookup
    // constant-time, so that a file of many names reads in linear time.
    std::unordered_map<std::string, size_t> firstSection_;
};

} // namespace varnell
