// The USB device layer (CSTDevice, ParseVidPid) and the timing/locking helpers.
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <thread>
#include "radio/manual_clock.h"
#include "radio/critical_section.h"
#include "radio/high_resolution_tick.h"
#include "radio/st_device.h"

namespace {
// The only path FakeBackend opens; every other path gets NotFound.
const std::string kPath = "usb#vid_0483&pid_df11#1-2";

// A device whose every answer the test writes.
struct FakeDevice {
    // An 18-byte device descriptor, the length Open requires; a 17-byte one is refused below.
    std::vector<uint8_t> device{18, 1, 0, 2, 0, 0, 0, 64, 0x83, 0x04, 0x11, 0xDF, 0, 2, 1, 2, 3, 1};
    // The configuration descriptor each test builds; configReads counts how often it is fetched.
    std::vector<uint8_t> config;
    std::map<int, std::vector<uint8_t>> strings;
    bool selectWorks = true;
    int selects = 0;
    int shortBy = 0;   // device-to-host transfers deliver this many bytes less
    int configReads = 0;
};

class FakeConnection : public CUsbConnection {
public:
    explicit FakeConnection(FakeDevice& d) : d_(d) {}
    // Copies at most size bytes and returns the count, so a short descriptor shows as a short
    // return.
    int GetDeviceDescriptor(uint8_t* buffer, int size) override {
        const int n = std::min<int>(size, int(d_.device.size()));
        std::memcpy(buffer, d_.device.data(), size_t(n));
        return n;
    }
    int GetConfigDescriptor(uint8_t, uint8_t* buffer, int size) override {
        ++d_.configReads;
        const int n = std::min<int>(size, int(d_.config.size()));
        std::memcpy(buffer, d_.config.data(), size_t(n));
        return n;
    }
    // An index with no entry returns -1, a failed request.
    int GetStringDescriptor(uint8_t index, uint16_t, uint8_t* buffer, int size) override {
        auto it = d_.strings.find(index);
        if (it == d_.strings.end()) return -1;
        const int n = std::min<int>(size, int(it->second.size()));
        std::memcpy(buffer, it->second.data(), size_t(n));
        return n;
    }
    // Counts every request that reaches the device, including failing ones.
    bool SelectInterface(uint8_t, uint8_t, uint8_t) override {
        ++d_.selects;
        return d_.selectWorks;
    }
    // Bit 0x80 of the request type marks device-to-host. Such reads are filled with 0xAB and come
    // back shortBy bytes short. Host-to-device requests always report their full length.
    int ControlTransfer(uint8_t type, uint8_t, uint16_t, uint16_t, uint8_t* data, uint16_t length) override {
        if (type & 0x80) {
            std::memset(data, 0xAB, length);
            return length - d_.shortBy;
        }
        return length;
    }

private:
    FakeDevice& d_;
};

class FakeBackend : public CUsbBackend {
public:
    FakeDevice device;
    std::vector<t_usb_device> Scan() override { return {}; }
    std::unique_ptr<CUsbConnection> Open(const std::string& path, UsbOpenError& error) override {
        error = path == kPath ? UsbOpenError::None : UsbOpenError::NotFound;
        if (path != kPath) return nullptr;
        return std::make_unique<FakeConnection>(device);
    }
};

// Configuration with one DFU interface of `alternates` settings, then the
// functional descriptor, then `tail` bytes.
std::vector<uint8_t> DfuConfig(int alternates, const std::vector<uint8_t>& tail = {}) {
    // A 9-byte configuration header. Each alternate adds a 9-byte interface descriptor with the
    // alternate number at byte 3. Then comes a 9-byte descriptor of type 0x21 whose bytes 5 and 6
    // read as 1024 in the test below.
    std::vector<uint8_t> c{9, 2, 0, 0, 1, 1, 0, 0xC0, 50};
    for (int a = 0; a < alternates; ++a) c.insert(c.end(), {9, 4, 0, uint8_t(a), 0, 0xFE, 1, 2, uint8_t(4 + a)});
    c.insert(c.end(), {9, 0x21, 0x0B, 0xFF, 0, 0x00, 0x04, 0x1A, 0x01});
    c.insert(c.end(), tail.begin(), tail.end());
    // The total length is written low byte first into bytes 2 and 3, after all parts are in.
    c[2] = uint8_t(c.size());
    c[3] = uint8_t(c.size() >> 8);
    return c;
}

// String descriptor: a length byte of 2 + 2 per char, the type (3 unless given), then each UTF-16
// unit low byte first. For example, u"bad" with type 2 gives {8, 2, 'b', 0, 'a', 0, 'd', 0}.
std::vector<uint8_t> StringReply(const std::u16string& text, uint8_t type = 3) {
    std::vector<uint8_t> r{uint8_t(2 + 2 * text.size()), type};
    for (char16_t c : text) {
        r.push_back(uint8_t(c));
        r.push_back(uint8_t(c >> 8));
    }
    return r;
}
} // namespace

TEST(ParseVidPid, ReadsTheIdsOfADevicePath) {
    struct Case { std::string path; bool ok; int vid, pid; };
    // A part that is missing or not readable as hex comes back as -1. Only the empty path makes
    // ParseVidPid return false.
    const Case cases[] = {
        {"usb#vid_0483&pid_df11#3-1.2", true, 0x0483, 0xDF11},
        {"\\\\?\\USB#VID_0483&PID_DF11#5&1234", true, 0x0483, 0xDF11},   // upper case
        {"usb#pid_df11#1-1", true, -1, 0xDF11},                           // no vid: not a radio
        {"usb#vid_0483&pid_df11x1-1", true, 0x0483, -1},                  // five chars, not hex
        {"usb#vid_0483&pid_12345", true, 0x0483, 0x12345},                // five hex chars taken whole
        {"", false, -1, -1},
    };
    for (const Case& c : cases) {
        int vid = 0, pid = 0;
        EXPECT_EQ(ParseVidPid(c.path, vid, pid), c.ok) << c.path;
        EXPECT_EQ(vid, c.vid) << c.path;
        EXPECT_EQ(pid, c.pid) << c.path;
    }
    // The Linux paths survive the round trip.
    int vid = 0, pid = 0;
    // MakeDevicePath builds a path from vid, pid and a bus-port string, and BusPortPathOf gives
    // that port string back.
    const std::string path = MakeDevicePath(0x0483, 0xDF11, "2-1.4.3");
    ParseVidPid(path, vid, pid);
    EXPECT_EQ(vid, 0x0483);
    EXPECT_EQ(pid, 0xDF11);
    EXPECT_EQ(BusPortPathOf(path), "2-1.4.3");
}

TEST(CSTDevice, OpensAndWalksTheDescriptors) {
    FakeBackend backend;
    backend.device.config = DfuConfig(3);
    CSTDevice device(backend, kPath);
    uint32_t n = 0;
    // Before Open, queries report USBDEV_NOT_OPEN.
    EXPECT_EQ(device.InterfaceCount(0, n), USBDEV_NOT_OPEN);
    ASSERT_EQ(device.Open(), USBDEV_OK);
    // A second Open on an open device is not an error.
    EXPECT_EQ(device.Open(), USBDEV_OK);   // already open
    ASSERT_EQ(device.ConfigurationCount(n), USBDEV_OK);
    EXPECT_EQ(n, 1u);
    ASSERT_EQ(device.InterfaceCount(0, n), USBDEV_OK);
    EXPECT_EQ(n, 1u);
    ASSERT_EQ(device.AlternateCount(0, 0, n), USBDEV_OK);
    EXPECT_EQ(n, 3u);
    uint8_t iface[9];
    ASSERT_EQ(device.ReadInterfaceDescriptor(0, 0, 2, iface), USBDEV_OK);
    // Byte 3 holds the alternate number DfuConfig wrote, so this is alternate 2's descriptor.
    EXPECT_EQ(iface[3], 2);
    // Only alternates 0 to 2 exist, and only configuration 0.
    EXPECT_EQ(device.ReadInterfaceDescriptor(0, 0, 3, iface), USBDEV_BAD_PARAMETER);
    EXPECT_EQ(device.ReadInterfaceDescriptor(1, 0, 0, iface), USBDEV_BAD_PARAMETER);

    uint8_t functional[9] = {};
    // The search starts after alternate 2's interface descriptor and takes the first match, index
    // 0. Bytes 5 and 6 of the found descriptor read as 1024.
    ASSERT_EQ(device.FindDescriptor(0x21, 0, 0, 2, 0, functional, 9), USBDEV_OK);
    EXPECT_EQ(functional[5] | (functional[6] << 8), 1024);
    // An 8-byte buffer cannot hold the 9-byte descriptor.
    EXPECT_EQ(device.FindDescriptor(0x21, 0, 0, 2, 0, functional, 8), USBDEV_BUFFER_TOO_SMALL);
    // From alternate 0 the walk meets the next interface descriptor first.
    EXPECT_EQ(device.FindDescriptor(0x21, 0, 0, 0, 0, functional, 9), USBDEV_NOT_FOUND);
    // Index 1 asks for a second match after alternate 2, and there is none.
    EXPECT_EQ(device.FindDescriptor(0x21, 0, 0, 2, 1, functional, 9), USBDEV_NOT_FOUND);
    EXPECT_EQ(device.Close(), USBDEV_OK);
    EXPECT_FALSE(device.IsOpen());
}

TEST(CSTDevice, StopsTheWalkAtAnEndpointAndAtTheBufferEnd) {
    FakeBackend backend;
    // An endpoint descriptor between the interface and the functional descriptor.
    auto config = DfuConfig(1);
    // The endpoint descriptor goes in at byte 18, right after the 9-byte header and the one
    // interface descriptor. The size stays under 256, so byte 3 needs no update.
    config.insert(config.begin() + 18, {7, 5, 0x81, 2, 64, 0, 0});
    config[2] = uint8_t(config.size());
    backend.device.config = config;
    CSTDevice device(backend, kPath);
    ASSERT_EQ(device.Open(), USBDEV_OK);
    uint8_t functional[9];
    // The endpoint descriptor ends the walk before the functional descriptor is reached.
    EXPECT_EQ(device.FindDescriptor(0x21, 0, 0, 0, 0, functional, 9), USBDEV_NOT_FOUND);

    // A configuration claiming 600 bytes with the functional descriptor beyond 512.
    FakeBackend big;
    std::vector<uint8_t> padding;
    // 60 descriptors of 9 bytes of type 0x24 make 540 bytes. With 18 bytes in front, the
    // functional descriptor starts at 558, past 512.
    for (int i = 0; i < 60; ++i) padding.insert(padding.end(), {9, 0x24, 0, 0, 0, 0, 0, 0, 0});
    auto long_config = DfuConfig(1);
    long_config.resize(18);   // config + interface only
    long_config.insert(long_config.end(), padding.begin(), padding.end());
    long_config.insert(long_config.end(), {9, 0x21, 0x0B, 0xFF, 0, 0x00, 0x04, 0x1A, 0x01});
    long_config[2] = uint8_t(long_config.size());
    long_config[3] = uint8_t(long_config.size() >> 8);
    big.device.config = long_config;
    CSTDevice cut(big, kPath);
    ASSERT_EQ(cut.Open(), USBDEV_OK);
    EXPECT_EQ(cut.FindDescriptor(0x21, 0, 0, 0, 0, functional, 9), USBDEV_NOT_FOUND);
    // Index 53 spans bytes 18 + 53 × 9 = 495 to 504, inside the first 512 bytes, so it is found.
    // Index 54 spans 504 to 513 and is not. The walk covers only the first 512 bytes, whatever
    // length the header states.
    EXPECT_EQ(cut.FindDescriptor(0x24, 0, 0, 0, 53, functional, 9), USBDEV_OK);   // ends at byte 504
    EXPECT_EQ(cut.FindDescriptor(0x24, 0, 0, 0, 54, functional, 9), USBDEV_NOT_FOUND);   // would end at 513
}

TEST(CSTDevice, RefusesBadDescriptorsAndShortReplies) {
    {
        FakeBackend backend;
        backend.device.config = DfuConfig(1);
        // A device descriptor shorter than 18 bytes makes Open fail and leaves the device closed.
        backend.device.device.resize(17);   // a device descriptor short of 18 bytes
        CSTDevice device(backend, kPath);
        EXPECT_EQ(device.Open(), USBDEV_DESCRIPTOR_ERROR);
        EXPECT_FALSE(device.IsOpen());
    }
    {
        FakeBackend backend;
        // Four bytes are too few for a configuration descriptor header.
        backend.device.config = {4, 2, 4, 0};   // not even a configuration descriptor
        CSTDevice device(backend, kPath);
        EXPECT_EQ(device.Open(), USBDEV_DESCRIPTOR_ERROR);
    }
    {
        FakeBackend backend;
        // The fake backend opens no device at this path.
        CSTDevice device(backend, "usb#vid_0483&pid_df11#9-9");
        EXPECT_EQ(device.Open(), USBDEV_OPEN_FAILED);
    }
    FakeBackend backend;
    backend.device.config = DfuConfig(1);
    CSTDevice device(backend, kPath);
    ASSERT_EQ(device.Open(), USBDEV_OK);
    uint8_t data[6];
    t_control_request in;
    in.deviceToHost = true;
    in.bRequest = 3;
    in.wLength = 6;
    // A device-to-host request must get its full wLength back; after this, a reply one byte short
    // counts as a failed request.
    EXPECT_EQ(device.ControlTransfer(&in, data), USBDEV_OK);
    backend.device.shortBy = 1;
    EXPECT_EQ(device.ControlTransfer(&in, data), USBDEV_REQUEST_FAILED);
    // A null request is refused as a bad parameter.
    EXPECT_EQ(device.ControlTransfer(nullptr, data), USBDEV_BAD_PARAMETER);
}

TEST(CSTDevice, ReadsStringDescriptors) {
    FakeBackend backend;
    backend.device.config = DfuConfig(1);
    backend.device.strings[1] = StringReply(u"STMicroelectronics");
    backend.device.strings[2] = StringReply(u"Gr\u00fc\u00dfe");
    backend.device.strings[3] = StringReply(u"bad", 2);   // not a string descriptor
    backend.device.strings[4] = {2, 3};                  // nothing after the header
    CSTDevice device(backend, kPath);
    std::string text;
    EXPECT_EQ(device.ReadStringDescriptor(1, text), USBDEV_NOT_OPEN);
    ASSERT_EQ(device.Open(), USBDEV_OK);
    ASSERT_EQ(device.ReadStringDescriptor(1, text), USBDEV_OK);
    EXPECT_EQ(text, "STMicroelectronics");
    ASSERT_EQ(device.ReadStringDescriptor(2, text), USBDEV_OK);
    // The UTF-16 text comes back as UTF-8, with ü and ß two bytes each. The literal is split so
    // that "e" is not read as part of the \x9F escape.
    EXPECT_EQ(text, "Gr\xC3\xBC\xC3\x9F" "e");
    // Index 0 has no entry, so the request fails; only a non-OK result is checked.
    EXPECT_NE(device.ReadStringDescriptor(0, text), USBDEV_OK);
    // Type 2 is not a string descriptor, a bare header has no text, and index 5 has no entry. All
    // three give USBDEV_STRING_ERROR.
    EXPECT_EQ(device.ReadStringDescriptor(3, text), USBDEV_STRING_ERROR);
    EXPECT_EQ(device.ReadStringDescriptor(4, text), USBDEV_STRING_ERROR);
    EXPECT_EQ(device.ReadStringDescriptor(5, text), USBDEV_STRING_ERROR);
}

TEST(CSTDevice, SelectsAlternateSettings) {
    FakeBackend backend;
    backend.device.config = DfuConfig(2);
    CSTDevice device(backend, kPath);
    ASSERT_EQ(device.Open(), USBDEV_OK);
    ASSERT_EQ(device.SelectInterface(0, 0, 1), USBDEV_OK);
    EXPECT_EQ(device.CurrentAlternate(), 1u);
    // A setting the interface does not have: refused, nothing sent, still open.
    const int selects = backend.device.selects;
    // Alternate 5 is checked against the descriptors and refused before any request is sent.
    EXPECT_EQ(device.SelectInterface(0, 0, 5), USBDEV_BAD_PARAMETER);
    EXPECT_EQ(backend.device.selects, selects);
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(device.CurrentAlternate(), 1u);
    // The request itself failing closes the device.
    backend.device.selectWorks = false;
    // The connection refusing the request closes the device, so later calls report
    // USBDEV_NOT_OPEN.
    EXPECT_EQ(device.SelectInterface(0, 0, 0), USBDEV_BAD_PARAMETER);
    EXPECT_FALSE(device.IsOpen());
    uint8_t out[18];
    EXPECT_EQ(device.ReadDeviceDescriptor(out), USBDEV_NOT_OPEN);
}

TEST(CHighResolutionTick, MeasuresThroughTheClock) {
    CManualClock clock(0);
    CHighResolutionTick tick(clock);
    // The manual clock advances only by Sleep: 1500 ms reads as 1.5 s.
    clock.Sleep(1500);
    EXPECT_DOUBLE_EQ(tick.ElapsedSeconds(), 1.5);
    tick.Restart();
    clock.Sleep(250);
    EXPECT_DOUBLE_EQ(tick.ElapsedSeconds(), 0.25);

    struct NoFrequency : CManualClock {
        int64_t Frequency() override { return 0; }
    } noFrequency;
    // A clock reporting zero frequency makes ElapsedSeconds return -1.0.
    EXPECT_EQ(CHighResolutionTick(noFrequency).ElapsedSeconds(), -1.0);

    struct LosesCounter : CManualClock {
        bool broken = false;
        int64_t Counter() override { return broken ? 0 : CManualClock::Counter(); }
    } losesCounter;
    CHighResolutionTick lost(losesCounter);
    losesCounter.broken = true;
    // A counter that reads 0 after the tick was started makes ElapsedSeconds return -2.0.
    EXPECT_EQ(lost.ElapsedSeconds(), -2.0);
}

TEST(CCriticalSection, CountsAndTryLocks) {
    std::recursive_mutex section;
    CCriticalSection lock(&section);
    // Unlocking while not holding does nothing, and the count stays 0.
    lock.Unlock();   // not held: nothing to leave
    EXPECT_EQ(lock.Count(), 0);
    EXPECT_TRUE(lock.TryLock());
    // TryLock refuses a second entry through the same object, while Lock re-enters the recursive
    // mutex and raises the count to 2.
    EXPECT_FALSE(lock.TryLock());   // already held
    lock.Lock();                    // recursive
    EXPECT_EQ(lock.Count(), 2);

    // Another thread (the scan) cannot get in meanwhile.
    bool otherGot = true;
    // While this thread holds the mutex, TryLock from another thread fails.
    std::thread([&] {
        CCriticalSection other(&section);
        otherGot = other.TryLock();
    }).join();
    EXPECT_FALSE(otherGot);

    // Two unlocks match the two entries, bring the count back to 0 and free the mutex for the
    // other thread.
    lock.Unlock();
    lock.Unlock();
    EXPECT_EQ(lock.Count(), 0);
    std::thread([&] {
        CCriticalSection other(&section);
        otherGot = other.TryLock();
    }).join();
    EXPECT_TRUE(otherGot);
}
