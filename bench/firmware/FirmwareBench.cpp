// Erases an emulated unit and uploads the largest image one erase request can
// announce (1019 records of 16 bytes from 0x1100, 255 blocks), through the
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
    auto kovo = sim::Bus::instance().plug<sim::EmulatedKovo> ("Bench");
    kovo->startInFirmwareMode();
    auto& slot = hid::activeUnitSlot();
    for (const auto& d : hid::getDevices())
        if (d.path == juce::String (kovo->path()))
            slot.open (d);
    if (! slot.isConnected())
    {
        std::printf ("the emulated unit could not be opened\n");
        return 1;
    }

    const auto bytes = HexText::pattern (1019 * 16, 3);
    const auto file = juce::File::createTempFile (".hex");
    file.replaceWithText (HexText::image (0x1100, bytes));
    HexFile hex (file);
    file.deleteFile();
    std::array<uint8_t, FirmwarePackets::kLength> packet {};
    if (! hex.makeStartPacket (packet.data()))
    {
        std::printf ("image refused: %s\n", hex.refusal().toRawUTF8());
        return 1;
    }

    juce::String error;
    FirmwareUpload::Io io;
    io.send = [&] (const uint8_t* p) { return hid::FirmwareLink::writePacket (slot, p, error); };
    io.read = [&] (uint8_t* b) { return hid::FirmwareLink::readAnswer (slot, b, error); };
    io.wait = FirmwareUpload::waitMilliseconds;
    io.progress = [] (double) {};

    // The flow's part from the erase request: erase, 4 s of waiting mode, the
    // answer, 100 ms, then the upload.
    const double eraseStart = now();
    const bool erased = io.send (packet.data());
    FirmwareUpload::waitSteps (io);
    const bool answered = io.read (packet.data()) > 0;
    FirmwareUpload::waitMilliseconds (100);
    const double uploadStart = now();
    const auto result = FirmwareUpload::upload (hex, packet.data(), io);
    const double end = now();

    const bool ok = erased && answered && result == FirmwareUpload::Result::completed
                    && kovo->waitForCommand (FirmwarePackets::end, 5000).has_value()
                    && std::equal (bytes.begin(), bytes.end(), kovo->flash().begin() + 0x1100);

    const double uploadWaits = FirmwareUpload::fixedWaitMs (hex.size());
    const double eraseWaits = FirmwareUpload::kWaitSteps * FirmwareUpload::kWaitStepMs + 100.0;
    std::printf ("image: %d records, %d bytes from 0x%04X, erase request of %d blocks; flash %s\n",
                 hex.size(), (int) bytes.size(), hex.minAddress, hex.eraseBlockCount(), ok ? "verified" : "WRONG");
    std::printf ("upload: %.0f ms against %.0f ms of fixed waits, ratio %.4f\n",
                 end - uploadStart, uploadWaits, (end - uploadStart) / uploadWaits);
    std::printf ("erase and upload: %.0f ms against %.0f ms of fixed waits, ratio %.4f\n",
                 end - eraseStart, uploadWaits + eraseWaits, (end - eraseStart) / (uploadWaits + eraseWaits));

    slot.close();
    sim::Bus::instance().unplugAll();
    hid::exitHid();
    return ok ? 0 : 1;
}
