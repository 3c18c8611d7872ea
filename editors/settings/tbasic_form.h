#pragma once
#include "editors/common/editor_page.h"

class QComboBox;
class QLineEdit;
class TFieldBinder;

// The "Basic" tab: what identifies the radio. Model, serial number, versions
// and the last programming time are shown only; the two band lists store the
// chosen band with its limits, which the channel and VFO editors clamp to.
class TBasicForm : public TEditorPage {
    Q_OBJECT
public:
    explicit TBasicForm(CCommon& common, QWidget* parent = nullptr);
    ~TBasicForm() override;

    void ReloadFromSlot() override;
    void ShowPage() override;

private:
    bool Usable() const;
    void Display();
    void ShowSerialNumber();
    void BandChosen(int which, QComboBox* box, int index);

    TFieldBinder* info = nullptr;    // the basic information block
    TFieldBinder* stamp = nullptr;   // last programmed time and software version
    QComboBox* modelBox = nullptr;
    QComboBox* bandA = nullptr;
    QComboBox* bandB = nullptr;
    QLineEdit* serialEdit = nullptr;
};
