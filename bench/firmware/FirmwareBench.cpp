// Erases an emulated unit and uploads a whole application image (0x1100 to
// 0x7FFF, 1776 records of 16 bytes, two erase requests), through the
// active-unit slot with the update's own waits, and sets the time taken
// against the sum of those waits.

#include "DeviceSlot.h"
#include "FirmwareLink.h"
#include "FirmwarePackets.h"
#include "FirmwareUpload.h"
#include "HexText.h"
#include "HidLayer.h"
#include "Rack.h"

#include <cstdio>

namespace
{
double now() { return juce::Time::getMillisecondCounterHiRes(); }
}

int main()
{
    hid::initHid();
    // The emulated Kovo starts in firmware mode, so the erase and upload packets below reach it
    // directly.
    auto kovo = sim::Bus::instance().plug<sim::EmulatedKovo> ("Bench");
    kovo->startInFirmwareMode();
    kovo->setFlash (0, std::vector<uint8_t> (sim::EmulatedUnit::kFlashSize, 0x00));   // an older firmware everywhere
    auto& slot = hid::activeUnitSlot();
    // Only the device whose path matches the emulated unit is opened in the slot.
    for (const auto& d : hid::getDevices())
        if (d.path == juce::String (kovo->path()))
            slot.open (d);
    if (! slot.isConnected())
    {
        std::printf ("the emulated unit could not be opened\n");
        return 1;
    }

    // 0x8000 - 0x1100 = 28416 bytes, which makes 1776 records of 16.
    const auto bytes = HexText::pattern (0x8000 - 0x1100, 3);
    const auto file = juce::File::createTempFile (".hex");
    file.replaceWithText (HexText::image (0x1100, bytes));
    HexFile hex (file);
    // The HexFile constructor reads the file in full, so the file can be deleted right away.
    file.deleteFile();
    if (! hex.isUsable())
    {
        std::printf ("image refused: %s\n", hex.refusal().toRawUTF8());
        return 1;
    }

    juce::String error;
    FirmwareUpload::Io io;
    // Both lambdas write failures into the one error string they capture by reference.
    io.send = [&] (const uint8_t* p) { return hid::FirmwareLink::writePacket (slot, p, error); };
    io.read = [&] (uint8_t* b) { return hid::FirmwareLink::readAnswer (slot, b, error); };
    io.wait = FirmwareUpload::waitMilliseconds;
    io.progress = [] (double) {};

    // The flow's part from the first erase request: per request the request,
    // 4 s of waiting mode and the answer; then 100 ms and the upload.
    std::array<uint8_t, FirmwarePackets::kLength> packet {};
    const double eraseStart = now();
    bool erased = true;
    // Once one step fails, erased is false. The && then skips the sends and reads of later
    // requests, but their waits still run.
    for (size_t i = 0; hex.makeStartPacket (packet.data(), i); ++i)
    {
        erased = erased && io.send (packet.data());
        FirmwareUpload::waitSteps (io);
        erased = erased && io.read (packet.data()) > 0;
    }
    FirmwareUpload::waitMilliseconds (100);
    const double uploadStart = now();
    // The packet buffer from the erase loop is reused for the upload.
    const auto result = FirmwareUpload::upload (hex, packet.data(), io);
    const double end = now();

    // The run passes only if all four hold: erase answers, a completed upload, the end command
    // seen within 5 s, and flash from 0x1100 equal to the image.
    const bool ok = erased && result == FirmwareUpload::Result::completed
                    && kovo->waitForCommand (FirmwarePackets::end, 5000).has_value()
                    && std::equal (bytes.begin(), bytes.end(), kovo->flash().begin() + 0x1100);

    const auto requests = hex.eraseRequests();
    juce::String sent;
    for (const auto& r : requests)
        sent << juce::String::formatted (" (0x%04X, %d)", r.start, r.blocks);
    const double uploadWaits = FirmwareUpload::fixedWaitMs (hex.size());
    // The erase waits are each request's waiting steps plus the single 100 ms pause. With two
    // requests of 4 s each, that comes to 8100 ms.
    const double eraseWaits = (double) requests.size() * FirmwareUpload::kWaitSteps * FirmwareUpload::kWaitStepMs + 100.0;
    std::printf ("image: %d records, %d bytes from 0x%04X, %d erase blocks in %d requests:%s; flash %s\n",
                 hex.size(), (int) bytes.size(), hex.minAddress, hex.eraseBlockCount(), (int) requests.size(),
                 sent.toRawUTF8(), ok ? "verified" : "WRONG");
    std::printf ("upload: %.0f ms against %.0f ms of fixed waits, ratio %.4f\n",
                 end - uploadStart, uploadWaits, (end - uploadStart) / uploadWaits);
    std::printf ("erase and upload: %.0f ms against %.0f ms of fixed waits, ratio %.4f\n",
                 end - eraseStart, uploadWaits + eraseWaits, (end - eraseStart) / (uploadWaits + eraseWaits));

    // The slot closes before the units are unplugged and HID is shut down.
    slot.close();
    sim::Bus::instance().unplugAll();
    hid::exitHid();
    return ok ? 0 : 1;
}
