/*
 * Holds up to four open codeplug images as slots and handles opening, checking, tidying, saving,
 * creating and closing them. SetCodeplug is the one path that installs an image: it copies the
 * bytes, takes the saved snapshot, rebuilds the views and resets the undo history, and every load,
 * new, close and replace goes through it. BuildViews points typed record views at fixed offsets
 * inside the slot's image, and NormaliseNames and CountUsedRecords work only through those views.
 * IsModified compares the image with the snapshot that MarkSaved takes. Saving sets the DFU
 * checksum of a 256 KiB image before WriteFileSafely writes the file.
 */
#include "codeplug.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <locale>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#include "codeplug/fields/field_codecs.h"
#include "memory_map.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/io/safe_file.h"
#include "codeplug/io/templates.h"
#include "user_interface.h"

namespace {
// Resolves /proc/self/exe to the running program's path and cuts it at the last slash. readlink
// does not add a terminator, so the string is built from the returned length. A failed readlink
// gives ".", and a path with its slash at the start gives "/". Example: "/usr/bin/prog" gives
// "/usr/bin", and "/prog" gives "/".
std::string ExecutableDirectory() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, size_t(n));
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Reads the decimal point of the user's locale. std::locale("") throws when the environment names
// a locale the system lacks, and then '.' is used. Any sign other than ',' is also taken as '.',
// so the result is always one of the two.
char SystemDecimalSign() {
    try {
        const std::locale system("");
        const char c = std::use_facet<std::numpunct<char>>(system).decimal_point();
        return c == ',' ? ',' : '.';
    } catch (...) {
        return '.';
    }
}
} // namespace

// ---------------------------------------------------------------- views

void BuildViews(c_codeplug& slot) {
    CodeplugViews& v = slot.views;
    v = CodeplugViews{};
    // An empty image or model 0 leaves every view null, and every user of the views skips a null
    // list.
    if (slot.image.empty() || slot.model == 0) return;
    // A layout that does not fit the image gets no views at all: nothing may
    // ever reach outside the image, whatever a file claims to be.
    if (slot.image.size() < LayoutImageSize(slot.model) && Is832KModel(slot.model)) return;
    if (slot.image.size() < kImageSize256) return;

    uint8_t* img = slot.image.data();
    v.basicInfo = img + kBasicInfoOffset;
    v.buttonSettings = img + mm::kButtons;
    v.textMessages = reinterpret_cast<tyt_code_plug_text_message_entry*>(img + mm::kTextMessages);
    v.basicPrivacyKeys = img + mm::kBasicPrivacyKeys;
    v.enhancedPrivacyKeys = img + mm::kEnhancedPrivacyKeys;
    v.emergencySystems = img + mm::kEmergencySettings;

    // Only the list sizes and the contact and channel offsets differ: a 256 KiB layout has 1000
    // contacts, 1000 channels and 16 members per zone, and an 832 KiB layout has 10000 contacts,
    // 3000 channels, 64 members and zone extensions. A model that is neither keeps those views
    // null.
    if (Is256KModel(slot.model)) {
        v.contactCount = 1000;
        v.contacts = reinterpret_cast<tyt_code_plug_contact_entry*>(img + mm::kContacts256);
        v.channelCount = 1000;
        v.channels = reinterpret_cast<tyt_code_plug_channel_entry*>(img + mm::kChannels256);
        v.zoneCount = mm::kZoneCount;
        v.zoneMemberCount = 16;
        v.zones = reinterpret_cast<tyt_code_plug_zone_entry*>(img + mm::kZones);
    } else if (Is832KModel(slot.model)) {
        v.contactCount = 10000;
        v.contacts = reinterpret_cast<tyt_code_plug_contact_entry*>(img + mm::kContacts832);
        v.channelCount = 3000;
        v.channels = reinterpret_cast<tyt_code_plug_channel_entry*>(img + mm::kChannels832);
        v.zoneCount = mm::kZoneCount;
        v.zoneMemberCount = 64;
        v.zones = reinterpret_cast<tyt_code_plug_zone_entry*>(img + mm::kZones);
        v.zoneExtensions = reinterpret_cast<tyt_code_plug_zone_extension_entry*>(img + mm::kZoneExtensions);
    }
    v.groupListCount = mm::kGroupListCount;
    v.groupLists = reinterpret_cast<tyt_code_plug_group_entry*>(img + mm::kGroupLists);
    v.scanListCount = mm::kScanListCount;
    v.scanLists = reinterpret_cast<tyt_code_plug_scanlist_entry*>(img + mm::kScanLists);
    v.dtmfSettings = img + mm::kDtmf;
    v.gpsSystems = reinterpret_cast<tyt_code_plug_gps_system_entry*>(img + mm::kGpsSystems);
    // Every model except the MD380 and MD390 gets the two VFO views.
    if (slot.model != MODEL_MD380 && slot.model != MODEL_MD390) {
        v.vfoCount = 2;
        v.vfos = reinterpret_cast<tyt_code_plug_channel_entry*>(img + mm::kVfos);
    }
}

// ---------------------------------------------------------------- store

CCommon::CCommon(CUserInterface* userInterface) : ui(userInterface) {
    decimalSign = SystemDecimalSign();
    programDirectory = ExecutableDirectory();
    // Each blank template is built once here. SetCodeplug and LoadCodeplugFile later accept only
    // the sizes of the MD390 and UV390 templates.
    for (int t = 0; t < TEMPLATE_COUNT; ++t) templates[size_t(t)] = BuildTemplate(TemplateId(t));
    slotList.resize(kSlotCount);
}

const std::vector<uint8_t>* CCommon::TemplateForModel(int32_t model) const {
    switch (model) {
    // Several models share one blank image: MD380, MD390 and TP660 use the MD390 template, and
    // UV380 and UV390 use the UV390 one.
    case MODEL_MD380: case MODEL_MD390: case MODEL_TP660: return &templates[BLANK_MD390];
    case MODEL_UV380: case MODEL_UV390: return &templates[BLANK_UV390];
    case MODEL_MD9600: return &templates[BLANK_MD9600];
    case MODEL_MD2017: return &templates[BLANK_MD2017];
    case MODEL_DM1701: return &templates[BLANK_DM1701];
    default: return nullptr;
    }
}

bool CCommon::Ask(const std::string& text, bool warningIcon) {
    // Without an interface every question is answered No, so SaveCodeplugFile, NewCodeplug and
    // CloseCodeplug then back out.
    if (!ui) return false;
    return ui->AskYesNo(text, warningIcon ? MsgIcon::Warning : MsgIcon::Question, false);
}

void CCommon::Message(const std::string& text) {
    if (ui) ui->ShowMessage(text, MsgIcon::Error);
}

int CCommon::SetCodeplug(int slotIndex, int32_t model, const std::string& fileName, int64_t size, const uint8_t* data) {
    c_codeplug* s = Slot(slotIndex);
    if (!s) return -1;
    if (size < 0) size = 0;
    const size_t sz = size_t(size);
    // A size of 0 (a negative size is clamped to 0) means "empty the slot". Any other size must
    // equal one of the two template sizes.
    if (sz != 0 && sz != templates[BLANK_MD390].size() && sz != templates[BLANK_UV390].size()) return -1;
    // A model whose layout needs a larger image than the one given is refused:
    // its record lists would lie beyond the end of the image.
    if (data && sz != 0 && Is832KModel(model) && sz < kImageSize832) return -1;

    auto empty = [s] {
        s->model = 0;
        s->fileName.clear();
        s->snapshot.clear();
        s->image.clear();
    };
    // The old image survives only when the model, file name, size and every byte match the new
    // data. Otherwise the slot is emptied and then filled from `data`. In either case the
    // snapshot, views and history below are taken afresh.
    if (!data || model != s->model || fileName != s->fileName || sz != s->image.size()) empty();
    if (!s->image.empty() && std::memcmp(s->image.data(), data, sz) != 0) empty();
    if (data && sz > 0 && s->image.empty()) {
        s->model = model;
        s->fileName = fileName;
        s->image.assign(data, data + sz);
    }
    MarkSaved(slotIndex);
    BuildViews(*s);
    s->history.Reset(s->image);
    return 0;
}

int CCommon::ReplaceCodeplug(int slotIndex, int32_t model, const std::string& fileName, int64_t size,
                             const uint8_t* data, const std::string& what) {
    c_codeplug* s = Slot(slotIndex);
    if (!s) return -1;
    // Whatever was in the slot (nothing, or a codeplug of either size) comes back on undo.
    if (!data || size <= 0) return SetCodeplug(slotIndex, model, fileName, size, data);
    // The pending changes are recorded first, so the replacement step holds only the new image.
    NoteEdit(*s, "edit");   // changes not yet named stay a step of their own
    t_document_state before{s->model, s->fileName, s->snapshot};
    // SetCodeplug resets the history, so the history is moved out and put back around it. On
    // failure the history is restored unchanged and no replacement step is recorded.
    CUndoHistory kept = std::move(s->history);
    const int result = SetCodeplug(slotIndex, model, fileName, size, data);
    s->history = std::move(kept);
    if (result < 0) return result;
    s->history.RecordReplacement(s->image, what, std::move(before), t_document_state{s->model, s->fileName, s->snapshot});
    return result;
}

namespace {
bool ApplyStep(c_codeplug& slot, bool redo) {
    if (!(redo ? slot.history.Redo(slot.image) : slot.history.Undo(slot.image))) return false;
    // Only a step that replaced the whole document brings a model, file name and snapshot back,
    // and the views are rebuilt because the layout may differ. A plain byte step keeps the model.
    if (const t_document_state* d = slot.history.AppliedDocument()) {
        slot.model = d->model;
        slot.fileName = d->fileName;
        slot.snapshot = d->snapshot;
        BuildViews(slot);
    }
    return true;
}
} // namespace

bool UndoEdit(c_codeplug& slot) { return ApplyStep(slot, false); }
bool RedoEdit(c_codeplug& slot) { return ApplyStep(slot, true); }

bool CCommon::IsModified(int slotIndex) const {
    if (slotIndex < 0 || slotIndex >= kSlotCount) return false;
    const c_codeplug& s = slotList[size_t(slotIndex)];
    if (s.image.empty()) return false;
    // A codeplug that has never been saved counts as modified even when it is untouched. A blank
    // from NewCodeplug has an empty file name, so closing it asks first.
    if (s.fileName.empty() || s.snapshot.size() < s.image.size()) return true;
    return std::memcmp(s.snapshot.data(), s.image.data(), s.image.size()) != 0;
}

void CCommon::MarkSaved(int slotIndex) {
    c_codeplug* s = Slot(slotIndex);
    if (!s) return;
    s->snapshot = s->image;
}

bool CCommon::HasPasswords(int slotIndex) const {
    if (slotIndex < 0 || slotIndex >= kSlotCount) return false;
    const auto& img = slotList[size_t(slotIndex)].image;
    if (img.size() <= mm::kPcProgPassword) return false;
    // Each password is judged by one byte: a cleared 0x20 bit in the power-on switch, or a first
    // byte other than 0xFF in either programming password, counts as set.
    return (img[mm::kPowerOnPasswordSwitch] & 0x20) == 0 || img[mm::kPcProgPassword] != 0xFF ||
           img[mm::kRadioProgPassword] != 0xFF;
}

std::string SlotSummary(const c_codeplug& slot) {
    if (slot.Empty()) return "empty";
    const size_t slash = slot.fileName.find_last_of('/');
    // The folder is cut at the last '/' and the rest is trimmed. An empty result, as for a new
    // codeplug, reads "not saved yet".
    const std::string file = TrimName(slash == std::string::npos ? slot.fileName : slot.fileName.substr(slash + 1));
    return ModelDisplayName(slot.model) + ", " + (file.empty() ? std::string("not saved yet") : file);
}

// ---------------------------------------------------------------- load

int ValidateCodeplugFile(const uint8_t* data, int64_t size) {
    // The checks run in order and the first one that fails gives its code: -1 no data, -2 wrong
    // size, -3 no "DfuSe" prefix, -4 byte 5 not 1, -5 the little-endian word at offset 6 not
    // 262437, -6 byte 10 not 1.
    if (!data || size <= 0) return -1;
    if (size_t(size) != kImageSize256 && size_t(size) != kImageSize832) return -2;
    if (std::memcmp(data, "DfuSe", 5) != 0) return -3;
    if (data[5] != 1) return -4;
    if (GetLE32(data + 6) != 262437) return -5;
    if (data[10] != 1) return -6;
    return 0;
}

int CCommon::LoadCodeplugFile(int slotIndex, const std::string& name, bool messagesWanted, bool ctrlAltHeld) {
    // Errors are shown only when `messagesWanted` is set, but the code is returned either way. A
    // bad slot, an empty name and a missing file return quietly.
    auto fail = [&](int code, const std::string& text) {
        if (messagesWanted) Message(text);
        return code;
    };
    if (!Slot(slotIndex)) return -1;
    if (name.empty()) return -2;

    // Only a regular file of one of the two image sizes is read: a FIFO or a
    // device never blocks the program, a huge file is never loaded.
    uint64_t fileSize = 0;
    std::vector<uint8_t> buffer;
    std::string error;
    const int read = ReadRegularFile(
        name,
        [&](uint64_t size) {
            fileSize = size;
            // The size callback refuses every size except the two template sizes before anything
            // is read. On a refusal, fileSize tells the two cases apart below: 0 means the size
            // could not be found.
            return size == templates[BLANK_MD390].size() || size == templates[BLANK_UV390].size();
        },
        buffer, &error);
    switch (read) {
    case kReadOk: break;
    case kReadMissing: return -2;
    case kReadSizeRefused:
        if (fileSize == 0) return fail(-4, "Could not seek to the end of the code plug file ..\n\n" + name);
        return fail(-5, "Code plug file size error ..\n\n" + name);
    case kReadNoMemory: return fail(-6, "error: not enough memory ..\n\n" + name);
    case kReadFailed: return fail(-8, "error: reading file ..\n\n" + name);
    case kReadNotRegular: return fail(-3, "Could not open the code plug file ..\n\n" + name + "\n\nIt is not a file.");
    default: {
        // The system's reason ("Permission denied") ends the reader's sentence.
        const size_t colon = error.rfind(": ");
        const std::string why = colon == std::string::npos ? std::string() : "\n\n" + error.substr(colon + 2) + ".";
        return fail(-3, "Could not open the code plug file ..\n\n" + name + why);
    }
    }
    const size_t size = buffer.size();

    const std::string modelString = ReadModelString(buffer.data(), size);
    const int32_t model = RecogniseModel(modelString, ctrlAltHeld);
    if (model == MODEL_NONE)
        return fail(-9, "Unknown codeplug type (" + modelString + ") ..\n\n" + name +
                            "\n\nMD380, MD390, UV380, UV390, MD9600 & MD2017 only. ");
    if (ValidateCodeplugFile(buffer.data(), int64_t(size)) < 0)
        return fail(-10, "Invalid code plug file .. \n\n" + name);
    // A file can pass the DFU checks at 256 KiB and still name an 832 KiB model, so the size is
    // checked against the layout its model needs.
    if (size < LayoutImageSize(model))
        return fail(-10, "The code plug file is too small for its radio type (" + modelString + ") ..\n\n" + name +
                             "\n\nCode plug files of the " + ModelDisplayName(model) + " are " +
                             std::to_string(LayoutImageSize(model)) + " bytes long. ");
    if (SetCodeplug(slotIndex, model, name, int64_t(size), buffer.data()) < 0)
        return fail(-11, "Failed to set codeplug .. \n\n" + name);
    // The tidy-up is part of opening: the saved state is taken after it, so a
    // file nobody edited is not modified, and the next save writes it tidied.
    c_codeplug& slot = slotList[size_t(slotIndex)];
    // NormaliseNames changes bytes after SetCodeplug took its snapshot and history. Both are taken
    // again so that the tidy-up is neither a change to save nor an undo step.
    NormaliseNames(slot);
    MarkSaved(slotIndex);
    slot.history.Reset(slot.image);
    return 0;
}

// ---------------------------------------------------------------- normalise

namespace {
// For each record, reads `units` UTF-16 units at `nameOffset`, trims them and writes them back.
// With `wipeAfterEmpty`, the first empty name blanks that record and every record after it, and
// the list ends there. A null view does nothing.
template <typename Record, typename Blank>
void NormaliseList(Record* records, int count, int nameOffset, int units, bool wipeAfterEmpty, Blank blank) {
    if (!records) return;
    for (int i = 0; i < count; ++i) {
        uint8_t* field = records[i].b + nameOffset;
        const std::u16string name = TrimName16(ReadNameUnits(field, units));
        WriteNameField16(field, units, name);
        if (name.empty() && wipeAfterEmpty) {
            for (int k = i; k < count; ++k) blank(&records[k]);
            return;
        }
    }
}
} // namespace

void NormaliseNames(c_codeplug& slot) {
    CodeplugViews& v = slot.views;
    if (slot.image.empty() || slot.model == 0) return;
    NormaliseList(v.textMessages, mm::kTextMessageCount, 0, 144, true,
                  [](tyt_code_plug_text_message_entry* r) { InitTextMessageRecord(r, ""); });
    NormaliseList(v.EmergencySystemRecords(), v.emergencySystems ? mm::kEmergencySystemCount : 0, 0, 16, true,
                  [](tyt_code_plug_emergency_system_entry* r) { InitEmergencySystemRecord(r, ""); });
    NormaliseList(v.contacts, v.contactCount, 4, 16, true,
                  [](tyt_code_plug_contact_entry* r) { InitContactRecord(r, ""); });
    NormaliseList(v.groupLists, v.groupListCount, 0, 16, true,
                  [](tyt_code_plug_group_entry* r) { InitGroupRecord(r, ""); });
    // Zones are never wiped: every zone's name is re-encoded, however many zones are unnamed.
    NormaliseList(v.zones, v.zoneCount, 0, 16, false, [](tyt_code_plug_zone_entry*) {});
    NormaliseList(v.scanLists, v.scanListCount, 0, 16, true,
                  [](tyt_code_plug_scanlist_entry* r) { InitScanListRecord(r, ""); });
    const int32_t model = slot.model;
    // Blank channels are set up from the model and the band byte at mm::kBandA, read once before
    // the loop.
    const int bandA = slot.image[mm::kBandA];
    NormaliseList(v.channels, v.channelCount, 32, 16, true,
                  [model, bandA](tyt_code_plug_channel_entry* r) { InitChannelRecord(model, bandA, r, ""); });
}

ListUsage CountUsedRecords(const c_codeplug& slot) {
    ListUsage u;
    const CodeplugViews& v = slot.views;
    // Counts records from the start up to the first unused one, so used records after a gap are
    // not counted. A null view counts 0.
    auto count = [](const auto* records, int n, int nameOffset) {
        int used = 0;
        if (records)
            while (used < n && IsRecordUsed(records[used].b + nameOffset)) ++used;
        return used;
    };
    u.channels = count(v.channels, v.channelCount, 32);
    u.zones = count(v.zones, v.zoneCount, 0);
    u.scanLists = count(v.scanLists, v.scanListCount, 0);
    u.contacts = count(v.contacts, v.contactCount, 4);
    u.groupLists = count(v.groupLists, v.groupListCount, 0);
    u.textMessages = count(v.textMessages, v.textMessages ? mm::kTextMessageCount : 0, 0);
    u.emergencySystems =
        count(v.EmergencySystemRecords(), v.emergencySystems ? mm::kEmergencySystemCount : 0, 0);
    return u;
}

// ---------------------------------------------------------------- save

uint32_t DfuCrc(const uint8_t* data, size_t size) {
    // zlib's crc32 is the inverted form; the DFU suffix keeps the raw register.
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        // The length parameter of crc32 is a uInt, so the data is fed in chunks of at most 2^30
        // bytes.
        const uInt chunk = size > (1u << 30) ? (1u << 30) : uInt(size);
        crc = crc32(crc, data, chunk);
        data += chunk;
        size -= chunk;
    }
    return ~uint32_t(crc);
}

int64_t WriteCodeplugFile(c_codeplug* slot, const std::string& rawName, std::string* error) {
    if (!slot) return -1;
    if (slot->image.empty()) return -2;
    std::vector<uint8_t>& img = slot->image;
    // Only a 256 KiB image gets its checksum, written little-endian over its last four bytes. An
    // 832 KiB image is written as it stands.
    if (img.size() == kImageSize256) {
        PutLE32(img.data() + img.size() - 4, DfuCrc(img.data(), img.size() - 4));
        // The history takes in the checksum bytes, so they never show up as an undo step.
        slot->history.Absorb(img, img.size() - 4, 4);   // a checksum, not an edit
    }

    const std::string name = TrimName(rawName);
    // A name that trims to nothing gives -3 before any file is touched.
    if (name.empty()) return -3;
    // Links are followed, non-regular targets refused and the old file kept
    // until the new one is complete: see WriteFileSafely.
    switch (WriteFileSafely(name, img, error)) {
    case kWriteOk: return int64_t(img.size());
    case kWriteFailed: return -5;
    default: return -4;
    }
}

int CCommon::SaveCodeplugFile(int slotIndex, const std::string& fileName) {
    c_codeplug* s = Slot(slotIndex);
    if (!s || s->image.empty()) return -1;
    // When passwords are set, a No answer, or a missing interface, cancels the save with -1 before
    // anything is written.
    if (HasPasswords(slotIndex)) {
        if (ui) ui->WarningBeep();
        if (!Ask("This code plug has passwords set (General Tab).\n\nMAKE SURE you know what they are !\n\n"
                 "Are you sure you want to save this code plug ?",
                 true))
            return -1;
    }
    std::string reason;
    // The writer's reason, when there is one, follows the message. The snapshot is taken only
    // after a successful write, so a failed save leaves the slot modified.
    if (WriteCodeplugFile(s, fileName, &reason) < 0) {
        Message("Could not write to the code plug file" + (reason.empty() ? std::string() : "\n\n" + reason));
        return -2;
    }
    MarkSaved(slotIndex);
    return 0;
}

// ---------------------------------------------------------------- new / close

bool CCommon::NewCodeplug(int32_t model, const std::function<int32_t()>& chooseModel) {
    if (IsModified(currentSlot)) {
        if (ui) ui->WarningBeep();
        if (!Ask("Unsaved code plug. \n\nDiscard it ? ")) return false;
    }
    // A model below 1 is taken from the chooser. No chooser, or a cancelled one (0), ends the call
    // with false.
    if (model < 1) {
        model = chooseModel ? chooseModel() : 0;
        if (model < 1) return false;
    }
    const std::vector<uint8_t>* tpl = TemplateForModel(model);
    if (!tpl) {
        Message("Unknown radio type.");
        return false;
    }
    std::vector<uint8_t> buffer;
    // The template is copied so that the stored blank is never changed. A failed copy is reported
    // instead of letting the exception through.
    try {
        buffer = *tpl;
    } catch (const std::bad_alloc&) {
        Message("Not enough memory.");
        return false;
    }
    // The empty file name makes IsModified report the new codeplug as modified until it is saved.
    return SetCodeplug(currentSlot, model, "", int64_t(buffer.size()), buffer.data()) == 0;
}

bool CCommon::CloseCodeplug() {
    if (IsModified(currentSlot)) {
        if (ui) ui->WarningBeep();
        if (!Ask("Unsaved code plug. \n\nDiscard it ? ")) return false;
    }
    // Null data with size 0 empties the slot, clears its model, name and snapshot, and resets its
    // history and views.
    return SetCodeplug(currentSlot, 0, "", 0, nullptr) == 0;
}
