// The gallery tool measures and pictures every window (the mixer companion's
// through its own tool): each picture exists and shows something (no picture
// of one flat colour). The pictures stay in the test folder of the build
// (build/tests/gallery) for a person to look at.

#include <iterator>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include "platform/Paths.h"
#include "tests/support/TestSupport.h"

namespace velquor::test {

TEST(Gallery, WritesOnePictureOfEveryWindowAfterAMeasurement) {
    TempDir folder;
    std::filesystem::create_directories(folder / "config");
    std::filesystem::create_directories(folder / "runtime");
    const std::filesystem::path out = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "gallery";
    std::filesystem::remove_all(out);  // the pictures of an earlier run
    std::filesystem::create_directories(out);
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((folder / "config").string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((folder / "runtime").string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VQ_BIN_DIR", QString::fromStdString(ExecutableFolder().string()));
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(VQ_GALLERY_TOOL, {QString::fromStdString(out.string())});
    ASSERT_TRUE(tool.waitForFinished(120000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    const char* forms[] = {"MainForm",     "MiniSplash",   "InfoWin",      "smsWin",        "BlackBoard",
                           "WeightWin",    "AdjAudioHard", "MLSform",      "ViewOptions",   "FreqViewVal",
                           "OverlayFreq",  "LogRange",     "FreqEdit",     "QualContr",     "MiniInputForm",
                           "CopClip",      "AudioMixer-1", "AudioMixer-2", "AudioMixer-3",  "AudioMixer-4",
                           "RoomAcoustics", "RoomAcousticsTable", "RoomAcousticsGraph", "RoomAcousticsCopClip",
                           "Ombrix-0-TimeData", "Ombrix-1-Power", "Ombrix-2-Impedance", "Ombrix-3-Nyquist",
                           "Ombrix-TS-Input", "Ombrix-TS-Computed",
                           "Settings-General", "Settings-Advanced", "Settings-FFT", "Settings-Compensation",
                           "Settings-Calibration", "Settings-Hardware", "Settings-FileOptions",
                           "Settings-LatencyCalibrated",
                           "LoadWinForm",  "SaveWinForm",  "WeightAssocForm", "FileOpForm", "MicCalibWin-1",
                           "MicCalibWin-2", "ASCIIviewer", "CuSign",       "MSetup",        "QuickSettForm",
                           "ChoiceMeasType", "Tweaks",
                           "Tessaly-FirstSlice", "Tessaly-Waterfall", "Brennic-ThirdOctave1000", "Brennic-Chebyshev",
                           "SpecChild",    "SpecChild-Bars",
                           "AboutWnd",     "SplashForm",   "HelpScreen1",  "HelpScreen2",   "Help001",
                           "Help002",      "TheoForm",     "FormToolHelp", "ManualSetForm", "QuickHelp",
                           "BarPopupMenu1", "BrowseForFolder", "Telvoke",

                           "TimeChild-ImpulseResponse", "TimeChild-Scope", "TimeViewVal", "TimeInputForm",
                           "FreqColorsForm", "TimeColorsForm", "BMPDimensionForm", "FormPrintBitmap", "ViewLargeBMP"};
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, static_cast<int>(std::size(forms)));
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        const QImage picture(QString::fromStdString((out / (std::string(form) + ".png")).string()));
        ASSERT_FALSE(picture.isNull());
        const QRgb first = picture.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < picture.height() && !varied; ++y)
            for (int x = 0; x < picture.width() && !varied; ++x) varied = picture.pixel(x, y) != first;
        EXPECT_TRUE(varied);
    }
}

}  // namespace velquor::test
