#pragma once
// "View Image": the exported picture at full size in a scroll box.

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

namespace velquor {

class TViewLargeBMP : public QDialog {
public:
    explicit TViewLargeBMP(QWidget* parent = nullptr);

    void SetImage(const QImage& image);
    QLabel* Image1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QPushButton* Button1 = nullptr;  // "Close", kept centred

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace velquor
