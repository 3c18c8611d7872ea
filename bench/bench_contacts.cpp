// Contact list operations on a full 10000-contact codeplug: the search box's
// filtering, deleting contact 1 with every reference renumbered, and exporting
// and importing all contacts in both file formats.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <cstdio>
#include <string>
#include <vector>
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/records.h"
#include "codeplug/user_interface.h"
#include "codeplug/contacts/contact_cells.h"
#include "codeplug/contacts/contact_files.h"

namespace {

// An 832 KiB codeplug with all 10000 contacts used, every group list full of
// members and every channel, button and GPS system pointing at contacts.
struct FullContacts {
    CScriptedUserInterface ui{true};
    CCommon common{&ui};
    std::vector<uint8_t> pristine;

    // Member numbers (g*37 + m*11) mod 10000 + 1 stay in 1..10000; e.g. group list 1, member 3
    // points at contact 60.
    FullContacts() {
        const auto* tpl = common.TemplateForModel(MODEL_UV390);
        common.SetCodeplug(0, MODEL_UV390, "", int64_t(tpl->size()), tpl->data());
        c_codeplug& s = common.Current();
        for (int i = 0; i < s.views.contactCount; ++i) {
            InitContactRecord(&s.views.contacts[i], "Contact " + std::to_string(i + 1));
            SetContactDmrId(s.views.contacts[i].b, uint32_t(2000000 + i));
        }
        for (int g = 0; g < s.views.groupListCount; ++g) {
            InitGroupRecord(&s.views.groupLists[g], "Group " + std::to_string(g + 1));
            for (int m = 0; m < 32; ++m) PutLE16(s.views.groupLists[g].b + 32 + 2 * m, uint16_t((g * 37 + m * 11) % 10000 + 1));
        }
        for (int c = 0; c < s.views.channelCount; ++c) {
            InitChannelAt(&s, c, "Ch " + std::to_string(c + 1));
            // With c*3 mod 10000 + 1, channel 0 points at contact 1, as do the first member of
            // group list 1, the first button slot and the first GPS system, so deleting contact 1
            // has references to renumber.
            PutLE16(s.views.channels[c].b + 6, uint16_t(c * 3 % 10000 + 1));
        }
        for (int k = 0; k < 10; ++k) PutLE16(s.views.buttonSettings + 44 + 2 * k, uint16_t(k * 100 + 1));
        for (int g = 0; g < 16; ++g) PutLE16(s.views.gpsSystems[g].b + 4, uint16_t(g * 500 + 1));
        pristine = s.image;
    }
    c_codeplug& Slot() { return common.Current(); }
    // Copies the saved bytes over the image in place, so the slot keeps its buffer between
    // iterations.
    void Restore() { std::copy(pristine.begin(), pristine.end(), Slot().image.begin()); }
};

// The process id keeps benchmark processes running at the same time apart, and the two captures
// differ only in the extension passed in.
std::string TempName(const char* ext) { return "/tmp/qm_bench_contacts_" + std::to_string(::getpid()) + ext; }

void BM_SearchContacts(benchmark::State& state) {
    FullContacts cp;
    // Folded once, outside the timed loop, so the iterations measure matching alone.
    const std::u16string needle = SearchFold(u"act 99");
    for (auto _ : state) benchmark::DoNotOptimize(MatchingContactRows(cp.Slot(), needle));
}
BENCHMARK(BM_SearchContacts)->Unit(benchmark::kMillisecond);

void BM_DeleteFirstContact(benchmark::State& state) {
    FullContacts cp;
    for (auto _ : state) {
        // Restore runs with the timer paused, so each iteration deletes contact 1 from the same
        // full list rather than from one already shortened.
        state.PauseTiming();
        cp.Restore();
        state.ResumeTiming();
        DeleteContact(cp.Slot(), 1, nullptr);
    }
}
BENCHMARK(BM_DeleteFirstContact)->Unit(benchmark::kMillisecond);

void BM_ExportContacts(benchmark::State& state, const char* ext) {
    FullContacts cp;
    const std::string file = TempName(ext);
    for (auto _ : state)
        if (ExportContacts(cp.common, file) != 10000) state.SkipWithError("export failed");
    std::remove(file.c_str());
}
BENCHMARK_CAPTURE(BM_ExportContacts, txt, ".txt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportContacts, csv, ".csv")->Unit(benchmark::kMillisecond);

// Importing into an empty list: all 10000 contacts appended.
void BM_ImportContacts(benchmark::State& state, const char* ext) {
    FullContacts cp;
    const std::string file = TempName(ext);
    // The file is written once from the full list; then every contact is reset to an empty record
    // and that image kept, so each timed import starts from an empty list.
    ExportContacts(cp.common, file);
    c_codeplug& s = cp.Slot();
    for (int i = 0; i < s.views.contactCount; ++i) InitContactRecord(&s.views.contacts[i], "");
    const std::vector<uint8_t> empty = s.image;
    for (auto _ : state) {
        state.PauseTiming();
        // The empty image is copied back with the timer paused, so only the import itself is
        // timed.
        std::copy(empty.begin(), empty.end(), s.image.begin());
        state.ResumeTiming();
        if (ImportContacts(cp.common, file) != 10000) state.SkipWithError("import failed");
    }
    std::remove(file.c_str());
}
BENCHMARK_CAPTURE(BM_ImportContacts, txt, ".txt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportContacts, csv, ".csv")->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
