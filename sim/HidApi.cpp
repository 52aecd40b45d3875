// hidapi's C API over the emulated bus: linked in place of the real library.

#include "Bus.h"
#include "SimHandle.h"

#include <hidapi/hidapi.h>

#include <cstdlib>
#include <cstring>
#include <string>

// The opaque handle returned to hidapi callers. info is built on first use by hid_get_device_info
// and freed in hid_close.
struct hid_device_
{
    std::shared_ptr<sim::SimHandle> handle;
    std::wstring error;
    hid_device_info* info = nullptr;
};

namespace
{
// Thread-local, so each thread reads back its own last error from failures that have no device.
thread_local std::wstring globalError;

// Each char becomes one wchar_t of the same value, with no character-set conversion.
std::wstring widen (const std::string& text)
{
    return std::wstring (text.begin(), text.end());
}

wchar_t* wideCopy (const std::string& text)
{
    const auto wide = widen (text);
    // calloc zero-fills, so the copy ends with a terminating zero. It is released with free in
    // hid_free_enumeration.
    auto* copy = static_cast<wchar_t*> (std::calloc (wide.size() + 1, sizeof (wchar_t)));
    std::wmemcpy (copy, wide.c_str(), wide.size());
    return copy;
}

hid_device_info* makeInfo (const sim::EmulatedDevice::Identity& id)
{
    // calloc leaves next null, so each info starts as a one-node list. Every string is
    // malloc-owned, matching the frees in hid_free_enumeration.
    auto* info = static_cast<hid_device_info*> (std::calloc (1, sizeof (hid_device_info)));
    info->path = strdup (id.path.c_str());
    info->vendor_id = id.vendorId;
    info->product_id = id.productId;
    info->serial_number = wideCopy (id.serialNumber);
    info->release_number = id.releaseNumber;
    info->manufacturer_string = wideCopy (id.manufacturer);
    info->product_string = wideCopy (id.product);
    info->usage_page = id.usagePage;
    info->usage = id.usage;
    info->interface_number = id.interfaceNumber;
    info->bus_type = HID_API_BUS_USB;
    return info;
}

// Truncates to maxlen - 1 characters and always terminates. For example, "Tumo1" with maxlen 4
// gives "Tum". Returns -1 for a null buffer or zero length.
int copyString (const std::string& text, wchar_t* string, size_t maxlen)
{
    if (string == nullptr || maxlen == 0)
        return -1;
    const auto wide = widen (text);
    const auto n = std::min (wide.size(), maxlen - 1);
    std::wmemcpy (string, wide.c_str(), n);
    string[n] = 0;
    return 0;
}

bool usable (hid_device* dev)
{
    return dev != nullptr && dev->handle != nullptr;
}
}

extern "C"
{

// The only failure is the bus's initFails setting. Its message is read back through
// hid_error(nullptr).
int HID_API_EXPORT HID_API_CALL hid_init (void)
{
    if (sim::Bus::instance().initFails())
    {
        globalError = L"emulated bus refused to start";
        return -1;
    }
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit (void)
{
    return 0;
}

// A vendor or product id of 0 matches any value. The list follows the order of devices(). A
// refused bus and an empty match both return null.
struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate (unsigned short vendor_id, unsigned short product_id)
{
    if (sim::Bus::instance().initFails())
        return nullptr;

    hid_device_info* first = nullptr;
    hid_device_info* last = nullptr;
    for (const auto& device : sim::Bus::instance().devices())
    {
        const auto id = device->identity();
        if ((vendor_id != 0 && id.vendorId != vendor_id) || (product_id != 0 && id.productId != product_id))
            continue;
        auto* info = makeInfo (id);
        (last == nullptr ? first : last->next) = info;
        last = info;
    }
    return first;
}

// Frees each node's strings and then the node, walking next until null. A null list does nothing.
void HID_API_EXPORT HID_API_CALL hid_free_enumeration (struct hid_device_info* devs)
{
    while (devs != nullptr)
    {
        auto* next = devs->next;
        std::free (devs->path);
        std::free (devs->serial_number);
        std::free (devs->manufacturer_string);
        std::free (devs->product_string);
        std::free (devs);
        devs = next;
    }
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open_path (const char* path)
{
    if (sim::Bus::instance().initFails())
        return nullptr;

    // open is passed the device's own shared_ptr, and the handle keeps that pointer, so the device
    // outlives every open handle.
    auto device = path != nullptr ? sim::Bus::instance().find (path) : nullptr;
    if (device == nullptr)
    {
        globalError = L"No such device";
        return nullptr;
    }

    std::string error;
    auto handle = device->open (device, error);
    if (handle == nullptr)
    {
        globalError = widen (error);
        return nullptr;
    }
    auto* dev = new hid_device_;
    dev->handle = std::move (handle);
    return dev;
}

// Opens the first device whose vendor and product ids match, and whose serial number matches when
// one is given. A unit in the loader enumerates with product id 0, so it only matches a request
// for 0.
HID_API_EXPORT hid_device* HID_API_CALL hid_open (unsigned short vendor_id, unsigned short product_id, const wchar_t* serial_number)
{
    for (const auto& device : sim::Bus::instance().devices())
    {
        const auto id = device->identity();
        if (id.vendorId == vendor_id && id.productId == product_id
            && (serial_number == nullptr || widen (id.serialNumber) == serial_number))
            return hid_open_path (id.path.c_str());
    }
    globalError = L"No such device";
    return nullptr;
}

int HID_API_EXPORT HID_API_CALL hid_write (hid_device* dev, const unsigned char* data, size_t length)
{
    if (! usable (dev) || data == nullptr)
        return -1;
    std::string error;
    const int n = dev->handle->device()->write (*dev->handle, data, length, error);
    // dev->error is cleared on success, so hid_error only shows the latest failure.
    dev->error = n < 0 ? widen (error) : std::wstring();
    return n;
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout (hid_device* dev, unsigned char* data, size_t length, int milliseconds)
{
    if (! usable (dev) || data == nullptr)
        return -1;
    dev->handle->device()->holdRead (*dev->handle);
    const int n = dev->handle->read (data, length, milliseconds);
    // SimHandle::read returns -1 only after disconnect, so every failure is reported as a missing
    // device.
    dev->error = n < 0 ? std::wstring (L"No such device") : std::wstring();
    return n;
}

int HID_API_EXPORT HID_API_CALL hid_read (hid_device* dev, unsigned char* data, size_t length)
{
    if (! usable (dev))
        return -1;
    // Non-blocking mode maps to a zero timeout, which returns at once. Otherwise, -1 waits until a
    // report arrives or the device goes away.
    return hid_read_timeout (dev, data, length, dev->handle->isNonBlocking() ? 0 : -1);
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking (hid_device* dev, int nonblock)
{
    if (! usable (dev))
        return -1;
    dev->handle->setNonBlocking (nonblock != 0);
    return 0;
}

// Feature reports always fail and set the device error. The input-report and indexed-string calls
// below return the same failure.
int HID_API_EXPORT HID_API_CALL hid_send_feature_report (hid_device* dev, const unsigned char*, size_t)
{
    if (dev != nullptr)
        dev->error = L"feature reports are not supported";
    return -1;
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report (hid_device* dev, unsigned char*, size_t)
{
    return hid_send_feature_report (dev, nullptr, 0);
}

int HID_API_EXPORT HID_API_CALL hid_get_input_report (hid_device* dev, unsigned char*, size_t)
{
    return hid_send_feature_report (dev, nullptr, 0);
}

void HID_API_EXPORT HID_API_CALL hid_close (hid_device* dev)
{
    if (dev == nullptr)
        return;
    // The device closes the handle before the cached info and the wrapper are freed.
    // hid_free_enumeration accepts a null info.
    if (dev->handle != nullptr)
        dev->handle->device()->close (dev->handle);
    hid_free_enumeration (dev->info);
    delete dev;
}

int HID_API_EXPORT_CALL hid_get_manufacturer_string (hid_device* dev, wchar_t* string, size_t maxlen)
{
    return usable (dev) ? copyString (dev->handle->device()->identity().manufacturer, string, maxlen) : -1;
}

int HID_API_EXPORT_CALL hid_get_product_string (hid_device* dev, wchar_t* string, size_t maxlen)
{
    return usable (dev) ? copyString (dev->handle->device()->identity().product, string, maxlen) : -1;
}

int HID_API_EXPORT_CALL hid_get_serial_number_string (hid_device* dev, wchar_t* string, size_t maxlen)
{
    return usable (dev) ? copyString (dev->handle->device()->identity().serialNumber, string, maxlen) : -1;
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_get_device_info (hid_device* dev)
{
    if (! usable (dev))
        return nullptr;
    // Built once and then cached, so later identity changes, such as a new product id after
    // re-enumeration, do not show here.
    if (dev->info == nullptr)
        dev->info = makeInfo (dev->handle->device()->identity());
    return dev->info;
}

int HID_API_EXPORT_CALL hid_get_indexed_string (hid_device* dev, int, wchar_t*, size_t)
{
    return hid_send_feature_report (dev, nullptr, 0);
}

HID_API_EXPORT const wchar_t* HID_API_CALL hid_error (hid_device* dev)
{
    // The per-device error when dev is non-null, otherwise the calling thread's global error.
    return dev != nullptr ? dev->error.c_str() : globalError.c_str();
}

HID_API_EXPORT const struct hid_api_version* HID_API_CALL hid_version (void)
{
    static const hid_api_version version { HID_API_VERSION_MAJOR, HID_API_VERSION_MINOR, HID_API_VERSION_PATCH };
    return &version;
}

HID_API_EXPORT const char* HID_API_CALL hid_version_str (void)
{
    return HID_API_VERSION_STR;
}

} // extern "C"
