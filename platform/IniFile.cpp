#include "platform/IniFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <csignal>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/NumberFormat.h"

namespace velquor {

namespace {

using ini::SameName;

std::string ErrnoText(const std::string& what, const std::filesystem::path& p, int err) {
    return what + " " + p.string() + ": " + std::strerror(err);
}

enum class ReadResult { Ok, Missing, Failed };

// Only a regular file is read: a FIFO or a device in its place would block
// the read or never end.
ReadResult ReadWholeFile(const std::filesystem::path& p, std::string& out, std::string& error) {
    out.clear();
    struct stat before {};
    if (::stat(p.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        error = p.string() + " is not a regular file";
        return ReadResult::Failed;
    }
    int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = ErrnoText("cannot open", p, errno);
        return ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = p.string() + " is not a regular file";
        ::close(fd);
        return ReadResult::Failed;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrnoText("cannot read", p, errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The advisory lock on "<file>.lock"; released when the object ends.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& p) {
        fd_ = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0) { error_ = ErrnoText("cannot open the lock file", p, errno); return; }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            error_ = ErrnoText("cannot lock", p, errno);
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    ~FileLock() { if (fd_ >= 0) ::close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool ok() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

// A file the user marked read-only (no write permission for us, or none at
// all) is kept: renaming a new file over it would ignore the mark.
bool IsReadOnly(const std::filesystem::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return false;
    return ::access(target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0;
}

constexpr const char* TemporaryInfix = ".tmp.";
constexpr std::time_t StaleTemporarySeconds = 3600;

// True for "<name>.tmp.<pid>.<count>", our temporary name of a write of `name`.
bool IsTemporaryOf(const std::string& file, const std::string& name, pid_t& pid) {
    const std::string prefix = name + TemporaryInfix;
    if (file.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string rest = file.substr(prefix.size());
    const std::size_t dot = rest.find('.');
    auto digits = [](const std::string& t) {
        return !t.empty() && t.size() < 10 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (dot == std::string::npos || !digits(rest.substr(0, dot)) || !digits(rest.substr(dot + 1))) return false;
    pid = static_cast<pid_t>(std::stol(rest.substr(0, dot)));
    return true;
}

// Removes the temporaries that killed writes left beside target: only ours by
// name and owner, and only where the writer is gone or the file is an hour
// old. Runs under the file's lock, so no write of ours is under way.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
    std::error_code ec;
    const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    const std::string name = target.filename().string();
    const std::time_t now = std::time(nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        pid_t pid = 0;
        if (!IsTemporaryOf(entry.path().filename().string(), name, pid)) continue;
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        const bool writerGone = pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
        const bool old = now - st.st_mtime > StaleTemporarySeconds;
        if (writerGone || old) ::unlink(entry.path().c_str());
    }
}

// Writes text to a fresh file beside target and renames it over target.
bool ReplaceFile(const std::filesystem::path& target, const std::string& text, std::string& error) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path tmp = target;
    tmp += TemporaryInfix + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) { error = ErrnoText("cannot create", tmp, errno); return false; }
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);  // keep the file's mode
    bool ok = WriteAll(fd, text);
    int err = errno;
    if (ok && ::fsync(fd) != 0) { ok = false; err = errno; }
    if (::close(fd) != 0 && ok) { ok = false; err = errno; }
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        error = ErrnoText("cannot replace", target, errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (!ok) {
        error = ErrnoText("cannot write", tmp, err);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

IniFile::IniFile(std::filesystem::path path, std::vector<std::string> volatileSections)
    : path_(std::move(path)), volatileSections_(std::move(volatileSections)) {
    for (auto& s : volatileSections_) s = Trimmed(s);
    Reload();
}

// ---- text form ---------------------------------------------------------------

IniFile::SectionList IniFile::parse(const std::string& text) {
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
    for (auto& e : section.entries)
        if (!e.raw && SameName(e.key, key)) return &e;
    return nullptr;
}

void IniFile::apply(SectionList& sections, const Change& c) {
    if (c.eraseSection) {
        sections.erase(c.section);
        return;
    }
    Section* s = sections.find(c.section);
    if (!c.hasValue) {
        if (!s) return;
        auto& es = s->entries;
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
    if (ReadWholeFile(path_, text, error) == ReadResult::Failed) {
        lastError_ = error;
        return;
    }
    sections_ = parse(text);
    for (const auto& c : pending_) apply(sections_, c);
}

void IniFile::refreshSection(const std::string& name) {
    std::string text, error;
    if (ReadWholeFile(path_, text, error) == ReadResult::Failed) return;  // keep what memory holds
    SectionList disk = parse(text);
    SectionList one;
    if (Section* d = disk.find(name)) one.append(d->name).entries = std::move(d->entries);
    for (const auto& c : pending_)
        if (SameName(c.section, name)) apply(one, c);
    const Section* fresh = one.find(name);
    Section* mine = sections_.find(name);
    if (!fresh) {
        if (mine) sections_.erase(name);
    } else if (mine) {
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
    std::filesystem::path lockPath = path_;
    lockPath += ".lock";
    FileLock lock(lockPath);

    std::string text, error;
    ReadResult r = ReadWholeFile(target, text, error);
    if (r == ReadResult::Failed) {
        lastError_ = error;
        return false;
    }
    SectionList disk = parse(text);
    for (const auto& c : pending_) apply(disk, c);
    std::string updated = format(disk);
    // Nothing to change on disk: done, even where the folder cannot be written.
    bool unchanged = (r == ReadResult::Ok && updated == text) || (r == ReadResult::Missing && updated.empty());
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
    sections_ = std::move(disk);
    pending_.clear();
    lastError_.clear();
    return true;
}

// ---- reading -----------------------------------------------------------------

const std::string* IniFile::lookup(const std::string& sectionName, const std::string& keyName) {
    const std::string section = Trimmed(sectionName), key = Trimmed(keyName);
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
    if (batchDepth_ > 0) return true;
    return flush();
}

bool IniFile::EndUpdate() {
    if (batchDepth_ > 0) --batchDepth_;
    if (batchDepth_ > 0 || pending_.empty()) return true;
    return flush();
}

bool IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    return mutate(section, key, &value, false);
}

bool IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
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

bool IniFile::EraseSection(const std::string& section) { return mutate(section, "", nullptr, true); }

bool IniFile::DeleteKey(const std::string& section, const std::string& key) {
    return mutate(section, key, nullptr, false);
}

}  // namespace velquor
