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
// returns false and lastError() says why. Such a change stays pending and is
// written again with the next write that succeeds. A read-only file is never
// replaced, and only a regular file is read (a FIFO or a device in its place
// reads as a failure, never blocks). The first write also removes the
// temporary files that killed writes of this file left behind.
// Threads: one thread per object.
//
// Names and values are trimmed of surrounding blanks (as INI files read them).
// A value holding a line break, or a key holding '=' or starting with '[' or
// ';', cannot be stored in the file: such a write stores nothing and returns
// false. Comment lines (';') of a file are kept when it is rewritten.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/IniSections.h"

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
    // Whether a value is stored as it is: without a line break and without blanks at either end,
    // which are dropped (a file name written with them would come back as another name).
    static bool KeepsValue(const std::string& value);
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

    // Between BeginUpdate and EndUpdate writes change memory only; EndUpdate
    // writes them all at once (one lock, one rename). Nested pairs count.
    // EndUpdate returns false when that write failed (lastError says why).
    void BeginUpdate() { ++batchDepth_; }
    bool EndUpdate();

    const std::string& lastError() const { return lastError_; }

private:
    using Entry = ini::Entry;
    using Section = ini::Section;
    using SectionList = ini::SectionList;
    // One change: value set (hasValue), key deleted, or whole section erased.
    struct Change { std::string section, key, value; bool hasValue = false, eraseSection = false; };

    bool isVolatile(const std::string& section) const;
    static Entry* findEntry(Section& section, const std::string& key);
    const std::string* lookup(const std::string& section, const std::string& key);
    bool mutate(const std::string& section, const std::string& key, const std::string* value, bool eraseSection);

    static SectionList parse(const std::string& text);
    static std::string format(const SectionList& sections);
    static void apply(SectionList& sections, const Change& change);

    bool validate(const std::string& section, const std::string* key, const std::string* value);
    bool flush();                                  // writes the pending changes under the lock
    void refreshSection(const std::string& name);  // volatile reads

    std::filesystem::path path_;
    std::vector<std::string> volatileSections_;
    SectionList sections_;
    std::vector<Change> pending_;  // changes not yet on disk (a write failed)
    std::string lastError_;
    int batchDepth_ = 0;
    bool temporariesChecked_ = false;  // stale temporaries of killed writes removed once
};

}  // namespace velquor
