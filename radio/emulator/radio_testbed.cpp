/*
 * Serves the emulated radio as a USB device in a umockdev testbed: sysfs attributes and raw
 * descriptors, an empty /dev/bus/usb node, and a handler that answers the usbfs ioctls made on
 * that node. Each ioctl goes from OnIoctl to HandleIoctl, which under the owner's mutex drops the
 * state of closed files and lets Dispatch answer it. Dispatch either answers directly or passes
 * control transfers, synchronous or submitted as URBs, through Control to EmulatedRadio. Submitted
 * URBs complete at once and wait in a per-file queue until reaped, and at most one open file holds
 * interface 0. Once the radio reports an unplug, RemoveIfUnplugged announces and removes the
 * device.
 */
#include "radio/emulator/radio_testbed.h"

#include <umockdev.h>

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>

namespace {

// Per open file of the device node: the URBs that completed and wait to be reaped.
using UrbQueue = std::deque<UMockdevIoctlData*>;

// The text of a string descriptor (the radio's are plain ASCII).
std::string StringOf(const std::vector<uint8_t>& descriptor) {
    // Skips bLength and bDescriptorType and keeps the low byte of each UTF-16LE unit, e.g.
    // {8,3,'A',0,'B',0} gives "AB"; the length comes from the vector, not byte 0.
    std::string text;
    for (size_t i = 2; i + 1 < descriptor.size(); i += 2) text += char(descriptor[i]);
    return text;
}

std::string ThreeDigits(int value) {
    char buf[16];
    // Zero-padded as in /dev/bus/usb paths, e.g. 1 gives "001".
    std::snprintf(buf, sizeof buf, "%03d", value);
    return buf;
}

}  // namespace

// Its address is passed to the handle-ioctl signal, so it has to stay in place until the
// destructor detaches the handler.
struct RadioTestbed::Impl {
    RadioTestbed& owner;
    UMockdevTestbed* testbed = nullptr;
    UMockdevIoctlBase* handler = nullptr;
    std::string sysPath;
    std::string devNode;
    // Each key holds a client reference taken in QueueOf and dropped when the file closes or the
    // Impl goes.
    std::map<UMockdevIoctlClient*, UrbQueue> urbs;  // guarded by owner.mutex_
    std::vector<unsigned long> unhandled;           // guarded by owner.mutex_
    UMockdevIoctlClient* claimedBy = nullptr;       // the open file holding interface 0 (a reference)
    // Counts interface claims that Control made on a file's behalf without a CLAIMINTERFACE.
    int implicitClaims = 0;                         // guarded by owner.mutex_

    explicit Impl(RadioTestbed& o) : owner(o) {}

    ~Impl() {
        // Stop serving first, so no ioctl runs while the rest goes.
        if (testbed && handler) umockdev_testbed_detach_ioctl(testbed, devNode.c_str(), nullptr);
        for (auto& [client, queue] : urbs) {
            for (UMockdevIoctlData* d : queue) g_object_unref(d);
            g_object_unref(client);
        }
        SetClaimedBy(nullptr);
        if (handler) g_object_unref(handler);
        if (testbed) g_object_unref(testbed);
    }

    static gboolean OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
        static_cast<Impl*>(self)->HandleIoctl(client);
        // TRUE marks the request as taken; every request, unknown ones included, is completed by
        // HandleIoctl.
        return TRUE;
    }

    // Forgets the files that were closed: their URBs, and the interface one of them held.
    // (umockdev tells through the client's "connected" property; no signal is relied on.)
    void ForgetClosedFiles() {
        // Runs before each ioctl, so a closed file's state is dropped at the next request from any
        // file.
        for (auto it = urbs.begin(); it != urbs.end();) {
            if (umockdev_ioctl_client_get_connected(it->first)) {
                ++it;
                continue;
            }
            for (UMockdevIoctlData* d : it->second) g_object_unref(d);
            g_object_unref(it->first);
            it = urbs.erase(it);
        }
        if (claimedBy && !umockdev_ioctl_client_get_connected(claimedBy)) {
            // The radio's interface is released as well, so a later file can claim it.
            owner.radio_.ReleaseInterface(0);
            SetClaimedBy(nullptr);
        }
    }

    void SetClaimedBy(UMockdevIoctlClient* client) {
        // The new client is referenced before the old one is dropped, so setting the current
        // holder again cannot free it in between.
        if (client) g_object_ref(client);
        if (claimedBy) g_object_unref(claimedBy);
        claimedBy = client;
    }

    UrbQueue& QueueOf(UMockdevIoctlClient* client) {
        auto it = urbs.find(client);
        // A file's first URB adds it as a key with its own reference, keeping the pointer valid
        // until ForgetClosedFiles sees the file closed.
        if (it == urbs.end()) it = urbs.emplace(static_cast<UMockdevIoctlClient*>(g_object_ref(client)), UrbQueue{}).first;
        return it->second;
    }

    // The memory the ioctl argument points to, as a local copy synced back on completion.
    static UMockdevIoctlData* Resolve(UMockdevIoctlClient* client, size_t size) {
        // The caller owns the returned object and has to unref it; null means the caller's memory
        // could not be read.
        return umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, size, nullptr);
    }

    static unsigned ArgValue(UMockdevIoctlClient* client) {
        UMockdevIoctlData* d = Resolve(client, sizeof(unsigned));
        // An unreadable argument gives ~0u, which the callers turn into -1 when they cast it to
        // int.
        if (!d) return ~0u;
        unsigned v;
        std::memcpy(&v, d->data, sizeof v);
        g_object_unref(d);
        return v;
    }

    void HandleIoctl(UMockdevIoctlClient* client) {
        const unsigned long request = umockdev_ioctl_client_get_request(client);
        long result = 0;
        int error = 0;
        {
            // Only the state work holds the mutex; tracing and completion run after it is
            // released.
            std::lock_guard<std::mutex> lock(owner.mutex_);
            ForgetClosedFiles();
            Dispatch(client, request, result, error);
        }
        if (owner.trace_)
            std::fprintf(stderr, "usbfs ioctl 0x%08lx -> %ld errno %d\n", request, result, error);
        // Hands result and errno back to the calling process; when nothing failed, both stay 0.
        umockdev_ioctl_client_complete(client, result, error);
    }

    void Dispatch(UMockdevIoctlClient* client, unsigned long request, long& result, int& error) {
        EmulatedRadio& radio = owner.radio_;
        auto fail = [&](int e) {
            result = -1;
            error = e;
        };
        // Most requests fail with ENODEV after an unplug; reset, control, submit and reap requests
        // decide this themselves.
        const bool gone = radio.Unplugged();

        switch (request) {
        case USBDEVFS_GET_CAPABILITIES: {
            if (gone) return fail(ENODEV);
            UMockdevIoctlData* d = Resolve(client, sizeof(uint32_t));
            if (!d) return fail(EFAULT);
            // REAP_AFTER_DISCONNECT fits ReapUrb, which still hands out queued URBs after an
            // unplug.
            const uint32_t caps = USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION |
                                  USBDEVFS_CAP_NO_PACKET_SIZE_LIM | USBDEVFS_CAP_REAP_AFTER_DISCONNECT;
            std::memcpy(d->data, &caps, sizeof caps);
            g_object_unref(d);
            return;
        }
        case USBDEVFS_GET_SPEED:
            if (gone) return fail(ENODEV);
            result = 2;  // full speed
            return;
        case USBDEVFS_CLAIMINTERFACE:
            if (gone) return fail(ENODEV);
            return Claim(client, int(ArgValue(client)), ENOENT, result, error);
        case USBDEVFS_RELEASEINTERFACE: {
            if (gone) return fail(ENODEV);
            const int number = int(ArgValue(client));
            // Only the file holding interface 0 may release it; other numbers go straight to the
            // radio.
            if (number == 0 && claimedBy != client) return fail(EINVAL);
            if (!radio.ReleaseInterface(number)) return fail(EINVAL);
            if (number == 0) SetClaimedBy(nullptr);
            return;
        }
        case USBDEVFS_SETCONFIGURATION:
            if (gone) return fail(ENODEV);
            if (!radio.SetConfiguration(int(ArgValue(client)))) return fail(EINVAL);
            return;
        case USBDEVFS_SETINTERFACE: {
            if (gone) return fail(ENODEV);
            UMockdevIoctlData* d = Resolve(client, sizeof(usbdevfs_setinterface));
            if (!d) return fail(EFAULT);
            usbdevfs_setinterface s;
            std::memcpy(&s, d->data, sizeof s);
            g_object_unref(d);
            if (!radio.SetAltSetting(int(s.interface), int(s.altsetting))) return fail(EINVAL);
            return;
        }
        case USBDEVFS_GETDRIVER:
        case USBDEVFS_IOCTL:  // no kernel driver is bound to the radio
            // ENODATA is the usbfs answer when no driver is bound.
            return fail(gone ? ENODEV : ENODATA);
        case USBDEVFS_DISCONNECT_CLAIM: {
            if (gone) return fail(ENODEV);
            UMockdevIoctlData* d = Resolve(client, sizeof(usbdevfs_disconnect_claim));
            if (!d) return fail(EFAULT);
            usbdevfs_disconnect_claim c;
            std::memcpy(&c, d->data, sizeof c);
            g_object_unref(d);
            return Claim(client, int(c.interface), EINVAL, result, error);  // EINVAL: as usbfs answers here
        }
        // The radio's Reset decides, even after an unplug; false becomes ENODEV.
        case USBDEVFS_RESET:
            if (!radio.Reset()) return fail(ENODEV);
            return;
        case USBDEVFS_CLEAR_HALT:
        case USBDEVFS_RESETEP:
            if (gone) return fail(ENODEV);
            return;
        case USBDEVFS_DISCARDURB:
            // URBs complete as soon as they are submitted; there is nothing left to cancel.
            return fail(gone ? ENODEV : EINVAL);
        case USBDEVFS_CONTROL:
            return SyncControl(client, result, error);
        case USBDEVFS_SUBMITURB:
            return SubmitUrb(client, result, error);
        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY:
            return ReapUrb(client, result, error);
        default:
            // Collected for the --trace report printed after the command ends.
            unhandled.push_back(request);
            return fail(ENOTTY);
        }
    }

    // One open file at a time may hold the interface, as with the kernel.
    void Claim(UMockdevIoctlClient* client, int number, int noSuchInterface, long& result, int& error) {
        // A second file gets EBUSY before the radio is asked, while the holder itself may claim
        // again.
        if (number == 0 && claimedBy && claimedBy != client) {
            result = -1;
            error = EBUSY;
            return;
        }
        if (!owner.radio_.ClaimInterface(number)) {
            result = -1;
            error = noSuchInterface;
            return;
        }
        if (number == 0) SetClaimedBy(client);
    }

    // A control transfer as seen on the bus: returns bytes moved or a negative errno.
    int Control(UMockdevIoctlClient* client, const uint8_t* setup, uint8_t* data, uint16_t maxData) {
        // Setup fields are little-endian, e.g. bytes 6 and 7 of 0x00,0x04 give wLength 1024.
        const uint16_t wValue = uint16_t(setup[2] | setup[3] << 8);
        const uint16_t wIndex = uint16_t(setup[4] | setup[5] << 8);
        const uint16_t wLength = uint16_t(setup[6] | setup[7] << 8);
        // Keeps the radio from writing past the caller's buffer.
        if (wLength > maxData) return -EINVAL;
        // usbfs: a request to an interface this file has not claimed claims it on the
        // spot (with a kernel warning), or fails when another file holds it.
        if ((setup[0] & 0x1F) == 1 && (setup[0] & 0x60) != 0x40 && (wIndex & 0xFF) == 0 && claimedBy != client) {
            if (claimedBy) return -EBUSY;
            if (!owner.radio_.Unplugged()) {
                if (!owner.radio_.ClaimInterface(0)) return -EHOSTUNREACH;
                SetClaimedBy(client);
                ++implicitClaims;
            }
        }
        const int r = owner.radio_.ControlTransfer(setup[0], setup[1], wValue, wIndex, data, wLength);
        // kNoDevice means unplugged; any other refusal from the radio is reported as a stall.
        if (r == EmulatedRadio::kNoDevice) return -ENODEV;
        if (r < 0) return -EPIPE;
        return r;
    }

    void SubmitUrb(UMockdevIoctlClient* client, long& result, int& error) {
        if (owner.radio_.Unplugged()) {
            result = -1;
            error = ENODEV;
            return;
        }
        UMockdevIoctlData* urbData = Resolve(client, sizeof(usbdevfs_urb));
        if (!urbData) {
            result = -1;
            error = EFAULT;
            return;
        }
        auto* urb = reinterpret_cast<usbdevfs_urb*>(urbData->data);
        // Other URB types get ENOENT, and control URBs to another endpoint or without room for the
        // 8-byte setup packet get EINVAL.
        if (urb->type != USBDEVFS_URB_TYPE_CONTROL || (urb->endpoint & 0x7F) != 0 ||
            urb->buffer_length < 8) {
            // The radio has no endpoints besides the control pipe.
            error = urb->type != USBDEVFS_URB_TYPE_CONTROL ? ENOENT : EINVAL;
            result = -1;
            g_object_unref(urbData);
            return;
        }
        UMockdevIoctlData* buffer = umockdev_ioctl_data_resolve(
            urbData, offsetof(usbdevfs_urb, buffer), size_t(urb->buffer_length), nullptr);
        if (!buffer) {
            g_object_unref(urbData);
            result = -1;
            error = EFAULT;
            return;
        }
        // The URB buffer holds the setup packet and then the data stage, so data starts 8 bytes
        // in.
        const int r = Control(client, buffer->data, buffer->data + 8, uint16_t(urb->buffer_length - 8));
        g_object_unref(buffer);
        if (r == -ENODEV) {
            g_object_unref(urbData);
            result = -1;
            error = ENODEV;
            return;
        }
        // These errors fail the submit itself; a stall is instead reported in the reaped URB's
        // status.
        if (r == -EINVAL || r == -EBUSY || r == -EHOSTUNREACH) {
            g_object_unref(urbData);
            result = -1;
            error = -r;
            return;
        }
        // The transfer has already run, so the URB is complete at submit: a stall leaves -EPIPE
        // and no data, otherwise actual_length is the bytes moved.
        urb->status = r < 0 ? r : 0;
        urb->actual_length = r < 0 ? 0 : r;
        QueueOf(client).push_back(urbData);  // keeps the reference until reaped
    }

    void ReapUrb(UMockdevIoctlClient* client, long& result, int& error) {
        auto it = urbs.find(client);
        // Both reap variants return at once: EAGAIN while the radio is present, ENODEV once it is
        // unplugged and nothing is queued.
        if (it == urbs.end() || it->second.empty()) {
            result = -1;
            error = owner.radio_.Unplugged() ? ENODEV : EAGAIN;
            return;
        }
        // The argument is the pointer that receives the reaped URB's address.
        UMockdevIoctlData* slot = Resolve(client, sizeof(void*));
        if (!slot) {
            result = -1;
            error = EFAULT;
            return;
        }
        UMockdevIoctlData* urbData = it->second.front();
        it->second.pop_front();
        // URBs come back in submission order; the queue's reference is dropped once the pointer is
        // stored.
        umockdev_ioctl_data_set_ptr(slot, 0, urbData);
        g_object_unref(urbData);
        g_object_unref(slot);
    }

    void SyncControl(UMockdevIoctlClient* client, long& result, int& error) {
        UMockdevIoctlData* d = Resolve(client, sizeof(usbdevfs_ctrltransfer));
        if (!d) {
            result = -1;
            error = EFAULT;
            return;
        }
        usbdevfs_ctrltransfer t;
        std::memcpy(&t, d->data, sizeof t);
        // Rebuilt as an 8-byte setup packet so synchronous and URB transfers share Control.
        const uint8_t setup[8] = {t.bRequestType, t.bRequest, uint8_t(t.wValue), uint8_t(t.wValue >> 8),
                                  uint8_t(t.wIndex), uint8_t(t.wIndex >> 8), uint8_t(t.wLength),
                                  uint8_t(t.wLength >> 8)};
        UMockdevIoctlData* data = nullptr;
        if (t.wLength > 0) {
            data = umockdev_ioctl_data_resolve(d, offsetof(usbdevfs_ctrltransfer, data), t.wLength, nullptr);
            if (!data) {
                g_object_unref(d);
                result = -1;
                error = EFAULT;
                return;
            }
        }
        const int r = Control(client, setup, data ? data->data : nullptr, t.wLength);
        if (data) g_object_unref(data);
        g_object_unref(d);
        // A negative errno from Control becomes -1 with that errno, EPIPE for a stall; otherwise
        // the result is the byte count.
        if (r < 0) {
            result = -1;
            error = -r;
        } else {
            result = r;
        }
    }
};

RadioTestbed::RadioTestbed(EmulatedRadio& radio) : radio_(radio), impl_(std::make_unique<Impl>(*this)) {
    Impl& im = *impl_;
    // Each failure below sets error_ and returns early; the Impl destructor copes with whatever
    // was set up.
    im.testbed = umockdev_testbed_new();
    if (!im.testbed) {
        error_ = "cannot create the umockdev testbed";
        return;
    }
    const std::string bus = ThreeDigits(kBusNumber), dev = ThreeDigits(kDeviceNumber);
    // For example, bus 1 and device 2 give /dev/bus/usb/001/002.
    im.devNode = "/dev/bus/usb/" + bus + "/" + dev;
    const std::string busnum = std::to_string(kBusNumber), devnum = std::to_string(kDeviceNumber);
    // Text comes from the radio's own US English (0x0409) string descriptors, so sysfs shows what
    // a transfer reads.
    const std::string manufacturer = StringOf(radio_.StringDescriptor(1, 0x0409));
    const std::string product = StringOf(radio_.StringDescriptor(2, 0x0409));
    // speed 12 is full speed in Mbit/s, matching what USBDEVFS_GET_SPEED answers.
    const gchar* attributes[] = {"busnum", busnum.c_str(),
                                 "devnum", devnum.c_str(),
                                 "idVendor", "0483",
                                 "idProduct", "df11",
                                 "bcdDevice", "0200",
                                 "bConfigurationValue", "1",
                                 "bNumConfigurations", "1",
                                 "bNumInterfaces", " 1",
                                 "bDeviceClass", "00",
                                 "speed", "12",
                                 "manufacturer", manufacturer.c_str(),
                                 "product", product.c_str(),
                                 nullptr};
    const std::string busDev = bus + "/" + dev;
    // PRODUCT is vendor/product/bcdDevice in hex without leading zeros.
    const gchar* properties[] = {"DEVTYPE", "usb_device",
                                 "DEVNAME", im.devNode.c_str(),
                                 "BUSNUM", bus.c_str(),
                                 "DEVNUM", dev.c_str(),
                                 "PRODUCT", "483/df11/200",
                                 "TYPE", "0/0/0",
                                 "ID_VENDOR_ID", "0483",
                                 "ID_MODEL_ID", "df11",
                                 nullptr};
    // For example, "1-1" for bus 1.
    const std::string name = busnum + "-1";
    gchar* syspath = umockdev_testbed_add_devicev(im.testbed, "usb", name.c_str(), nullptr,
                                                  const_cast<gchar**>(attributes),
                                                  const_cast<gchar**>(properties));
    if (!syspath) {
        error_ = "cannot add the radio to the umockdev testbed";
        return;
    }
    im.sysPath = syspath;
    g_free(syspath);

    // sysfs `descriptors`: the device descriptor followed by every configuration, raw.
    std::vector<uint8_t> descriptors = radio_.DeviceDescriptor();
    const std::vector<uint8_t> config = radio_.ConfigDescriptor(0);
    descriptors.insert(descriptors.end(), config.begin(), config.end());
    umockdev_testbed_set_attribute_binary(im.testbed, im.sysPath.c_str(), "descriptors",
                                          descriptors.data(), int(descriptors.size()));

    // The /dev node itself (umockdev makes none for a device added this way); opening
    // it under the preload library connects to the ioctl handler below.
    const std::string node = RootDir() + im.devNode;
    g_mkdir_with_parents(node.substr(0, node.rfind('/')).c_str(), 0755);
    if (!g_file_set_contents(node.c_str(), "", 0, nullptr)) {
        error_ = "cannot create " + node;
        return;
    }

    im.handler = umockdev_ioctl_base_new();
    // &im stays valid while the handler can run, because the Impl lives behind impl_ and detaches
    // the handler before it goes.
    g_signal_connect(im.handler, "handle-ioctl", G_CALLBACK(&Impl::OnIoctl), &im);
    GError* err = nullptr;
    if (!umockdev_testbed_attach_ioctl(im.testbed, im.devNode.c_str(), im.handler, &err)) {
        error_ = std::string("cannot attach the radio's ioctl handler: ") + (err ? err->message : "?");
        if (err) g_error_free(err);
    }
}

RadioTestbed::~RadioTestbed() = default;

std::string RadioTestbed::RootDir() const {
    if (!impl_->testbed) return {};
    gchar* root = umockdev_testbed_get_root_dir(impl_->testbed);
    std::string s = root ? root : "";
    g_free(root);
    return s;
}

bool RadioTestbed::RemoveIfUnplugged() {
    Impl& im = *impl_;
    // An empty sysPath means the device is gone or was never added; true lets main's loop stop
    // polling.
    if (im.sysPath.empty()) return true;
    if (!WithRadio([](EmulatedRadio& r) { return r.Unplugged(); })) return false;
    // The remove uevent goes out before the device is deleted, so libusb programs learn the radio
    // has gone.
    umockdev_testbed_uevent(im.testbed, im.sysPath.c_str(), "remove");
    umockdev_testbed_remove_device(im.testbed, im.sysPath.c_str());
    im.sysPath.clear();
    return true;
}

std::string RadioTestbed::DevNode() const { return impl_->devNode; }
std::string RadioTestbed::SysPath() const { return impl_->sysPath; }

std::vector<std::string> RadioTestbed::ChildEnvironment() const {
    std::string preload = kPreloadLibrary;
    // The library goes first unless LD_PRELOAD already names it, in which case the value is kept
    // as is.
    if (const char* old = std::getenv("LD_PRELOAD"); old && *old && !std::strstr(old, kPreloadLibrary))
        preload += std::string(":") + old;
    else if (old && std::strstr(old, kPreloadLibrary))
        preload = old;
    std::string asan = "verify_asan_link_order=0";
    if (const char* old = std::getenv("ASAN_OPTIONS"); old && *old) asan = std::string(old) + ":" + asan;
    // UMOCKDEV_DIR points the preload library at this testbed's root.
    return {"UMOCKDEV_DIR=" + RootDir(), "LD_PRELOAD=" + preload, "ASAN_OPTIONS=" + asan};
}

std::vector<unsigned long> RadioTestbed::UnhandledIoctls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A copy is returned under the mutex because the handler may still append to the list.
    return impl_->unhandled;
}

int RadioTestbed::ImplicitClaims() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return impl_->implicitClaims;
}
