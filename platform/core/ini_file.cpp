/*
 * Parses ini text into sections and entries held in file order, and answers lookups by name from
 * maps beside them. Parsing fills both in one pass: a folded name maps to the index of its first
 * occurrence, while the vectors keep repeats too. Loading from disk reads the whole file and hands
 * it to the same parser. Queries fold the name they are given in the same way, so stored names
 * keep their spelling and still match in either case.
 */
#include "ini_file.h"

#include "regular_file.h"

#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace varnell {

namespace {

// Line feed is missing because lines are already split at it; carriage return is here so that CR
// LF line ends are trimmed away.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A value enclosed in one pair of equal quotes, without them.
std::string_view unquoted(std::string_view s) {
    // The size test keeps a lone quote from counting as both ends of a pair. Only the outer pair
    // goes: "a"b" becomes a"b.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

char lowerAscii(char c) {
    // Bytes outside A to Z pass through unchanged, so UTF-8 letters beyond ASCII match only when
    // their bytes are equal.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The name in the form names are compared in.
std::string folded(std::string_view name) {
    std::string result(name);
    for (char& c : result)
        c = lowerAscii(c);
    return result;
}

} // namespace

bool IniFile::sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

IniFile IniFile::fromText(std::string_view text) {
    IniFile ini;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    Section* current = nullptr;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        // The last line may have no line feed. Without this case npos + 1 would wrap to 0, nothing
        // would be removed and the loop would not end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // For "[Main]" the bracket is at 5, so 4 characters from position 1 are taken. Without
            // a closing bracket the rest of the line is the name.
            const std::string_view name =
                trimmed(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            // The index is read before the push, so it is the new section's own position;
            // try_emplace leaves an earlier section's index in place.
            ini.firstSection_.try_emplace(folded(name), ini.sections_.size());
            ini.sections_.push_back(Section{std::string(name), {}, {}});
            // Taken afresh after each push, since growth of the vector may move the sections.
            current = &ini.sections_.back();
            continue;
        }
        if (!current)
            continue;
        const size_t eq = line.find('=');
        const std::string_view key =
            eq == std::string_view::npos ? line : trimmed(line.substr(0, eq));
        // Trimming comes before unquoting, so blanks inside the quotes survive.
        const std::string_view value = eq == std::string_view::npos
                                           ? std::string_view()
                                           : unquoted(trimmed(line.substr(eq + 1)));
        current->firstKey.try_emplace(folded(key), current->entries.size());
        current->entries.push_back(Entry{std::string(key), std::string(value)});
    }
    return ini;
}

bool IniFile::loadFromFile(const std::string& path) {
    // Only a regular file is read: a named pipe under the name cannot block the start.
    const int fd = OpenRegularFileForReading(path.c_str());
    if (fd < 0)
        return false;
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    const std::unique_ptr<std::FILE, Closer> file(::fdopen(fd, "rb"));
    // The stream owns the descriptor only once fdopen succeeds; until then it must be closed by
    // hand.
    if (!file) {
        ::close(fd);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 0 ||
        static_cast<unsigned long long>(st.st_size) > kMaxFileSize)
        return false;
    std::string text(static_cast<size_t>(st.st_size), '\0');
    // A short read fails here, before the assignment below, so the old contents stay.
    if (!text.empty() && std::fread(text.data(), 1, text.size(), file.get()) != text.size())
        return false;
    *this = fromText(text);
    return true;
}

// The pointer leads into sections_ and holds only until the object is loaded anew or assigned.
const IniFile::Section* IniFile::findSection(std::string_view name) const {
    const auto it = firstSection_.find(folded(name));
    return it == firstSection_.end() ? nullptr : &sections_[it->second];
}

const IniFile::Entry* IniFile::findEntry(const Section& section, std::string_view key) {
    const auto it = section.firstKey.find(folded(key));
    return it == section.firstKey.end() ? nullptr : &section.entries[it->second];
}

std::vector<std::string> IniFile::sectionNames() const {
    std::vector<std::string> names;
    names.reserve(sections_.size());
    for (const Section& section : sections_)
        names.push_back(section.name);
    return names;
}

bool IniFile::hasSection(std::string_view section) const {
    return findSection(section) != nullptr;
}

std::vector<std::string> IniFile::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    if (const Section* s = findSection(section)) {
        names.reserve(s->entries.size());
        for (const Entry& entry : s->entries)
            names.push_back(entry.key);
    }
    return names;
}

std::vector<std::string> IniFile::values(std::string_view section) const {
    std::vector<std::string> result;
    if (const Section* s = findSection(section)) {
        result.reserve(s->entries.size());
        // The lookup cannot miss, as parsing registers each key it stores. Entries a=1 and A=2
        // give 1 and 1.
        for (const Entry& entry : s->entries)
            result.push_back(findEntry(*s, entry.key)->value);
    }
    return result;
}

std::string IniFile::value(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const {
    // A key present with an empty value returns that empty text, not the default.
    if (const Section* s = findSection(section))
        if (const Entry* entry = findEntry(*s, key))
            return entry->value;
    return std::string(defaultValue);
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const {
    const Section* s = findSection(section);
    return s && findEntry(*s, key);
}

} // namespace varnell
