#include "dialogs/ASCIIviewer.h"

#include <fstream>

#include <QEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/MicCompensationGraph.h"
#include "platform/MessageBox.h"

namespace velquor {

TASCIIviewer* ASCIIviewer = nullptr;

TASCIIviewer::TASCIIviewer(QWidget* parent) : QDialog(parent) {
    setObjectName("ASCIIviewer");
    setWindowTitle("ASCII Data Viewer");
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->viewport()->installEventFilter(this);
    Button1 = new QPushButton("Ok", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit1);
    layout->addWidget(Button1, 0, Qt::AlignRight);
    resize(520, 420);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TASCIIviewer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ReadFile();
}

void TASCIIviewer::ReadFile() {
    RichEdit1->clear();
    std::ifstream in(ViewFileName);
    std::string line, text;
    int n = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += NumberedLine(++n, line) + "\n";
    }
    RichEdit1->setPlainText(QString::fromLocal8Bit(text.c_str()));
    if (n >= 1024) MessageDlg(TooManyPointsText, MsgType::Error);
}

bool TASCIIviewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RichEdit1->viewport() && event->type() == QEvent::MouseButtonPress) {
        MessageDlg("This is only a file viewer. For modifying the file, please use an external editor.",
                   MsgType::Warning);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace velquor
