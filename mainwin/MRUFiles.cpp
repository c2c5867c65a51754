#include "mainwin/MRUFiles.h"

#include <algorithm>
#include <fstream>

#include <QAction>
#include <QMenu>
#include <QString>

#include "platform/IniDisk.h"

namespace velquor {

namespace {

std::string Lower(const std::string& s) { return QString::fromStdString(s).toLower().toStdString(); }

std::string DoubledAmpersands(const std::string& s) {
    return QString::fromStdString(s).replace("&", "&&").toStdString();
}

}  // namespace

TMRUFiles::TMRUFiles(QObject* owner) : QObject(owner) { setObjectName("MRUFiles"); }

void TMRUFiles::AddFile(const std::string& fileName) {
    if (fileName.empty()) return;
    const std::string key = Lower(fileName);
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (Lower(*it) == key) {
            entries_.erase(it);
            break;
        }
    trimTo(maxEntries_ - 1);
    entries_.insert(entries_.begin(), fileName);
    buildMenuItems();
}

void TMRUFiles::trimTo(int keep) {
    keep = std::max(keep, 0);
    while (static_cast<int>(entries_.size()) > keep) entries_.erase(entries_.begin() + keep);
}

void TMRUFiles::LoadFromFile(const std::filesystem::path& path) {
    entries_.clear();
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) entries_.push_back(line);
    }
    buildMenuItems();
}

void TMRUFiles::SaveToFile(const std::filesystem::path& path) const {
    std::error_code ec;
    // Nothing to remember and nothing remembered: no file appears.
    if (entries_.empty() && !std::filesystem::exists(path, ec)) return;
    if (ini::IsReadOnly(path)) return;  // a list the user locked stays as it is
    std::string text;
    for (const std::string& e : entries_) text += e + '\n';
    // Written beside and renamed over: a save cut short leaves the old list whole.
    std::string error;
    ini::ReplaceFile(path, text, error);
}

void TMRUFiles::SetMaxEntries(int max) {
    maxEntries_ = std::clamp(max, 0, 255);
    trimTo(maxEntries_ - 1);
    buildMenuItems();
}

void TMRUFiles::SetNumbered(bool numbered) {
    numbered_ = numbered;
    buildMenuItems();
}

void TMRUFiles::SetMenuItem(QAction* item) {
    clearMenuItems();
    menuItem_ = item;
    buildMenuItems();
}

std::string TMRUFiles::Caption(int i) const {
    const std::string entry = DoubledAmpersands(entries_[static_cast<std::size_t>(i)]);
    if (!numbered_) return entry;
    if (i <= 9) return "&" + std::to_string(i + 1) + " " + entry;
    return "  " + entry;
}

void TMRUFiles::clearMenuItems() {
    // Later: the clicked item may be the one emitting right now.
    for (QAction* a : inserted_) {
        if (auto* menu = qobject_cast<QMenu*>(a->parent())) menu->removeAction(a);
        a->deleteLater();
    }
    inserted_.clear();
}

void TMRUFiles::buildMenuItems() {
    clearMenuItems();
    if (!menuItem_) return;
    QMenu* menu = qobject_cast<QMenu*>(menuItem_->parent());
    if (!menu) return;
    const QList<QAction*> actions = menu->actions();
    const qsizetype at = actions.indexOf(menuItem_);
    QAction* before = at + 1 < actions.size() ? actions[at + 1] : nullptr;
    if (!entries_.empty()) {
        auto* separator = new QAction(menu);
        separator->setSeparator(true);
        menu->insertAction(before, separator);
        inserted_.push_back(separator);
    }
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        auto* a = new QAction(QString::fromStdString(Caption(i)), menu);
        a->setObjectName(QString("MRUEntry%1").arg(i));
        a->setStatusTip(QString("Opens %1").arg(QString::fromStdString(entries_[static_cast<std::size_t>(i)])));
        const std::string entry = entries_[static_cast<std::size_t>(i)];
        connect(a, &QAction::triggered, this, [this, entry] {
            if (OnClick) OnClick(entry);
        });
        menu->insertAction(before, a);
        inserted_.push_back(a);
    }
}

}  // namespace velquor
