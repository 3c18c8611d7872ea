// Feeds arbitrary bytes to the codeplug loader. The first input byte picks how
// the rest is framed: as the whole file, or grown/cut to one of the two image
// sizes with a valid DfuSe header so that recognition, the views and the name
// normalisation see hostile record contents.
#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#include "codeplug/codeplug.h"
#include "codeplug/user_interface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CScriptedUserInterface ui(true);
    static CCommon common(&ui);
    static const std::string path = "/tmp/qm_fuzz_load_" + std::to_string(::getpid()) + ".rdt";
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    std::vector<uint8_t> file(data + 1, data + size);
    if (mode & 1) {
        const size_t target = (mode & 2) ? 852533 : 262709;
        std::vector<uint8_t> img(target, 0xFF);
        // Spread the input over the image so the record lists see it.
        for (size_t i = 0; i < file.size(); ++i) img[(i * 4099) % target] = file[i];
        std::memcpy(img.data(), common.templates[BLANK_MD390].data(), 293);
        static const char* models[] = {"DR780", "MD390", "MD-UV380", "MD-UV390", "MD9600", "2017", "DM-1701", "TP660"};
        if (mode & 4) {
            const char* m = models[(mode >> 3) & 7];
            std::memcpy(img.data() + 293, m, std::strlen(m));
        }
        file.swap(img);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    if (common.LoadCodeplugFile(0, path, true, (mode & 0x40) != 0) == 0) {
        const ListUsage u = CountUsedRecords(common.slotList[0]);
        (void)u;
        if (mode & 0x80) WriteCodeplugFile(&common.slotList[0], path);
    }
    return 0;
}
