#include "main_page_control.h"
#include <QTabBar>

TMainPageControl::TMainPageControl(QWidget* parent) : QTabWidget(parent) {
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (!arranging) LeaveHiddenTab();
    });
}

int TMainPageControl::AddPage(QWidget* page, const QString& caption) {
    pages.push_back({page, caption, true});
    Arrange();
    return int(pages.size()) - 1;
}

void TMainPageControl::SetTabShown(int index, bool shown) {
    if (index < 0 || index >= int(pages.size()) || pages[size_t(index)].shown == shown) return;
    pages[size_t(index)].shown = shown;
    Arrange();
}

bool TMainPageControl::IsTabShown(int index) const {
    return index >= 0 && index < int(pages.size()) && pages[size_t(index)].shown;
}

// The bar holds every page up to the last shown one; a hidden page before it
// stays in the bar, invisible and disabled (the keys, the wheel and Ctrl+Tab
// skip disabled tabs).
void TMainPageControl::Arrange() {
    int end = int(pages.size());
    while (end > 0 && !pages[size_t(end) - 1].shown) --end;
    arranging = true;
    while (count() > end) removeTab(count() - 1);
    while (count() < end) {
        const Page& page = pages[size_t(count())];
        insertTab(count(), page.widget, page.caption);
    }
    for (int i = 0; i < end; ++i) {
        setTabVisible(i, pages[size_t(i)].shown);
        setTabEnabled(i, pages[size_t(i)].shown);
    }
    arranging = false;
    LeaveHiddenTab();
}

void TMainPageControl::LeaveHiddenTab() {
    const int current = currentIndex();
    if (current < 0 || IsTabShown(current)) return;
    const int target = NearestShown(current);
    if (target >= 0) setCurrentIndex(target);
}

// The closest shown tab before the index, else the closest after it.
int TMainPageControl::NearestShown(int index) const {
    for (int i = index - 1; i >= 0; --i)
        if (IsTabShown(i) && i < count()) return i;
    for (int i = index + 1; i < count(); ++i)
        if (IsTabShown(i)) return i;
    return -1;
}
