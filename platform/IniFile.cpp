/*
 * Keeps an INI file's sections in memory, answers reads from there and records writes as changes.
 * mutate checks a change, applies it to memory and queues it in pending_; flush reads the file
 * again, replays the queue on what it finds and replaces the file, so other programs' edits to
 * other keys survive. A failed flush keeps the queue, and the next one tries again. Volatile
 * sections are read afresh from disk at each access, with the queued changes laid on top.
 */
#include "platform/IniFile.h"

#include <algorithm>
#include <system_error>

#include "platform/IniDisk.h"
#include "platform/NumberFormat.h"

namespace velquor {

namespace {

using ini::FileLock;
using ini::IsReadOnly;
using ini::ReadResult;
using ini::ReadWholeFile;
using ini::RemoveStaleTemporaries;
using ini::ReplaceFile;
using ini::SameName;

}  // namespace

IniFile::IniFile(std::filesystem::path path, std::vector<std::string> volatileSections)
    : path_(std::move(path)), volatileSections_(std::move(volatileSections)) {
    // Trimmed because the names compared with them, from the file and from callers, are trimmed
    // too.
    for (auto& s : volatileSections_) s = Trimmed(s);
    Reload();
}

// ---- text form ---------------------------------------------------------------

IniFile::SectionList IniFile::parse(const std::string& text) {
    // Lines that are no key and value pair, comments among them, are kept as raw entries:
    // findEntry passes over them and format writes them back in their place. Blank lines and the
    // spaces around keys and values are dropped.
    SectionList sections;
    Section* current = nullptr;  // stays valid until the next section is added
    std::size_t pos = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;  // UTF-8 byte-order mark
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = Trimmed(text.substr(pos, end - pos));  // also drops the CR of CRLF
        pos = end + 1;
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            std::string name = Trimmed(line.substr(1, line.size() - 2));
            current = sections.find(name);  // a repeated section continues the first
            if (!current) current = &sections.append(name);
            continue;
        }
        if (!current) current = &sections.preamble();
        // The first '=' divides the line, so "a=b=c" is key "a" with value "b=c".
        std::size_t eq = line.find('=');
        Entry e;
        if (line.front() == ';' || eq == std::string::npos || eq == 0 || !current->header) {
            e.key = line;
            e.raw = true;
        } else {
            e.key = Trimmed(line.substr(0, eq));
            e.value = Trimmed(line.substr(eq + 1));
            if (e.key.empty()) { e.key = line; e.value.clear(); e.raw = true; }
        }
        current->entries.push_back(std::move(e));
    }
    return sections;
}

std::string IniFile::format(const SectionList& sections) {
    std::string out;
    // Stays false through entries that stand before the first header, so no blank line is put
    // after them. flush compares this text with the file, so a file spaced differently counts as
    // changed.
    bool afterSection = false;
    for (const auto& s : sections.sections()) {
        if (s.header) {
            if (afterSection) out += '\n';  // one blank line between sections
            out += '[' + s.name + "]\n";
            afterSection = true;
        }
        for (const auto& e : s.entries) {
            if (e.raw) out += e.key + '\n';
            else out += e.key + '=' + e.value + '\n';
        }
    }
    return out;
}

IniFile::Entry* IniFile::findEntry(Section& section, const std::string& key) {
    // The first of several equal keys wins. The pointer holds only until the section's entries are
    // added to or removed.
    for (auto& e : section.entries)
        if (!e.raw && SameName(e.key, key)) return &e;
    return nullptr;
}

void IniFile::apply(SectionList& sections, const Change& c) {
    // Runs on the memory copy, on freshly read disk content and on the single section of
    // refreshSection. Repeating a change does no harm: a set overwrites the same value, and an
    // erase finds nothing more.
    if (c.eraseSection) {
        sections.erase(c.section);
        return;
    }
    Section* s = sections.find(c.section);
    if (!c.hasValue) {
        if (!s) return;
        auto& es = s->entries;
        // Removes each entry with this key, since a remaining duplicate would show up as the value
        // at the next read. The section stays, even when it has no keys left.
        es.erase(std::remove_if(es.begin(), es.end(),
                                [&](const Entry& e) { return !e.raw && SameName(e.key, c.key); }),
                 es.end());
        return;
    }
    if (!s) s = &sections.append(c.section);
    if (Entry* e = findEntry(*s, c.key)) {
        e->value = c.value;
    } else {
        s->entries.push_back(Entry{c.key, c.value, false});
    }
}

// ---- disk --------------------------------------------------------------------

bool IniFile::isVolatile(const std::string& section) const {
    for (const auto& v : volatileSections_)
        if (SameName(v, section)) return true;
    return false;
}

void IniFile::Reload() {
    std::string text, error;
    // An unreadable file leaves memory as it was, while a missing one counts as empty.
    if (ReadWholeFile(path_, text, error) == ReadResult::Failed) {
        lastError_ = error;
        return;
    }
    sections_ = parse(text);
    // The parsed text lacks the changes not yet written, so they are applied again; otherwise a
    // reload would lose them.
    for (const auto& c : pending_) apply(sections_, c);
}

void IniFile::refreshSection(const std::string& name) {
    std::string text, error;
    if (ReadWholeFile(path_, text, error) == ReadResult::Failed) return;  // keep what memory holds
    SectionList disk = parse(text);
    // The section is built aside from the disk and the queued changes, and memory is touched only
    // once the result is known. A queued erase leaves the list empty, and then the section goes
    // from memory too.
    SectionList one;
    if (Section* d = disk.find(name)) one.append(d->name).entries = std::move(d->entries);
    for (const auto& c : pending_)
        if (SameName(c.section, name)) apply(one, c);
    const Section* fresh = one.find(name);
    Section* mine = sections_.find(name);
    if (!fresh) {
        if (mine) sections_.erase(name);
    } else if (mine) {
        // Filled in place, so the section keeps its position in the list.
        mine->name = fresh->name;
        mine->entries = fresh->entries;
    } else {
        sections_.append(fresh->name).entries = fresh->entries;
    }
}

bool IniFile::flush() {
    // The file itself when path_ is a symbolic link: replacing the link would cut it.
    std::filesystem::path target = path_;
    std::error_code ec;
    if (std::filesystem::is_symlink(path_, ec)) {
        auto resolved = std::filesystem::canonical(path_, ec);
        if (!ec) target = resolved;
    }
    const auto parent = target.parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            lastError_ = "cannot create the folder " + parent.string() + ": " + ec.message();
            return false;
        }
    }
    // The lock is a file of its own because the rename puts a new file under the target's name: a
    // lock on the old one would no longer keep other writers out.
    std::filesystem::path lockPath = path_;
    lockPath += ".lock";
    // A failed lock is no error yet. It matters only if there turns out to be something to write.
    FileLock lock(lockPath);

    std::string text, error;
    ReadResult r = ReadWholeFile(target, text, error);
    if (r == ReadResult::Failed) {
        lastError_ = error;
        return false;
    }
    SectionList disk = parse(text);
    // If another program has meanwhile set x=5 in a section and the queue holds y=1 for it, both
    // are in the result. For the same key, the queued value wins.
    for (const auto& c : pending_) apply(disk, c);
    std::string updated = format(disk);
    // Nothing to change on disk: done, even where the folder cannot be written.
    bool unchanged = (r == ReadResult::Ok && updated == text) || (r == ReadResult::Missing && updated.empty());
    // Once per object, at the first flush that gets the lock; without the lock, another writer's
    // temporary could still be in use.
    if (lock.ok() && !temporariesChecked_) {
        RemoveStaleTemporaries(target);
        temporariesChecked_ = true;
    }
    if (!unchanged) {
        if (!lock.ok()) {
            lastError_ = lock.error();
            return false;
        }
        if (r == ReadResult::Ok && IsReadOnly(target)) {
            lastError_ = target.string() + " is read-only";
            return false;
        }
        if (!ReplaceFile(target, updated, error)) {
            lastError_ = error;
            return false;
        }
    }
    // Memory takes over the merged content, so other programs' changes become visible here as
    // well. The queue is cleared only at this point, which is why each failure above keeps it.
    sections_ = std::move(disk);
    pending_.clear();
    lastError_.clear();
    return true;
}

// ---- reading -----------------------------------------------------------------

const std::string* IniFile::lookup(const std::string& sectionName, const std::string& keyName) {
    const std::string section = Trimmed(sectionName), key = Trimmed(keyName);
    // A refresh may replace the entries, so it has to come before the search. The pointer returned
    // leads into sections_ and lasts only until the next refresh or change; callers copy or
    // convert the value at once.
    if (isVolatile(section)) refreshSection(section);
    Section* s = sections_.find(section);
    if (!s) return nullptr;
    Entry* e = findEntry(*s, key);
    return e ? &e->value : nullptr;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) {
    const std::string* v = lookup(section, key);
    return v ? *v : def;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) {
    const std::string* v = lookup(section, key);
    return v ? StrToIntDef(*v, def) : def;
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) {
    const std::string* v = lookup(section, key);
    if (!v) return def;
    try {
        // Any number other than 0 is true. Text that StrToInt refuses with invalid_argument gives
        // the default, just as a missing key does.
        return StrToInt(*v) != 0;
    } catch (const std::invalid_argument&) {
        return def;
    }
}

long double IniFile::ReadFloat(const std::string& section, const std::string& key, long double def) {
    const std::string* v = lookup(section, key);
    return v ? StrToFloatDef(*v, def) : def;
}

bool IniFile::SectionExists(const std::string& sectionName) {
    const std::string section = Trimmed(sectionName);
    if (isVolatile(section)) refreshSection(section);
    return sections_.find(section) != nullptr;
}

bool IniFile::ValueExists(const std::string& section, const std::string& key) {
    return lookup(section, key) != nullptr;
}

std::vector<std::string> IniFile::ReadSections() {
    // A volatile section may have appeared on disk or gone from it, so these are refreshed before
    // the names are collected.
    for (const auto& v : volatileSections_) refreshSection(v);
    std::vector<std::string> names;
    for (const auto& s : sections_.sections())
        if (s.header) names.push_back(s.name);
    return names;
}

std::vector<std::string> IniFile::ReadSection(const std::string& sectionName) {
    const std::string section = Trimmed(sectionName);
    if (isVolatile(section)) refreshSection(section);
    std::vector<std::string> keys;
    if (Section* s = sections_.find(section))
        for (const auto& e : s->entries)
            if (!e.raw) keys.push_back(e.key);
    return keys;
}

// ---- writing -----------------------------------------------------------------

bool IniFile::validate(const std::string& section, const std::string* key, const std::string* value) {
    // Refuses what parse would read back differently. A key "x=y" with value 1 would be stored as
    // "x=y=1" and return as key "x" with value "y=1"; a leading '[' or ';' could turn the line
    // into a header or a comment. A null key or value means the change has none.
    auto hasBreak = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
    if (section.empty() || hasBreak(section)) {
        lastError_ = "invalid section name \"" + section + "\"";
        return false;
    }
    if (key && (key->empty() || hasBreak(*key) || key->find('=') != std::string::npos || key->front() == '[' ||
                key->front() == ';')) {
        lastError_ = "invalid key name \"" + *key + "\" in section " + section;
        return false;
    }
    if (value && hasBreak(*value)) {
        lastError_ = "the value of " + section + "/" + (key ? *key : std::string()) +
                     " holds a line break, which an INI file cannot store";
        return false;
    }
    return true;
}

bool IniFile::mutate(const std::string& sectionName, const std::string& keyName, const std::string* value,
                     bool eraseSection) {
    Change c;
    // Names and values are trimmed as parse does it, so memory holds what a later read of the file
    // would give.
    c.section = Trimmed(sectionName);
    c.eraseSection = eraseSection;
    if (!eraseSection) c.key = Trimmed(keyName);
    if (value) {
        c.value = Trimmed(*value);
        c.hasValue = true;
    }
    if (!validate(c.section, eraseSection ? nullptr : &c.key, value ? &c.value : nullptr)) return false;
    apply(sections_, c);  // memory first: it keeps the change even when the disk refuses it
    pending_.push_back(std::move(c));
    // Within a batch, changes only gather until the outermost EndUpdate writes them in one go.
    // True then means accepted, not yet on disk.
    if (batchDepth_ > 0) return true;
    return flush();
}

bool IniFile::EndUpdate() {
    if (batchDepth_ > 0) --batchDepth_;
    // Inner ends of nested batches write nothing. A call without an open batch leaves the depth at
    // 0 but still writes changes that an earlier failed flush left queued.
    if (batchDepth_ > 0 || pending_.empty()) return true;
    return flush();
}

bool IniFile::KeepsValue(const std::string& value) {
    // True if the value would come back exactly as given: " 5" is stored as "5", so it does not
    // qualify.
    return value.find_first_of("\r\n") == std::string::npos && Trimmed(value) == value;
}

bool IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    return mutate(section, key, &value, false);
}

bool IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    // Numbers and flags are stored as text and take the same path as strings.
    const std::string text = IntToStr(value);
    return mutate(section, key, &text, false);
}

bool IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    const std::string text = value ? "1" : "0";
    return mutate(section, key, &text, false);
}

bool IniFile::WriteFloat(const std::string& section, const std::string& key, long double value) {
    const std::string text = FloatToStr(value);
    return mutate(section, key, &text, false);
}

// The empty key passes because mutate neither stores nor checks a key when a whole section is
// erased.
bool IniFile::EraseSection(const std::string& section) { return mutate(section, "", nullptr, true); }

bool IniFile::DeleteKey(const std::string& section, const std::string& key) {
    // A null value without the section flag is what marks a change as a deletion. Deleting a key
    // that does not exist is no error.
    return mutate(section, key, nullptr, false);
}

}  // namespace velquor
