#pragma once
// The parsed form of an INI file: sections in file order, each found by its
// name (without regard to case) through a hash index, so that reading and
// writing a file of many sections takes time in proportion to its size.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace velquor::ini {

// raw: a line kept as written (comment or other non key=value text; held in key).
struct Entry {
    std::string key, value;
    bool raw = false;
};

// header false: the lines before the first section.
struct Section {
    std::string name;
    std::vector<Entry> entries;
    bool header = true;
};

// Names compare without regard to ASCII case.
bool SameName(const std::string& a, const std::string& b);

class SectionList {
public:
    // The headed section of that name, or nullptr.
    Section* find(const std::string& name);
    // Appends an empty headed section; the name must be new.
    Section& append(const std::string& name);
    // The lines before the first section, created at the front on first use.
    Section& preamble();
    void erase(const std::string& name);
    const std::vector<Section>& sections() const { return items_; }

private:
    struct NameHash {
        std::size_t operator()(const std::string& name) const;
    };
    struct NameEqual {
        bool operator()(const std::string& a, const std::string& b) const { return SameName(a, b); }
    };
    void reindex();

    std::vector<Section> items_;
    std::unordered_map<std::string, std::size_t, NameHash, NameEqual> index_;  // headed sections only
};

}  // namespace velquor::ini

namespace velquor::testing_hooks {
// Section and key names compared so far in this process, by every INI file:
// the work that reading and writing a file costs.
std::uint64_t IniNameComparisons();
}  // namespace velquor::testing_hooks
