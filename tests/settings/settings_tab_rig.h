#pragma once
#include <cstring>
#include <memory>
#include <vector>
#include <QtTest>
#include "codeplug/codeplug.h"
#include "tests/channels/choose_item.h"
#include "tests/channels/queued_user_interface.h"

// Keeps the caption of each message as well.
struct CaptionedUserInterface : QueuedUserInterface {
    std::vector<std::string> captions;
    void ShowCaptionedMessage(const std::string& caption, const std::string& text, MsgIcon icon) override {
        captions.push_back(caption);
        ShowMessage(text, icon);
    }
};

// A settings tab over slot 0 of its own CCommon, shown offscreen.
template <class Form> class SettingsTabRig {
public:
    CaptionedUserInterface ui;
    CCommon common{&ui};
    std::unique_ptr<Form> form;

    SettingsTabRig() {
        form = std::make_unique<Form>(common);
        form->resize(1000, 760);
        form->show();
    }
    // A blank codeplug of the model in slot 0, shown as the main window does.
    c_codeplug& Load(int32_t model, const std::vector<uint8_t>* image = nullptr) {
        const auto* tpl = image ? image : common.TemplateForModel(model);
        if (common.SetCodeplug(0, model, "test.rdt", int64_t(tpl->size()), tpl->data()) != 0) qFatal("cannot install");
        common.currentSlot = 0;
        common.MarkSaved(0);
        form->ReloadFromSlot();
        form->ShowPage();
        return common.Current();
    }
    // A blank codeplug with some image bytes changed before it is shown.
    c_codeplug& LoadPatched(int32_t model, size_t offset, const std::vector<uint8_t>& bytes) {
        std::vector<uint8_t> img = *common.TemplateForModel(model);
        std::memcpy(img.data() + offset, bytes.data(), bytes.size());
        return Load(model, &img);
    }
    uint8_t* At(size_t imageOffset) { return common.Current().image.data() + imageOffset; }
    // Image offsets where the current image differs from `before`.
    std::vector<size_t> Changed(const std::vector<uint8_t>& before) {
        std::vector<size_t> out;
        const auto& img = common.Current().image;
        for (size_t i = 0; i < img.size(); ++i)
            if (img[i] != before[i]) out.push_back(i);
        return out;
    }
    template <class T> T* Find(const char* name) {
        T* w = form->template findChild<T*>(name);
        if (!w) qFatal("no widget %s", name);
        return w;
    }
};
