#pragma once
#include <vector>
#include <QTabWidget>

// The main window's tab control. A tab hidden for the model can be reached by
// no means: not by the arrow keys or the wheel on the tab bar, not by
// Ctrl+Tab, and not by making it current, which moves to the nearest shown
// tab. Hidden tabs at the end are taken out of the bar (their indices stay
// free, so every tab keeps its index); the bar's scroll arrows then end at the
// last shown tab.
class TMainPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TMainPageControl(QWidget* parent = nullptr);

    // Appends a page; use instead of addTab.
    int AddPage(QWidget* page, const QString& caption);
    void SetTabShown(int index, bool shown);
    bool IsTabShown(int index) const;

private:
    void Arrange();
    void LeaveHiddenTab();
    int NearestShown(int index) const;

    struct Page {
        QWidget* widget;
        QString caption;
        bool shown;
    };
    std::vector<Page> pages;
    bool arranging = false;
};
