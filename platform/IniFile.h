#pragma once
// Settings store and INI files: one class for both.
//
// Sections hold keys; every value is text. Section and key names are matched
// without regard to case and written literally, in the order they were first
// written. CRLF and LF line ends are both read; files are written with LF.
//
// Every write goes to disk at once: under an advisory lock (flock on the file
// "<name>.lock" beside it) the file is read again, only the written key is
// changed, and the result replaces the file atomically (temporary file +
// rename). So two programs that share one file never lose each other's keys,
// and a crash never leaves a half-written file.
//
// Reads come from memory, except for the sections named "volatile" (the
// settings store's "Shared"), whose reads re-read the file first.
//
// A write that cannot reach the disk keeps the value in memory; Write*
// returns false and lastError() says why. Threads: one thread per object.

#include <filesystem>
#include <string>
#include <vector>

namespace velquor {

class IniFile {
public:
    explicit IniFile(std::filesystem::path path, std::vector<std::string> volatileSections = {});

    const std::filesystem::path& path() const { return path_; }

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def);
    // Text that is not a whole decimal number (after trimming) reads as def.
    int ReadInteger(const std::string& section, const std::string& key, int def);
    // Any non-zero integer is true; text that is no integer reads as def.
    bool ReadBool(const std::string& section, const std::string& key, bool def);
    // Accepts a point or a comma as decimal separator; anything else reads as def.
    long double ReadFloat(const std::string& section, const std::string& key, long double def);

    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool WriteInteger(const std::string& section, const std::string& key, int value);
    bool WriteBool(const std::string& section, const std::string& key, bool value);  // "1" / "0"
    bool WriteFloat(const std::string& section, const std::string& key, long double value);  // FloatToStr, point

    bool SectionExists(const std::string& section);
    bool ValueExists(const std::string& section, const std::string& key);
    std::vector<std::string> ReadSections();
    std::vector<std::string> ReadSection(const std::string& section);  // key names, in file order
    bool EraseSection(const std::string& section);
    bool DeleteKey(const std::string& section, const std::string& key);

    // Re-reads the file from disk (values written by another program appear).
    void Reload();

    const std::string& lastError() const { return lastError_; }

private:
    struct Entry { std::string key, value; };
    struct Section { std::string name; std::vector<Entry> entries; };

    bool isVolatile(const std::string& section) const;
    Section* findSection(std::vector<Section>& sections, const std::string& name);
    Entry* findEntry(Section& section, const std::string& key);
    const std::string* lookup(const std::string& section, const std::string& key);
    bool mutate(const std::string& section, const std::string& key, const std::string* value, bool eraseSection);

    static std::vector<Section> parse(const std::string& text);
    static std::string format(const std::vector<Section>& sections);

    std::filesystem::path path_;
    std::vector<std::string> volatileSections_;
    std::vector<Section> sections_;
    std::string lastError_;
};

}  // namespace velquor
