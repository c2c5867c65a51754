// TSpecChild: the tool-bar buttons that open dialogs or act on the data.

#include <filesystem>

#include <QToolButton>

#include "core/host/GraphHost.h"
#include "core/scales/MeasurementKinds.h"
#include "core/shared/SharedTypes.h"
#include "graphs/FreqEdit.h"
#include "graphs/FreqEditOperation.h"
#include "graphs/FreqGraphValues.h"
#include "graphs/FreqPlotExport.h"
#include "graphs/FreqViewVal.h"
#include "graphs/FreqWindowForms.h"
#include "graphs/GraphSubWindow.h"
#include "graphs/InverseTransform.h"
#include "graphs/LogRange.h"
#include "graphs/OverlayFreq.h"
#include "graphs/PluginFormsAround.h"
#include "graphs/PluginInfoBox.h"
#include "graphs/QualContr.h"
#include "graphs/FreqChild.h"
#include "graphs/ViewOptions.h"
#include "platform/MessageBox.h"

namespace velquor {

void TSpecChild::SpeedButton12Click() {
    if (MeasurementBusy() || !ViewOptions) return;
    const int tag = Tag();
    ViewOptions->Tag = tag;
    ViewOptions->ViewState = ViewState;
    ViewOptions->PluginFileName = IsPluginKind(tag) ? PluginTable[static_cast<std::size_t>(tag)].FileName : "";
    int result = QDialog::Rejected;
    {
        PluginFormsAround minimised;
        result = ViewOptions->exec();
    }
    if (result != QDialog::Accepted) return;
    if (FreqViewVal && FreqViewVal->isVisible()) FreqViewVal->close();
    LoadViewOptions(tag);
    if (SpeedButton50->isChecked()) AutoScaleClick();
    else RefreshGraph();
}

void TSpecChild::SpeedButton5Click() {
    if (!FreqViewVal) return;
    if (FreqViewVal->isVisible()) {
        FreqViewVal->close();
        return;
    }
    const int tag = Tag();
    FreqViewVal->ViewState = ViewState;
    FreqViewVal->Tag = tag;
    const std::optional<int> bank = KnownBankOfMeasurementKind(tag);
    const FreqExtremes whole = bank ? FindExtremes(tag, ViewState, *bank, true) : FreqExtremes{0, 0, 0, 0};
    FreqViewVal->ScaleBottom = whole.Min;
    FreqViewVal->ScaleTop = whole.Max == 0 ? 1 : whole.Max;
    FreqViewVal->show();
}

void TSpecChild::SpeedButton6Click() { ShowPluginInfoBox(Tag()); }

void TSpecChild::SpeedButton1Click() {
    InverseTransformSelection(Tag());
    if (GraphHost* host = CurrentGraphHost()) host->RefreshTimeWindows(this);
    RefreshGraph();
}

void TSpecChild::FreqOverButtonClick() {
    if (OverlayFreq) {
        if (FreqOverButton->isChecked()) {
            OverlayFreq->Tag = Tag();
            OverlayFreq->show();
        } else {
            OverlayFreq->close();
        }
    }
    RefreshGraph();
}

void TSpecChild::UserScaleClick() {
    if (UserScale->isChecked() && LogRange) LogRange->exec();
    RefreshGraph();
}

void TSpecChild::EditClick() {
    if (!FreqEdit || FreqEdit->exec() != QDialog::Accepted) return;
    // A kind without a bank of its own was reported when it was drawn.
    if (const std::optional<int> bank = KnownBankOfMeasurementKind(Tag())) {
        ApplyFrequencyEdit(*bank, FreqEditValues);
        RefreshGraph();
    }
}

void TSpecChild::QCcontrolButtonClick() {
    if (QCcontrolButton->isChecked()) {
        showQcGlyph();
        if (QualContr) QualContr->exec();
        for (const std::string& file : {QualityControl.UpperFile, QualityControl.LowerFile}) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec)) continue;
            QCcontrolButton->setChecked(false);
            MessageDlg("File " + file + " not found. Quality Control disabled", MsgType::Error);
        }
    }
    showQcGlyph();
    RefreshGraph();
}

void TSpecChild::SpeedButton2Click() {
    if (FreqWindowImageDialogs.GraphColours) FreqWindowImageDialogs.GraphColours();
}

QImage TSpecChild::ExportImage(int width, int height) const {
    return RenderFreqPlotImage(Tag(), ViewState, Controls, Extremes, width, height);
}

void TSpecChild::PrintSaveBMPClick(bool saveMode) {
    const FreqImageDialogs& d = FreqWindowImageDialogs;
    if (MeasurementBusy() || !d.ChooseImageSize || !d.ShowImage) return;
    const QSize size = d.ChooseImageSize();
    if (size.isEmpty()) return;
    d.ShowImage(ExportImage(size.width(), size.height()), saveMode);
}

}  // namespace velquor
