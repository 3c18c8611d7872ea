// The emulated radio as a USB device: found and driven through real libusb, with the
// umockdev testbed in this process (the test runs with LD_PRELOAD set by CTest).
#include "radio/emulator/radio_testbed.h"
#include "tests/radio_emulator/libusb_dfu_client.h"
#include "tests/radio_host/test_pattern.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

namespace {

class RadioOverLibusb : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testbed.Ok()) << testbed.Error();
        client = std::make_unique<LibusbDfuClient>();
    }
    void TearDown() override {
        client.reset();
        // Every ioctl libusb sent must have been understood.
        EXPECT_TRUE(testbed.UnhandledIoctls().empty()) << std::hex << testbed.UnhandledIoctls().front();
    }

    EmulatedRadio radio;
    RadioTestbed testbed{radio};
    std::unique_ptr<LibusbDfuClient> client;
};

TEST_F(RadioOverLibusb, ScanFindsTheRadioAndItsDescriptors) {
    const auto ids = client->Scan();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], (std::pair<uint16_t, uint16_t>{0x0483, 0xDF11}));

    ASSERT_EQ(client->Open(), 0);
    libusb_device* dev = libusb_get_device(client->Handle());
    libusb_config_descriptor* config = nullptr;
    ASSERT_EQ(libusb_get_config_descriptor(dev, 0, &config), 0);
    ASSERT_EQ(config->bNumInterfaces, 1);
    const libusb_interface& itf = config->interface[0];
    ASSERT_EQ(itf.num_altsetting, EmulatedRadio::kAlternateCount);
    EXPECT_EQ(itf.altsetting[0].bInterfaceClass, 0xFE);
    // libusb hands the DFU functional descriptor over as the last alternate's extra bytes.
    const libusb_interface_descriptor& last = itf.altsetting[itf.num_altsetting - 1];
    ASSERT_EQ(last.extra_length, 9);
    EXPECT_EQ(last.extra[1], 0x21);
    EXPECT_EQ(last.extra[5] | last.extra[6] << 8, 1024);
    EXPECT_EQ(last.extra[7] | last.extra[8] << 8, 0x011A);
    libusb_free_config_descriptor(config);

    unsigned char text[256];
    ASSERT_GT(libusb_get_string_descriptor_ascii(client->Handle(), 4, text, sizeof text), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(text), "DFU Config");
    EXPECT_EQ(libusb_get_string_descriptor_ascii(client->Handle(), 7, text, sizeof text), LIBUSB_ERROR_PIPE);
    EXPECT_EQ(libusb_set_interface_alt_setting(client->Handle(), 0, 1), 0);
    testbed.WithRadio([](EmulatedRadio& r) { EXPECT_EQ(r.AltSetting(), 1); });
    EXPECT_NE(libusb_set_interface_alt_setting(client->Handle(), 0, 5), 0);
}

TEST_F(RadioOverLibusb, ReadsAndWritesTheCodeplugMemory) {
    const std::vector<uint8_t> before = Pattern(EmulatedRadio::kCodeplugSize, 1);
    testbed.WithRadio([&](EmulatedRadio& r) { r.CodeplugMemory() = before; });
    ASSERT_EQ(client->Open(1), 0);
    std::vector<uint8_t> read;
    ASSERT_TRUE(client->ReadCodeplug(read));
    EXPECT_EQ(read, before);

    const std::vector<uint8_t> image = Pattern(EmulatedRadio::kCodeplugSize, 77);
    ASSERT_TRUE(client->WriteCodeplug(image));
    testbed.WithRadio([&](EmulatedRadio& r) { EXPECT_EQ(r.CodeplugMemory(), image); });

    // Identification query answered with the model name.
    ASSERT_TRUE(client->Command({0xA2, 0x01}));
    uint8_t reply[32] = {};
    ASSERT_EQ(client->Upload(0, reply, 32), 32);
    EXPECT_STREQ(reinterpret_cast<char*>(reply), "MD390");
}

// Sequences other DFU hosts send, which a real MD-380 accepts.
TEST_F(RadioOverLibusb, AnswersLikeARealRadioToOtherHostsSequences) {
    const std::vector<uint8_t> memory = Pattern(EmulatedRadio::kCodeplugSize, 3);
    testbed.WithRadio([&](EmulatedRadio& r) { r.CodeplugMemory() = memory; });
    ASSERT_EQ(client->Open(1), 0);

    // The query's reply survives an ABORT sent on finding dfuDNLOAD-IDLE.
    ASSERT_EQ(client->Dnload(0, {0xA2, 0x01}), 2);
    int state = 0;
    for (int i = 0; i < 10 && state != 5; ++i) state = client->GetStatus();
    ASSERT_EQ(state, 5) << "dfuDNLOAD-IDLE after the query";
    ASSERT_EQ(client->Abort(), 0);
    EXPECT_EQ(client->GetStatus(), 2);
    uint8_t reply[32] = {};
    ASSERT_EQ(client->Upload(0, reply, 32), 32);
    EXPECT_STREQ(reinterpret_cast<char*>(reply), "MD390");

    // A DfuSe command straight after an UPLOAD, in dfuUPLOAD-IDLE.
    ASSERT_EQ(client->Abort(), 0);
    ASSERT_TRUE(client->CommandWithAddress(0x21, 0));
    uint8_t block[1024];
    ASSERT_EQ(client->Upload(2, block, sizeof block), int(sizeof block));
    EXPECT_EQ(client->GetStatus(), 9) << "dfuUPLOAD-IDLE";
    ASSERT_EQ(client->Dnload(0, {0x21, 0x00, 0x08, 0x00, 0x00}), 5);   // address pointer to 0x800
    ASSERT_TRUE(client->WaitIdle());
    ASSERT_EQ(client->Abort(), 0);
    ASSERT_EQ(client->Upload(2, block, sizeof block), int(sizeof block));
    EXPECT_TRUE(std::equal(block, block + sizeof block, memory.begin() + 0x800));
}

TEST_F(RadioOverLibusb, FaultsSurfaceAsLibusbErrors) {
    ASSERT_EQ(client->Open(), 0);
    // A refused upload is a stall; the radio is then in dfuERROR until cleared.
    testbed.WithRadio([](EmulatedRadio& r) { r.ForceError(EmulatedRadio::errTARGET); });
    uint8_t block[1024];
    EXPECT_EQ(client->Upload(2, block, 1024), LIBUSB_ERROR_PIPE);
    EXPECT_EQ(client->GetStatus(), EmulatedRadio::dfuERROR);
    EXPECT_TRUE(client->WaitIdle());

    // The radio has no bulk endpoints.
    int moved = 0;
    EXPECT_LT(libusb_bulk_transfer(client->Handle(), 0x81, block, 64, &moved, 100), 0);

    // Short replies come through as short transfers.
    testbed.WithRadio([](EmulatedRadio& r) { r.ShortReplies(true); });
    EXPECT_EQ(client->Upload(2, block, 1024), 512);
    testbed.WithRadio([](EmulatedRadio& r) { r.ShortReplies(false); });

    // Unplugged in the middle of a read.
    testbed.WithRadio([](EmulatedRadio& r) { r.UnplugAfterTransfers(40); });
    std::vector<uint8_t> read;
    EXPECT_FALSE(client->ReadCodeplug(read));
    EXPECT_EQ(client->GetStatus(), LIBUSB_ERROR_NO_DEVICE);
    client->Close();

    // Off the bus: a new scan does not list it any more.
    EXPECT_TRUE(testbed.RemoveIfUnplugged());
    client = std::make_unique<LibusbDfuClient>();
    EXPECT_TRUE(client->Scan().empty());
    EXPECT_EQ(client->Open(), LIBUSB_ERROR_NOT_FOUND);
}

TEST_F(RadioOverLibusb, DriverQueriesAndBusReset) {
    ASSERT_EQ(client->Open(), 0);
    libusb_device_handle* h = client->Handle();
    EXPECT_EQ(libusb_kernel_driver_active(h, 0), 0);
    EXPECT_EQ(libusb_detach_kernel_driver(h, 0), LIBUSB_ERROR_NOT_FOUND);
    EXPECT_EQ(libusb_claim_interface(h, 1), LIBUSB_ERROR_NOT_FOUND);
    // Error state, then a bus reset brings the radio back to dfuIDLE.
    EXPECT_EQ(libusb_control_transfer(h, 0x21, 0x55, 0, 0, nullptr, 0, 1000), LIBUSB_ERROR_PIPE);
    EXPECT_EQ(client->GetStatus(), EmulatedRadio::dfuERROR);
    EXPECT_EQ(libusb_reset_device(h), 0);
    EXPECT_EQ(client->GetStatus(), EmulatedRadio::dfuIDLE);
}

TEST_F(RadioOverLibusb, AutoDetachClaimsThroughDisconnectClaim) {
    libusb_context* ctx = nullptr;
    ASSERT_EQ(libusb_init(&ctx), 0);
    libusb_device_handle* h = libusb_open_device_with_vid_pid(ctx, 0x0483, 0xDF11);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(libusb_set_auto_detach_kernel_driver(h, 1), 0);
    EXPECT_EQ(libusb_claim_interface(h, 0), 0);
    EXPECT_EQ(libusb_claim_interface(h, 1), LIBUSB_ERROR_INVALID_PARAM);
    EXPECT_EQ(libusb_release_interface(h, 0), 0);
    libusb_close(h);
    libusb_exit(ctx);
}

TEST_F(RadioOverLibusb, OneProgramAtATimeHoldsTheInterface) {
    ASSERT_EQ(client->Open(), 0);
    LibusbDfuClient second;
    EXPECT_EQ(second.Open(), LIBUSB_ERROR_BUSY);
    second.Close();
    client->Close();  // closing releases it
    EXPECT_EQ(second.Open(), 0);
    EXPECT_EQ(second.GetStatus(), EmulatedRadio::dfuIDLE);

    // A program that just closes (or dies) lets the interface go as well.
    ASSERT_EQ(client->OpenDevice(), 0);
    EXPECT_EQ(libusb_claim_interface(client->Handle(), 0), LIBUSB_ERROR_BUSY);
    second.CloseWithoutRelease();
    bool claimed = false;
    for (int i = 0; i < 100 && !claimed; ++i) {
        claimed = libusb_claim_interface(client->Handle(), 0) == 0;
        if (!claimed) usleep(10000);
    }
    EXPECT_TRUE(claimed);
}

TEST_F(RadioOverLibusb, StaysOnTheBusWhilePluggedIn) {
    EXPECT_FALSE(testbed.RemoveIfUnplugged());
    EXPECT_EQ(client->Scan().size(), 1u);
}

}  // namespace
