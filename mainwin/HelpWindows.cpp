#include "mainwin/HelpWindows.h"

#include <QLabel>
#include <QTextDocument>
#include <QVBoxLayout>

#include "mainwin/ExternalPrograms.h"

namespace velquor {

THelpForm *HelpScreen1 = nullptr, *HelpScreen2 = nullptr, *Help001 = nullptr, *Help002 = nullptr,
          *TheoForm = nullptr, *FormToolHelp = nullptr;

namespace {

std::string Escaped(const char* text) { return QString(text).toHtmlEscaped().toStdString(); }

const char* SelectionProcedure =
    "<p><b>Selection Procedure:</b></p><ol><li>Press the selection button of the window</li>"
    "<li>Move the mouse pointer to the start of the data to analyse</li><li>Press the left mouse button</li>"
    "<li>Drag to the end of the data to analyse</li><li>Release the mouse button</li>"
    "<li>Check the selected length in the status line</li><li>Press the selection button again to finish</li></ol>";

std::string MeasuringHtml(bool impulse) {
    const std::vector<std::string> first =
        impulse ? std::vector<std::string>{"Open the Impulse Response Window", "Set appropriate measuring options",
                                           "Start the measurement (SYNC Rec and Play)",
                                           "Open  \"Selection A in Impulse Response\" frequency analysis window",
                                           "Select a portion of Impulse Response data for frequency analysis"}
                : std::vector<std::string>{"Open the Scope Window", "Set appropriate measuring options",
                                           "Start the measurement (SYNC Rec and Play) or the REC button",
                                           "Open  \"Selection in Time\" frequency analysis window",
                                           "Select a portion of Scope data for frequency analysis"};
    std::string html;
    for (const std::string& s : first) html += "<p>" + QString::fromStdString(s).toHtmlEscaped().toStdString() + "</p>";
    html += SelectionProcedure;
    html += "<p>Press F5 to refresh</p><p>" + Escaped("Disable \"Y Autoscale\" option") +
            " in the Frequency Window</p><p>Now a measurement cycle can be performed (Repeat or Average)</p>";
    return html;
}

std::string ConnectionsHtml() {
    return "<h3>Loudspeaker Measurement</h3><p>Audio card LINE OUT &rarr; power amplifier &rarr; loudspeaker "
           "&hellip; microphone &rarr; microphone preamplifier (if required) &rarr; audio card LINE IN</p>"
           "<h3>Electrical Device Transfer Function Measurement</h3><p>Audio card LINE OUT &rarr; device under test "
           "&rarr; audio card LINE IN</p><h3>Audio Card Test and Calibration</h3><p>Audio card LINE OUT &rarr; audio "
           "card LINE IN</p>";
}

std::string LinksHtml() {
    const QString url = QString::fromStdString(MakerPagesUrl()).toHtmlEscaped();
    std::string html;
    for (const char* topic : {"Manual download", "On-line manual", "F.A.Q.", "Tips", "MLS theory basics",
                              "Application notes", "Bibliography", "On-line ordering"})
        html += "<p><a href=\"" + url.toStdString() + "\">" + topic + "</a></p>";
    return html;
}

std::string ExamplesHtml() {
    std::string html;
    for (const char* example : {"Ideal LTI (Linear Time Invariant) System Measurement", "Loudspeaker Measurement",
                                "Simple Low-Pass Filter Measurement"})
        html += std::string("<h3>") + Escaped(example) +
                "</h3><p>Impulse Response &rarr; Fourier Analysis FFT &rarr; Frequency Response</p>";
    return html;
}

std::string ToolbarHtml() {
    std::string html = "<table>";
    for (const ToolbarReferenceLine& line : ToolbarReferenceLines()) {
        html += "<tr><td><b>" + std::to_string(line.number) + "</b></td><td>";
        for (std::size_t i = 0; i < line.rows.size(); ++i)
            html += (i ? "<br>" : "") + QString::fromStdString(line.rows[i]).toHtmlEscaped().toStdString();
        if (!line.redText.empty()) html += " <font color=\"red\">" + line.redText + "</font>";
        html += "</td></tr>";
    }
    return html + "</table>";
}

template <typename... Args>
QWidget* Make(THelpForm*& variable, Args&&... args) {
    variable = new THelpForm(std::forward<Args>(args)...);
    return variable;
}

}  // namespace

THelpForm::THelpForm(QWidget* parent, const char* objectName, const char* caption, const std::string& html,
                     bool white)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* content = new QLabel(QString::fromStdString(html), this);
    content->setObjectName("Content");
    content->setTextFormat(Qt::RichText);
    content->setWordWrap(true);
    // Links lead to the maker's pages, opened by the desktop.
    connect(content, &QLabel::linkActivated, this, [](const QString& url) { OpenDocument(url.toStdString()); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(content);
    if (white) setStyleSheet("background: white;");
    resize(520, sizeHint().height());
}

std::string THelpForm::ContentText() const {
    QTextDocument doc;
    doc.setHtml(findChild<QLabel*>("Content")->text());
    return doc.toPlainText().toStdString();
}

const std::vector<ToolbarReferenceLine>& ToolbarReferenceLines() {
    static const std::vector<ToolbarReferenceLine> lines = {
        {1, {"Open Data file"}, ""},
        {2, {"Save Data file"}, ""},
        {3, {"Open Scope Data window"}, ""},
        {4, {"Open Impulse Response Data window"}, ""},
        {5, {"Open Frequency Domain Data window, plugins, FFT of selected ",
             "Scope Data or FFT of selected Impulse Response Data "}, ""},
        {6, {"Open Settings window (General, Advanced, FFT, ", "Compensation, Calibration, Hardware, File Options)"},
         ""},
        {7, {"Measurement Setup (Geometry)"}, ""},
        {8, {"Open Audio Mixer"}, ""},
        {9, {"Open Measurement information and status window"}, ""},
        {10, {"Show/Hide Control Bar"}, ""},
        {11, {"Start the sampling engine without starting the signal generator"}, "RECORD AUDIO"},
        {12, {"Start the signal generator without starting the sampling engine"}, "PLAY SIGNAL"},
        {13, {"Start the signal generator and the sampling engine synchronously"}, "PLAY SIGNAL AND RECORD AUDIO"},
        {14, {"Number of measurement cycles performed before", "stopping the sampling engine"}, ""},
        {15, {"Windows Cascade"}, ""},
        {16, {"Windows Tile"}, ""},
        {17, {"Windows Minimize"}, ""},
        {18, {"Refresh of plots and/or perform FFT operations"}, ""},
        {19, {"Open Help file"}, ""},
        {20, {"Exit"}, ""},
        {21, {"Link to the maker's web site"}, ""},
    };
    return lines;
}

QWidget* CreateHelpScreen1(QWidget* main) {
    return Make(HelpScreen1, main, "HelpScreen1", "Measuring and Analyzing an Impulse Response", MeasuringHtml(true));
}
QWidget* CreateHelpScreen2(QWidget* main) {
    return Make(HelpScreen2, main, "HelpScreen2", "Measuring and Analyzing Scope Data", MeasuringHtml(false));
}
QWidget* CreateHelp001(QWidget* main) { return Make(Help001, main, "Help001", "Audio Connections", ConnectionsHtml()); }
QWidget* CreateHelp002(QWidget* main) { return Make(Help002, main, "Help002", "More Info...", LinksHtml()); }
QWidget* CreateTheoForm(QWidget* main) { return Make(TheoForm, main, "TheoForm", "Examples", ExamplesHtml()); }
QWidget* CreateFormToolHelp(QWidget* main) {
    return Make(FormToolHelp, main, "FormToolHelp", "Toolbar Reference", ToolbarHtml(), true);
}

void ForgetHelpWindows() {
    HelpScreen1 = HelpScreen2 = Help001 = Help002 = TheoForm = FormToolHelp = nullptr;
}

std::vector<THelpForm*> QuickHelpForms() { return {HelpScreen1, HelpScreen2, Help001, Help002, TheoForm}; }

}  // namespace velquor
