#pragma once
// TWeightAssocForm: picks a weight for the file operations from a
// position/weight list file ("[position] [weight]" a line).

#include <functional>
#include <string>
#include <vector>

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace velquor {

struct PositionWeight {
    std::string position;
    std::string weightText;  // empty: no complete second bracket pair (weight 0)
};
// The position is between the first "[" and "]"; the weight between the first
// "[" and "]" found from the second character after that "]" on.
PositionWeight ParsePositionWeightLine(const std::string& line);

class TWeightAssocForm : public QDialog {
public:
    explicit TWeightAssocForm(QWidget* parent = nullptr);

    double SelectedWeight = 0;  // 0 = none

    // Chooses the list file (Set); empty = cancelled. Defaults to a file dialog.
    std::function<std::string(const std::string& folder)> chooseFile;

    void FormShow();  // reads the list file named in the settings
    void ListClick(int row);
    void Button1Click();   // "Get"
    void Button2Click();   // "Cancel/Close"
    void Button20Click();  // "Set"
    void Button21Click();  // "Canc"

    QListWidget *RzListBox1 = nullptr, *RzListBox2 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button20 = nullptr, *Button21 = nullptr;
    QLineEdit* Edit1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillLists();
    static int selectedRow(const QListWidget* list);  // -1: none
};

extern TWeightAssocForm* WeightAssocForm;

}  // namespace velquor
