#pragma once
#include "editors/common/editor_page.h"

class QLabel;
class QSlider;
class TFieldBinder;

// The "Menus" tab: which entries the radio's menu offers, and how long the
// menu stays open. Every switch writes its bit at once.
class TMenusForm : public TEditorPage {
    Q_OBJECT
public:
    explicit TMenusForm(CCommon& common, QWidget* parent = nullptr);

    void ReloadFromSlot() override;
    void ShowPage() override;

private:
    uint8_t* Block() const;

    TFieldBinder* binder = nullptr;
    QSlider* hangTime = nullptr;
    QLabel* hangLabel = nullptr;
};
