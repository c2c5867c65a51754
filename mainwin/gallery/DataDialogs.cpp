#include "mainwin/gallery/DataDialogs.h"

#include <cmath>
#include <fstream>

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

#include "core/files/DataFileWriters.h"
#include "core/shared/SettingsStore.h"
#include "dialogs/ASCIIviewer.h"
#include "dialogs/ChoiceMeasType.h"
#include "dialogs/CuSign.h"
#include "dialogs/FileOpForm.h"
#include "dialogs/FolderFileView.h"
#include "dialogs/LoadWinForm.h"
#include "dialogs/MSetup.h"
#include "dialogs/MicCalibWin.h"
#include "dialogs/QuickSettForm.h"
#include "dialogs/SaveWinForm.h"
#include "dialogs/Tweaks.h"
#include "dialogs/WeightAssocForm.h"
#include "mainwin/MainForm.h"
#include "mainwin/gallery/GalleryPictures.h"

namespace velquor::gallery {

namespace {

// The measured impulse response as the files the dialogs show.
void writeDataFiles(const std::string& data) {
    IrSelectionA = {IrPeakIndex1, IrPeakIndex1 + 1023, true};
    const int count = std::min(MLSLength, ImpulseResponseElements - 1);
    SaveImpulseFile(ImpulseResponse1, {}, data + "/Measured.ire", count, InputSampleRate(), "MONO",
                    "Loudspeaker on axis, 1 m\r[W=0.75]");
    SaveImpulseFile(ImpulseResponse1, {}, data + "/Measured 30 deg.ire", count, InputSampleRate(), "MONO", "30 deg");
    std::ofstream(data + "/Positions.txt") << "[On axis] [1]\n[15 deg] [0.75]\n[30 deg] [0.5]\n[45 deg] [0.25]\n";
    std::ofstream mic(data + "/Mic 1234.txt");
    mic << "Microphone 1234 calibration\n";
    for (int i = 0; i <= 60; ++i) {
        const double f = 20.0 * std::pow(10.0, i / 20.0);
        mic << f << " " << (f < 200 ? -3.0 * (200 - f) / 180 : f > 8000 ? 4.0 * (f - 8000) / 16000 : 0.0) << "\n";
    }
}

}  // namespace

bool SaveDataDialogs(TMainForm& main, const QString& folder, const QString& dataFolder) {
    const std::string data = dataFolder.toStdString();
    writeDataFiles(data);
    Settings().WriteString("CalibComp", "DefDataDir", data);

    bool ok = true;
    LoadWinForm->MRUFileName.clear();
    LoadWinForm->Prepare();
    LoadWinForm->Files->SelectFile("Measured.ire");
    LoadWinForm->FileListBox1Click();
    ok = Save(LoadWinForm, folder, "LoadWinForm") && ok;
    LoadWinForm->hide();

    // An impulse-response window to save from.
    main.SetChildWindowFactory([](int) { return new QWidget; });
    main.CreateNewImp();
    ok = SaveWinForm->Prepare() && ok;
    ok = Save(SaveWinForm, folder, "SaveWinForm") && ok;
    SaveWinForm->hide();

    Settings().WriteString("FOptions", "PositWeightAssocFileName", data + "/Positions.txt");
    ok = Save(WeightAssocForm, folder, "WeightAssocForm") && ok;
    WeightAssocForm->RzListBox1->setCurrentRow(1);
    WeightAssocForm->hide();

    FileOpForm->Files->SetFolder(data);
    FileOpForm->FormActivate();
    FileOpForm->SpeedButton3Click();
    ok = Save(FileOpForm, folder, "FileOpForm") && ok;
    FileOpForm->hide();

    ok = Save(MicCalibWin, folder, "MicCalibWin-1") && ok;
    Settings().WriteString("CalibComp", "MicCompsFileManufacturer", data + "/Mic 1234.txt");
    Settings().WriteInteger("CalibComp", "ManufacturerMicInfoLines", 1);
    Settings().WriteInteger("CalibComp", "ManufacturerColumn2", 1);
    Settings().WriteInteger("CalibComp", "MicCompMode", 1);
    MicCalibWin->hide();
    ok = Save(MicCalibWin, folder, "MicCalibWin-2") && ok;
    MicCalibWin->hide();

    ASCIIviewer->ViewFileName = data + "/Mic 1234.txt";
    ok = Save(ASCIIviewer, folder, "ASCIIviewer") && ok;
    ASCIIviewer->hide();

    for (QWidget* w : {static_cast<QWidget*>(CuSign), static_cast<QWidget*>(MSetup),
                       static_cast<QWidget*>(QuickSettForm), static_cast<QWidget*>(Tweaks)}) {
        ok = Save(w, folder, w->objectName().toUtf8().constData()) && ok;
        w->hide();
    }
    ChoiceMeasType->show();
    ChoiceMeasType->Highlight("Selection A in Impulse Response Window");
    ChoiceMeasType->TreeView1Click();
    ok = Save(ChoiceMeasType, folder, "ChoiceMeasType") && ok;
    ChoiceMeasType->hide();

    for (QMdiSubWindow* w : main.MdiArea->subWindowList()) w->close();
    main.SetChildWindowFactory(nullptr);
    return ok;
}

}  // namespace velquor::gallery
