#pragma once
// A titled group of radio buttons with an item index, as the settings pages
// use them. Setting the index by code runs no handler; a user's click runs
// the one given to OnClick.

#include <QGroupBox>
#include <QStringList>
#include <functional>

class QButtonGroup;

namespace velquor {

class RadioGroup : public QGroupBox {
public:
    RadioGroup(const QString& title, const QStringList& items, QWidget* parent, bool horizontal = false);
    int ItemIndex() const;
    void SetItemIndex(int index);  // -1 or out of range: none checked
    void OnClick(std::function<void()> handler) { onClick_ = std::move(handler); }
    // For tests and the gallery: clicks item `index` as a user would.
    void ClickItem(int index);

private:
    QButtonGroup* buttons_;
    std::function<void()> onClick_;
};

}  // namespace velquor
