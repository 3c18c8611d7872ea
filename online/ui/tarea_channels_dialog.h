#pragma once
#include <QDialog>
#include "online/area_channels.h"

class QCheckBox;
class QComboBox;
struct c_codeplug;

// "Channels for this area": how the repeaters become channels, zones and scan
// lists (grouping, channels per repeater, transmit contact and RX group list
// of the new channels, a scan list per zone).
class TAreaChannelsDialog : public QDialog {
    Q_OBJECT
public:
    TAreaChannelsDialog(c_codeplug& slot, const std::string& area, int repeaters, QWidget* parent = nullptr);
    AreaOptions Options() const;

private:
    std::string area;
    QComboBox *ZoneByComboBox = nullptr, *ChannelsPerRepeaterComboBox = nullptr, *ContactComboBox = nullptr,
              *GroupListComboBox = nullptr;
    QCheckBox* ScanListsCheckBox = nullptr;
};
