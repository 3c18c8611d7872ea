/*
 * Builds the fixed table of the channel editor's controls. Each entry ties a channel field name to
 * a widget object name, a caption and a control kind, plus per-control options. MakeControls fills
 * the table in order, and ChannelControls keeps it as a function-local static that is built on
 * first use. AdmitOffered filters the admit criteria choices by the merged mode of the channels
 * being edited.
 */
#include "codeplug/channels/channel_controls.h"
#include "codeplug/channels/channel_table.h"

namespace {

using Kind = ChannelControlKind;

// "Correct CTCSS / CDCSS " only for analogue channels and "Colour Code " only
// for digital ones; both while the mode is 0 or differs between the channels.
bool AdmitOffered(int64_t admit, const MergedField& mode) {
    // any is true when the edited channels differ in mode or share mode 0. For example, admit
    // value 2 with a single digital mode gives false, and the same value with mixed modes gives
    // true.
    const bool any = !mode.Single() || mode.value == 0;
    if (admit == 2) return any || mode.value == kChannelModeAnalogue;
    if (admit == 3) return any || mode.value == kChannelModeDigital;
    // Admit values other than 2 and 3 are offered whatever the mode.
    return true;
}

// Only field, kind, object name and caption are set. Every other option keeps the ChannelControl
// default unless it is set afterwards on c.back().
ChannelControl Control(Kind kind, const char* field, const char* objectName, const char* caption) {
    ChannelControl c;
    c.field = field;
    c.kind = kind;
    c.objectName = objectName;
    c.caption = caption;
    return c;
}

// Adds the name of the label that goes with the track bar.
ChannelControl Track(const char* field, const char* objectName, const char* labelName, const char* caption) {
    ChannelControl c = Control(Kind::Track, field, objectName, caption);
    c.labelName = labelName;
    return c;
}

std::vector<ChannelControl> MakeControls() {
    std::vector<ChannelControl> c;
    c.push_back(Control(Kind::Frequency, "rx frequency", "RxFrequencyEdit", "Rx Frequency"));
    c.push_back(Control(Kind::Frequency, "tx frequency", "TxFrequencyEdit", "Tx Frequency"));
    c.push_back(Control(Kind::Switch, "mode", "ModeToggleSwitch", "Mode"));
    // Each c.back() option applies to the control pushed just before it.
    c.back().captionOnlyWhenKnown = true;
    c.push_back(Control(Kind::Switch, "bandwidth", "BandwidthToggleSwitch", "Bandwidth"));
    c.back().captionOnlyWhenKnown = true;
    c.push_back(Track("tx power", "TxPowerTrackBar", "TxPowerLabel", "Tx Power"));
    c.push_back(Track("squelch", "SquelchLevelTrackBar", "SquelchLevelLabel", "Squelch"));
    c.push_back(Track("rx ref frequency", "RxRelFreqTrackBar", "RxRelFreqLabel", "Rx Ref Frequency"));
    c.push_back(Track("tx ref frequency", "TxRelFreqTrackBar", "TxRelFreqLabel", "Tx Ref Frequency"));
    c.push_back(Control(Kind::Switch, "repeater slot", "TimeSlotToggleSwitch", "Repeater Slot"));
    c.push_back(Control(Kind::Selector, "colour code", "ColourCodeComboBox", "Colour Code"));
    c.push_back(Control(Kind::Reference, "contact", "ContactNameComboBox", "Contact Name"));
    c.back().upToChannelCapacity = true;
    c.push_back(Control(Kind::Reference, "group list", "GroupListComboBox", "Group List"));
    c.push_back(Control(Kind::Reference, "scan list", "ScanListComboBox", "Scan List"));
    c.back().channelsOnly = true;
    c.push_back(Control(Kind::Reference, "emergency system", "EmergencySystemComboBox", "Emergency System"));
    c.push_back(Control(Kind::Selector, "admit criteria", "AdmitCriteriaComboBox", "Admit Criteria"));
    // Ties the admit criteria choices to the merged "mode" field, which AdmitOffered then filters.
    c.back().otherField = "mode";
    c.back().offered = AdmitOffered;
    c.push_back(Control(Kind::Selector, "in call criteria", "InCallCriteriaComboBox", "In Call Criteria"));
    c.push_back(Control(Kind::Selector, "privacy", "VoiceEncryptionComboBox", "Privacy"));
    c.push_back(Control(Kind::Selector, "rx tone", "CTCSS_DCS_DecodeComboBox", "CTCSS/DCS Decode"));
    c.push_back(Control(Kind::Selector, "tx tone", "CTCSS_DCS_EncodeComboBox", "CTCSS/DCS Encode"));
    c.push_back(Control(Kind::Selector, "qt reverse", "QTReverseComboBox", "QT Reverse"));
    c.push_back(Control(Kind::Selector, "rx signalling system", "RxSignallingSystemComboBox", "Rx Signalling System"));
    c.push_back(Control(Kind::Selector, "tx signalling system", "TxSignallingSystemComboBox", "Tx Signalling System"));
    c.push_back(Control(Kind::Selector, "tx timeout", "TxTimeoutComboBox", "Tx Timeout"));
    c.push_back(Control(Kind::Selector, "tx timeout rekey delay", "TxTimeoutRekeyDelayComboBox", "Tx Timeout Rekey Delay"));
    c.push_back(Control(Kind::Reference, "gps system", "GPSSystemComboBox", "GPS System"));
    c.back().channelsOnly = true;
    // The none item text keeps its trailing space as written.
    c.back().noneItem = "None ";
    c.push_back(Control(Kind::Selector, "dcdm switch", "DCDMSwitchComboBox", "DCDM Switch"));
    c.push_back(Control(Kind::Selector, "non qt/dqt turn off freq", "NonQTComboBox", "Non QT/DQT Turn Off Freq"));
    c.push_back(Control(Kind::Selector, "frequency step", "FrequencyStepComboBox", "Frequency Step"));
    c.push_back(Control(Kind::Switch, "auto scan", "AutoScanToggleSwitch", "Auto Scan"));
    c.push_back(Control(Kind::Switch, "lone worker", "LoneWorkerToggleSwitch", "Lone Worker"));
    c.push_back(Control(Kind::Switch, "allow talk around", "AllowTalkAroundToggleSwitch", "Allow Talk Around"));
    c.push_back(Control(Kind::Switch, "rx only", "RxOnlyToggleSwitch", "Rx Only"));
    c.push_back(Control(Kind::Switch, "private call confirmed", "PrivateCallConfirmedToggleSwitch", "Private Call Confirmed"));
    c.push_back(Control(Kind::Switch, "data call confirmed", "DataCallConfirmedToggleSwitch", "Data Call Confirmed"));
    c.push_back(Control(Kind::Switch, "emergency alarm ack", "EmergencyAlarmAckToggleSwitch", "Emergency Alarm Ack"));
    c.push_back(Control(Kind::Switch, "compressed udp data header", "CompressedUDPDataHeaderToggleSwitch",
                        "Compressed UDP Data Header"));
    c.push_back(Control(Kind::Switch, "display ptt id", "DisplayPTTIDToggleSwitch", "Display PTT ID"));
    c.back().onWhenMixed = true;
    c.push_back(Control(Kind::Switch, "reverse burst/turn off code", "ReverseBurstTurnOffCodeToggleSwitch",
                        "Reverse Burst/Turn Off Code"));
    c.push_back(Control(Kind::Switch, "vox", "VOXToggleSwitch", "VOX"));
    c.push_back(Control(Kind::Switch, "tx gps info", "TxGPSInfoToggleSwitch", "Tx GPS Info"));
    c.back().channelsOnly = true;
    c.push_back(Control(Kind::Switch, "rx gps info", "RxGPSInfoToggleSwitch", "Rx GPS Info"));
    c.back().channelsOnly = true;
    // Adds eight decode switches, with fields "decode 1" to "decode 8" and object names such as
    // "Decode1ToggleSwitch".
    for (int i = 1; i <= 8; ++i) {
        const std::string n = std::to_string(i);
        // The entry is made with empty texts and then filled in, because Control takes const char*
        // while these names are built as std::string.
        c.push_back(Control(Kind::Switch, "", "", ""));
        c.back().field = "decode " + n;
        c.back().objectName = "Decode" + n + "ToggleSwitch";
        c.back().caption = "Decode " + n;
    }
    return c;
}

} // namespace

const std::vector<ChannelControl>& ChannelControls() {
    // Every caller gets a reference to this same vector, which is built once.
    static const std::vector<ChannelControl> controls = MakeControls();
    return controls;
}
