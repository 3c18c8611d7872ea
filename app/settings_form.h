#pragma once
#include <QDialog>

class CCommon;
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TGuiUserInterface;

// The small window for the three preferences: GUI theme, warning beep and
// decimal sign. Every change it makes is announced with SettingsChanged.
class TSettingsForm : public QDialog {
    Q_OBJECT
public:
    TSettingsForm(CCommon& common, TGuiUserInterface& ui, QWidget* parent = nullptr);

    // Sets the controls from the current preferences without running their
    // handlers, and shows the window when asked to.
    void ShowSettingsWindow(bool show);

signals:
    void SettingsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateControls();
    void ThemeChosen(QListWidgetItem* item);
    void WarningBeepToggled(bool on);
    void DecimalPointToggled(bool comma);
    void CloseClicked();

    CCommon& common;
    TGuiUserInterface& ui;
    QListWidget* GUIStyleListBox;
    QCheckBox* WarningBeepToggleSwitch;
    QCheckBox* DPToggleSwitch;
    QPushButton* CloseBitBtn;
    std::vector<QLineEdit*> listUrlEdits;   // "Lists": one per download button
};
