/*
 * Wraps a slot's shared device in report reads, reply reads, writes and a blocking switch. Each
 * call checks for a missing device first. outcome is the one path the library counts take: it
 * passes the raw count out when asked, and it picks the failure text by whether the count was zero
 * or negative.
 */
#include "DeviceHandle.h"
#include "HidDevice.h"

namespace hid
{

namespace
{
const char* const noDeviceText = "no device open";

// Result of a library count: success above 0, otherwise a translated text
// (an empty text becomes "Unknown Error" inside juce::Result).
juce::Result outcome (int n, const char* nothingText, const juce::String& error, int64_t* count)
{
    // The count is passed on before the check, so a caller also sees a count of 0 or -1.
    if (count != nullptr)
        *count = n;
    if (n > 0)
        return juce::Result::ok();
    // A count of 0 uses the nothing text, and a negative count uses the device's error.
    return juce::Result::fail (juce::translate (n == 0 ? juce::String (nothingText) : error));
}
}

DeviceHandle::DeviceHandle (std::shared_ptr<Device> device, DeviceInfo info)
    : m_device (std::move (device)), m_info (std::move (info))
{
}

juce::Result DeviceHandle::readReport (uint8_t* buffer, int64_t* count) const
{
    // -1 steers outcome to its error branch, where noDeviceText stands as the error, so the null
    // nothing text is never read.
    if (m_device == nullptr)
        return outcome (-1, nullptr, noDeviceText, count);

    juce::String error;
    const int n = m_device->read (buffer, kReportLength, kReadTimeoutMs, error);
    return outcome (n, "no bytes read", error, count);
}

juce::Result DeviceHandle::readReply (uint8_t* buffer, int64_t* count) const
{
    if (m_device == nullptr)
        return outcome (-1, nullptr, noDeviceText, count);

    juce::String error;
    // On a non-blocking device the time-out is 0, so the read takes only what is already waiting.
    const int n = m_device->read (buffer, kReplyLength, m_device->isBlocking() ? kReplyBoundMs : 0, error);
    return outcome (n, "no bytes read", error, count);
}

juce::Result DeviceHandle::writeReport (const uint8_t* bytes, size_t length, int64_t* count) const
{
    if (m_device == nullptr)
        return outcome (-1, nullptr, noDeviceText, count);

    juce::String error;
    const int n = m_device->write (bytes, length, kWriteBoundMs, error);
    return outcome (n, "no bytes written", error, count);
}

juce::Result DeviceHandle::setBlocking() const
{
    if (m_device == nullptr)
        return juce::Result::fail (juce::translate (noDeviceText));

    juce::String error;
    if (! m_device->setBlocking (true, error))
        return juce::Result::fail (juce::translate (error));
    return juce::Result::ok();
}

} // namespace hid
