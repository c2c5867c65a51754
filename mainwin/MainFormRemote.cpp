// TMainForm: the remote commands that Telvoke sends (start or stop the
// synchronous cycle, export the impulse response as text or WAV).


#include <algorithm>
#include <cmath>

#include "core/files/DataFileWriters.h"
#include "core/shared/SettingsStore.h"
#include "core/shared/SharedTypes.h"
#include "mainwin/ImpulseProcessing.h"
#include "mainwin/MainForm.h"
#include "platform/MessageBox.h"
#include "platform/ProgramMessages.h"

namespace velquor {

namespace {

constexpr const char* RemoteComment = "Remote exporting";

std::string ChannelText() { return PcmInChannels == 1 ? "MONO" : "STEREO"; }

// The largest magnitude among the elements 0..frames - 1 that the WAV file holds. The peak
// variables cannot stand in: their search starts at element 1, so a peak moved to element 0
// is missed, and editing the data leaves them behind.
Extended ExportedPeak(const ImpulseResponseData& response, int frames) {
    const auto end = response.begin() + std::clamp(frames, 0, static_cast<int>(response.size()));
    Extended peak = 0;
    for (auto it = response.begin(); it != end; ++it) peak = std::max(peak, std::fabs(*it));
    return peak;
}

}  // namespace

void TMainForm::openRemoteSocket() {
    remoteSocket_ = std::make_unique<ProgramMessageReceiver>("Velquor", MessageHandle(), IsRemoteCommand);
}

void TMainForm::closeRemoteSocket() { remoteSocket_.reset(); }

void TMainForm::RemoteCommand(std::intptr_t code) {
    if (code == StartSyncRecPlay) {
        SampAndMLS();
        return;
    }
    if (code != SaveImpulseTxt && code != SaveImpulseWav) return;  // other codes are ignored
    const std::string name = Settings().ReadString("Shared", "SaveFileName", "");
    if (name.empty()) {
        MessageDlg("ERROR: no saving name from remote", MsgType::Error);
        return;
    }
    const int frames = RecordingFrames();
    if (code == SaveImpulseTxt) {
        ExportImpulseText(ImpulseResponse1, ImpulseResponse2, name, frames + 1, PcmInSamplingFrequency,
                          static_cast<std::uint8_t>(10 * PcmInChannels), 80, ChannelText(), RemoteComment);
    } else {
        // The recording's frames, 0..F - 1 (not frames up to a byte count), their own peak at SaveWavMaxVal.
        ExportImpulseWav(ImpulseResponse1, ImpulseResponse2, name, 0, frames - 1, PcmInSamplingFrequency,
                         static_cast<std::uint8_t>(PcmInBits * PcmInChannels / 8),
                         static_cast<std::uint8_t>(PcmInBits), ChannelText(), RemoteComment,
                         ExportedPeak(ImpulseResponse1, frames), ExportedPeak(ImpulseResponse2, frames),
                         SaveWavMaxVal);
    }
}

}  // namespace velquor
