#pragma once
#include <QString>

class CCommon;
class QWidget;
class TEditorPage;

// The sixteen tabs of the main window, in their order.
enum EditorTab {
    TAB_BASIC = 0, TAB_GENERAL, TAB_MENUS, TAB_BUTTONS, TAB_TEXT_MESSAGES, TAB_PRIVACY, TAB_EMERGENCY,
    TAB_CONTACTS, TAB_REPEATERS, TAB_RX_GROUPS, TAB_ZONES, TAB_SCAN_LISTS, TAB_CHANNELS, TAB_DTMF, TAB_GPS,
    TAB_VFO, TAB_COUNT
};

// The caption of a tab ("Basic", "General", ...).
QString EditorTabCaption(int tabIndex);

// Creates the editor shown in a tab.
TEditorPage* CreateEditorPage(int tabIndex, CCommon& common, QWidget* parent);
