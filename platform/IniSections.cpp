/*
 * Keeps parsed sections in a vector, in file order, with a hash index from name to position beside
 * it. Lookup by name goes through the index alone; hash and equality both fold ASCII case, so
 * spellings that differ only in case meet in one entry. An insertion at the front or a removal
 * shifts positions, so both rebuild the index.
 */
#include "platform/IniSections.h"

#include <atomic>

namespace velquor::ini {

namespace {

std::atomic<std::uint64_t> nameComparisons{0};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameName(const std::string& a, const std::string& b) {
    nameComparisons.fetch_add(1, std::memory_order_relaxed);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::size_t SectionList::NameHash::operator()(const std::string& name) const {
    std::size_t h = 14695981039346656037ull;  // FNV-1a over the lower-case bytes
    for (char c : name) h = (h ^ static_cast<unsigned char>(Lower(c))) * 1099511628211ull;
    return h;
}

Section* SectionList::find(const std::string& name) {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &items_[it->second];
}

Section& SectionList::append(const std::string& name) {
    items_.push_back(Section{name, {}, true});
    // The position is taken after the push, hence the minus one. emplace would keep an older entry
    // of the same name.
    index_.emplace(name, items_.size() - 1);
    // The reference holds only until the list next grows or shrinks.
    return items_.back();
}

Section& SectionList::preamble() {
    if (items_.empty() || items_.front().header) {
        items_.insert(items_.begin(), Section{"", {}, false});
        reindex();
    }
    return items_.front();
}

void SectionList::erase(const std::string& name) {
    const auto it = index_.find(name);
    if (it == index_.end()) return;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(it->second));
    reindex();
}

void SectionList::reindex() {
    index_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].header) index_.emplace(items_[i].name, i);
}

}  // namespace velquor::ini

namespace velquor::testing_hooks {
std::uint64_t IniNameComparisons() { return ini::nameComparisons.load(std::memory_order_relaxed); }
}  // namespace velquor::testing_hooks
