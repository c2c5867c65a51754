#include "dialogs/settings/MixerCommand.h"

#include <QStandardPaths>
#include <QString>

#include "platform/Paths.h"

namespace velquor {

MixerLaunch MixerCommandOf(int selection, const std::string& externalApplication) {
    switch (selection) {
        case 1:
            for (const char* name : {"pavucontrol", "pavucontrol-qt", "gnome-control-center"}) {
                const QString found = QStandardPaths::findExecutable(name);
                if (!found.isEmpty()) return {found.toStdString(), {}};
            }
            return {};
        case 2: return {(ExecutableFolder() / "bin1" / "Dorvane").string(), {}};
        case 3:
            if (!externalApplication.empty()) return {externalApplication, {}};
            return {{}, "Please select the Mixer Application provided by the audio device manufacturer"};
        default: return {{}, "No Mixer Application selected. click Ok to choose one"};
    }
}

}  // namespace velquor
