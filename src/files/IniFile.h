#pragma once
// A settings file held whole in memory: read at once, changed there, written back at once.
//
// The file has section lines ("[Name]") and key lines ("Key=Value"). Reading drops comment
// lines (";..."), empty lines and lines before the first section, so they are gone after the
// next write. Sections and keys are matched without regard to ASCII letter case. A key that
// exists is replaced where it stands, a new key goes to the end of its section, and a new
// section to the end of the file. Every section is written followed by one empty line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace files {

class TIniFile {
public:
    // An empty file that belongs to no path (UpdateFile then fails).
    TIniFile() = default;
    // Reads path when it names an existing file; a missing file (or a folder of that name)
    // gives an empty one, so the first UpdateFile creates it.
    // Throws platform::EFOpenError when the file exists but cannot be read, and
    // platform::EFTooLargeError when it holds more than SettingsFileLimit.
    explicit TIniFile(std::string path);

    const std::string& FileName() const { return path_; }

    // Replaces the whole content with the parsed lines / gives the lines UpdateFile writes.
    void SetLines(const std::vector<std::string>& lines);
    std::vector<std::string> Lines() const;

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;

    // The value as written after "=", surrounding blanks removed; def when the key is missing.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // A decimal number, or a hexadecimal one after "$" or "0x"; anything else gives def.
    std::int32_t ReadInteger(const std::string& section, const std::string& key, std::int32_t def) const;
    // Read as an integer; any value other than 0 is true.
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;

    // Line breaks in value become blanks so one value can never turn into several lines.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, std::int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    // Removes the key (nothing when it is missing); the section stays, even when left empty.
    void DeleteKey(const std::string& section, const std::string& key);

    // Writes the whole text to FileName, atomically. Throws platform::EFCreateError.
    void UpdateFile() const;

    // The integer forms ReadInteger accepts; nullopt for anything else, and for numbers
    // outside 32 bits (hexadecimal ones up to 8 digits, taken as two's complement).
    static std::optional<std::int32_t> ParseInteger(const std::string& text);

private:
    struct Entry {
        std::string key;  // for a line without "=", the whole line
        std::string value;
        bool plain = false;  // a line without "=", written back as it was
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    const Section* findSection(const std::string& name) const;
    Section& sectionForWrite(const std::string& name);  // adds the section at the end when missing
    const Entry* findEntry(const std::string& section, const std::string& key) const;

    std::string path_;
    std::vector<Section> sections_;
};

}  // namespace files
