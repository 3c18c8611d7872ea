#pragma once
#include <optional>
#include <QDialog>

class CCommon;
class QComboBox;
class QLabel;
struct BandChoice;

// What a conversion to another model is to make.
struct t_convert_choice {
    int model = 0;      // the target model, 1 .. 7
    int bandCode = -1;  // the band of a single-band target; -1: the band of most channels
    int slot = -1;      // the slot that takes the converted codeplug
};

// Asks which model a slot's codeplug is to be converted to, the band when
// the model has only one, and, when no slot is free, which slot to replace.
class TConvertModelForm : public QDialog {
    Q_OBJECT
public:
    explicit TConvertModelForm(QWidget* parent = nullptr);

    // Shows the question modally for the codeplug of `sourceSlot`; `most` is
    // the band holding most of its channels. Nothing when cancelled.
    std::optional<t_convert_choice> Choose(CCommon& common, int sourceSlot, const BandChoice& most);

private:
    void ModelChanged();

    QLabel* sourceLabel;
    QComboBox* modelComboBox;
    QLabel* bandLabel;
    QComboBox* bandComboBox;
    QLabel* slotLabel;
    QComboBox* slotComboBox;
};
