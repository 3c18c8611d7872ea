#pragma once
#include <functional>
#include <QStringList>
#include <QWidget>

struct c_codeplug;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QToolButton;

// What the main window shows while the current slot is empty: a new codeplug
// for a chosen model, a file to open, a read from a radio, and the recent
// files. A recent file that no longer exists is greyed, with a hint saying so.
class TStartPage : public QWidget {
    Q_OBJECT
public:
    explicit TStartPage(QWidget* parent = nullptr);

    void SetRecentFiles(const QStringList& files);

signals:
    void NewRequested(int model);
    void OpenRequested();
    void ReadRequested();
    void RecentRequested(const QString& file);

private:
    void RecentClicked(QListWidgetItem* item);

    QComboBox* modelComboBox;
    QListWidget* recentList;
};

// The hint of a missing recent file.
QString MissingFileHint(const QString& file);

// Fills the Open button's drop-down with the recent files (missing ones
// disabled, with the hint); `open` is called with the chosen file.
void FillRecentFilesMenu(QMenu* menu, const QStringList& files, const std::function<void(const QString&)>& open);

// A slot button shows whether its slot holds a codeplug (bold text); its hint
// names the slot's file, or the model of a codeplug never saved.
void ShowSlotState(QToolButton* button, const c_codeplug& slot);
