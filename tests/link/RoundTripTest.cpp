// Emulated unit encodes, reader publishes, unit model decodes; and the other
// way: a set-switches command built from a stored object changes the unit.

#include "CDrel.h"
#include "TestWaits.h"
#include "CFask.h"
#include "CKovo.h"
#include "CPelm.h"
#include "CTumo.h"
#include "LinkTestSupport.h"

#include <algorithm>

using namespace linktest;
using namespace std::chrono_literals;

namespace
{
/** Opens the unit the way its page does and decodes a frame that arrived
    after the panel was set. */
template <class Reader>
std::unique_ptr<Reader> openAndDecode (sim::EmulatedUnit& unit, Outboard& live, bool modeFlagFirst = true)
{
    // A 5 ms stream interval keeps the frame-count waits below and in awaitSwitches short.
    unit.setStreamInterval (5ms);
    auto reader = std::make_unique<Reader> (unit.path(), hid::getDevices());
    // The Kovo test passes false, so only command 3 is requested before streaming is queued.
    if (modeFlagFirst)
        reader->requestCommand15();
    reader->requestCommand3();
    protocol::queueStartStreaming (*reader);
    // The requests and the start of streaming are queued before the thread starts.
    reader->startThread();
    // This waits for two frames, so the frame decoded here is not the first one the reader took.
    // It uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in
    // functions that return void.
    EXPECT_TRUE (waitUntil ([&] { return reader->frameCount() >= 2; }));
    const auto block = reader->latestData();
    // The frame is decoded into the caller's object. The reader is returned so the test can queue
    // commands on the same handle.
    live.parseHid (block.data());
    return reader;
}

/** Waits until the unit has taken a set-switches command and the reader holds a
    frame sent after it. The command is logged before the unit handles it, and the
    unit handles its inbox before each round of frames, so a round that starts after
    a later one was seen is encoded from the new state. Frames sent earlier may still
    be queued on the handle: the wait ends when the reader publishes the new state. */
void awaitSwitches (sim::EmulatedUnit& unit, PacketReader& reader, int blockBytes,
                    int command = protocol::setSwitches, int sub = -1)
{
    // A sub of -1 is the default. The Fask test passes the direct-out sub-command here, so it
    // waits on the second of its two queued commands.
    ASSERT_TRUE (unit.waitForCommand (command, TestWaits::mustHappenMs, sub).has_value());
    // Two new frames are awaited. If the first increment comes from a round that was already under
    // way when the command was logged, the second comes from a round that started afterwards, so
    // it was encoded from the new state.
    for (int round = 0; round < 2; ++round)
    {
        const auto sent = unit.framesSent();
        ASSERT_TRUE (waitUntil ([&] { return unit.framesSent() > sent; }));
    }
    // Only the first blockBytes bytes are compared: 21 for Kovo, 60 for Pelm, 57 for Drel, 48 for
    // Fask and 120 for Tumo. Both the published block and the current block must hold at least
    // that many bytes.
    ASSERT_TRUE (waitUntil ([&]
    {
        const auto published = reader.latestData();
        const auto current = unit.currentBlock();
        return std::equal (published.begin(), published.begin() + blockBytes, current.begin());
    }));
}
}

using RoundTrip = RackTest;

TEST_F (RoundTrip, Kovo)
{
    auto kovo = bus.plug<sim::EmulatedKovo> ("Comp 1");
    sim::EmulatedKovo::Panel panel;
    // Nominal readings of positions 3, 2, the fast attack byte 99, 1, 5, 7, 3 and the meter's middle.
    panel.controls = { 159, 170, 99, 121, 54, 87, 255, 128 };
    // Compressor and link start on, so the command below is shown to clear them as well as set
    // others.
    panel.compressor = panel.meterLink = true;
    kovo->setPanel (panel);

    CKovo live;
    auto reader = openAndDecode<ReaderKovo> (*kovo, live, false);
    // Entry i is the decoding of panel.controls[i]. For example, the last byte, 128, is expected
    // to decode as 1.
    const uint8_t positions[] = { 3, 2, 99, 1, 5, 7, 3, 1 };
    for (int i = 0; i < CKovo::numControls; ++i)
        EXPECT_EQ (live.m_Pots[i], positions[i]) << i;
    EXPECT_EQ (live.SwCompress, 1);
    EXPECT_EQ (live.SwLink, 1);
    EXPECT_EQ (live.SwIn, 0);
    EXPECT_EQ (live.SwFastAttack, 0);
    EXPECT_EQ (live.SwLimit, 0);

    // A fresh object has every switch at zero. The command carries the whole switch state, so
    // compressor, link and limiter end up off even though the panel had the first two on.
    CKovo stored;
    stored.SwFastAttack = stored.SwIn = 1;
    stored.makeSwitchPacket (reader->m_command);
    // The packet is built into the reader's own m_command buffer and queued from there.
    reader->queueCommand (protocol::kSwitchLength, reader->m_command);
    awaitSwitches (*kovo, *reader, 21);
    const auto now = kovo->panel();
    EXPECT_TRUE (now.fastAttack);
    EXPECT_TRUE (now.meterIn);
    EXPECT_FALSE (now.meterLink);
    EXPECT_FALSE (now.compressor);
    EXPECT_FALSE (now.limiter);

    // After awaitSwitches the published block matches the unit's, so decoding it again shows the
    // new switches.
    live.parseHid (reader->latestData().data());
    EXPECT_EQ (live.SwIn, 1);
    EXPECT_EQ (live.SwLink, 0);
}

TEST_F (RoundTrip, Pelm)
{
    auto pelm = bus.plug<sim::EmulatedPelm> ("Vox");
    sim::EmulatedPelm::Panel panel;
    for (int i = 0; i < 22; ++i)
        panel.pots[(size_t) i] = (uint8_t) (30 + 9 * i);
    panel.switches = { 0x11, 0x81, 0x41 };
    panel.inputToMeter = true;
    panel.input = sim::EmulatedPelm::di;
    panel.processingOrder = { 4, 3, 5 };
    pelm->setPanel (panel);

    CPelm live;
    auto reader = openAndDecode<ReaderPelm> (*pelm, live);
    // Pots come back unchanged: getPot(i) equals the raw byte that was set.
    for (int i = 0; i < CPelm::kNumPots; ++i)
        EXPECT_EQ (live.getPot (i), panel.pots[(size_t) i]) << i;
    EXPECT_EQ (live.m_SwPad, 1);
    EXPECT_EQ (live.m_Filt2SC, 1);
    EXPECT_EQ (live.m_SwPhase, 0);
    EXPECT_EQ (live.m_SwHardKnee, 1);
    EXPECT_EQ (live.m_SwDynamics, 1);
    EXPECT_EQ (live.m_SwEQ, 1);
    EXPECT_EQ (live.m_SwHfGainShelf, 1);
    EXPECT_EQ (live.m_SwInsert, 0);
    EXPECT_EQ (live.m_SwIpToMeter, 1);
    EXPECT_EQ (live.m_SwDI, 1);
    EXPECT_EQ (live.m_SwLine + live.m_SwMic + live.m_SwDig, 0);
    EXPECT_EQ (live.m_ProcOrder[0], 4);
    EXPECT_EQ (live.m_ProcOrder[2], 5);

    // The page builds the command in a buffer of its own.
    CPelm stored;
    stored.m_Sw_48V = stored.m_SwPhase = stored.m_SwAutoRelease = stored.m_SwInsert = 1;
    stored.m_SwMic = 1;
    stored.m_ProcOrder[0] = 5;
    stored.m_ProcOrder[1] = 4;
    stored.m_ProcOrder[2] = 3;
    // The buffer is zero-filled, so every switch not set on stored is sent as off.
    uint8_t buffer[CPelm::kSwitchPacketBytes] {};
    stored.makeSwitchPacket (buffer);
    reader->queueCommand (protocol::kSwitchLength, buffer);
    awaitSwitches (*pelm, *reader, 60);
    const auto now = pelm->panel();
    // None of the panel's original bits 0x11, 0x81 and 0x41 survive. Only the bits of the flags
    // set on stored remain.
    EXPECT_EQ (now.switches[0], 0x02 | 0x08);
    EXPECT_EQ (now.switches[1], 0x40);
    EXPECT_EQ (now.switches[2], 0x80);
    EXPECT_FALSE (now.inputToMeter);
    // The input follows m_SwMic, while the DI input set on the panel is dropped.
    EXPECT_EQ (now.input, sim::EmulatedPelm::mic);
    EXPECT_EQ (now.processingOrder, (std::array<uint8_t, 3> { 5, 4, 3 }));

    live.parseHid (reader->latestData().data());
    EXPECT_EQ (live.m_SwMic, 1);
    EXPECT_EQ (live.m_SwInsert, 1);
    EXPECT_EQ (live.m_SwPad, 0);
}

TEST_F (RoundTrip, Drel)
{
    auto drel = bus.plug<sim::EmulatedDrel> ("Eq 2");
    sim::EmulatedDrel::Panel panel;
    for (int i = 0; i < 26; ++i)
        panel.pots[(size_t) i] = (uint8_t) (23 + 8 * i);
    panel.channel1 = 0x41;   // EQ in, high pass in
    panel.channel2 = 0x0c;   // LF Q, LF shelf
    drel->setPanel (panel);

    CDrel live;
    auto reader = openAndDecode<ReaderDrel> (*drel, live);
    for (int i = 0; i < CDrel::kNumPots; ++i)
        EXPECT_EQ (live.getPot (i), panel.pots[(size_t) i]) << i;
    // Each channel has seven switches: indices 0–6 belong to channel 1 and 7–13 to channel 2. So
    // 10 and 11 are channel 2's switches 3 and 4.
    const uint8_t switches[CDrel::kNumSwitches] = { 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0 };
    for (int i = 0; i < CDrel::kNumSwitches; ++i)
        EXPECT_EQ (live.getSwitch (i), switches[i]) << i;
    EXPECT_EQ (live.m_Model, "Drel");

    CDrel stored;
    stored.m_Switches[2] = stored.m_Switches[6] = 1;   // ch1 low pass, HF shelf
    stored.m_Switches[7 + 4] = 1;                       // ch2 LF shelf
    stored.makeSwitchPacket (reader->m_command);
    // Drel and Tumo send the long switch length, while Kovo, Pelm and Fask use kSwitchLength.
    reader->queueCommand (protocol::kLongSwitchLength, reader->m_command);
    awaitSwitches (*drel, *reader, 57);
    // Channel 1's switches 2 and 6 land on 0x02 and 0x20, and channel 2's switch 4 lands on 0x08.
    // Nothing of 0x41 or 0x0c remains.
    EXPECT_EQ (drel->panel().channel1, 0x02 | 0x20);
    EXPECT_EQ (drel->panel().channel2, 0x08);
}

TEST_F (RoundTrip, Fask)
{
    auto fask = bus.plug<sim::EmulatedFask> ("Faders", false);
    sim::EmulatedFask::Panel panel;
    panel.solo[0] = panel.cut[15] = panel.pfl[8] = panel.directOut[3] = true;
    panel.cutSoloIn = true;
    // The raw levels run from 22 to 22 + 13·15 = 217.
    for (int c = 0; c < 16; ++c)
        panel.levels[(size_t) c] = (uint8_t) (22 + 13 * c);
    panel.mainMixL = 100;
    panel.mainMixR = 236;
    fask->setPanel (panel);

    CFask live;
    auto reader = openAndDecode<ReaderFaskS> (*fask, live);
    EXPECT_EQ (live.m_Master, 0);
    EXPECT_EQ (live.m_Model, "Fask");
    for (int c = 0; c < 16; ++c)
    {
        const auto& ch = live.m_Channels[(size_t) c];
        // Each level decodes to its raw byte minus 22. For channel 3, 22 + 39 = 61 decodes as 39,
        // and the main mix bytes 100 and 236 decode as 78 and 214.
        EXPECT_EQ (ch.Level, 13 * c) << c;
        EXPECT_EQ (ch.Solo, panel.solo[(size_t) c] ? 1 : 0) << c;
        EXPECT_EQ (ch.Cut, panel.cut[(size_t) c] ? 1 : 0) << c;
        EXPECT_EQ (ch.Pfl, panel.pfl[(size_t) c] ? 1 : 0) << c;
        EXPECT_EQ (ch.DO, panel.directOut[(size_t) c] ? 1 : 0) << c;
    }
    EXPECT_EQ (live.CutSoloIn, 1);
    EXPECT_EQ (live.MainMixL, 78);
    EXPECT_EQ (live.MainMixR, 214);

    CFask stored;
    stored.m_Channels[2].Solo = stored.m_Channels[9].Cut = 1;
    stored.m_Channels[0].Pfl = stored.m_Channels[15].DO = 1;
    // Both packets are built into m_command in turn. The switch packet is queued before the buffer
    // is rebuilt as the direct-out packet.
    stored.makeSwitchPacket (reader->m_command);
    reader->queueCommand (protocol::kSwitchLength, reader->m_command);
    stored.makeDirectOutPacket (reader->m_command);
    reader->queueCommand (protocol::kSwitchLength, reader->m_command);
    // The test waits on the direct-out command, which was queued second, and compares 48 bytes.
    awaitSwitches (*fask, *reader, 48, protocol::unitCommand, protocol::directOutputs);

    const auto now = fask->panel();
    for (int c = 0; c < 16; ++c)
    {
        EXPECT_EQ (now.solo[(size_t) c], c == 2) << c;
        EXPECT_EQ (now.cut[(size_t) c], c == 9) << c;
        EXPECT_EQ (now.pfl[(size_t) c], c == 0) << c;
        EXPECT_EQ (now.directOut[(size_t) c], c == 15) << c;
    }
    // cutSoloIn was not set on stored, so the command turns it off.
    EXPECT_FALSE (now.cutSoloIn);
}

TEST_F (RoundTrip, Tumo)
{
    auto tumo = bus.plug<sim::EmulatedTumo> ("Mix", true);
    sim::EmulatedTumo::Panel panel;
    panel.cue[0] = panel.solo[5] = panel.cut[15] = panel.cut[8] = true;
    panel.unitSwitches = sim::EmulatedTumo::cutSolo | sim::EmulatedTumo::summing | sim::EmulatedTumo::altSpeakers;
    panel.monitor = sim::EmulatedTumo::twoTrack | sim::EmulatedTumo::insert;
    for (int c = 0; c < 16; ++c)
    {
        panel.levels[(size_t) c] = (uint8_t) (25 + 13 * c);
        // Levels rise from 25 to 220 while pans fall from 238 to 73, so no channel's level equals
        // its pan.
        panel.pans[(size_t) c] = (uint8_t) (238 - 11 * c);
    }
    panel.monitorPots = { 0, 40, 80, 120, 160, 200, 255 };
    panel.firstDataByte = 0x5c;
    tumo->setPanel (panel);

    CTumo live;
    auto reader = openAndDecode<ReaderTumo> (*tumo, live);
    EXPECT_EQ (live.m_Master, 1);
    EXPECT_EQ (live.m_Model, "Tumo");
    EXPECT_EQ (live.m_FirstDataByte, 0x5c);
    // A frame from the powered unit passes packetSane, unlike the frame in the last test.
    EXPECT_TRUE (live.packetSane (reader->latestData().data()));
    for (int c = 0; c < 16; ++c)
    {
        const auto& ch = live.m_Channels[(size_t) c];
        // Unlike Fask, Tumo levels and pans decode to the raw bytes unchanged.
        EXPECT_EQ (ch.Level, panel.levels[(size_t) c]) << c;
        EXPECT_EQ (ch.Pan, panel.pans[(size_t) c]) << c;
        EXPECT_EQ (ch.Cue, panel.cue[(size_t) c] ? 1 : 0) << c;
        EXPECT_EQ (ch.Solo, panel.solo[(size_t) c] ? 1 : 0) << c;
        EXPECT_EQ (ch.Cut, panel.cut[(size_t) c] ? 1 : 0) << c;
    }
    EXPECT_EQ (live.SwCutSolo_On, 1);
    EXPECT_EQ (live.Summing_On, 1);
    EXPECT_EQ (live.SwAltSpk_On, 1);
    EXPECT_EQ (live.SwW_On, 0);
    EXPECT_EQ (live.Monitor_2TR_On, 1);
    EXPECT_EQ (live.Monitor_Main_Mix_On, 0);
    EXPECT_EQ (live.SwINS_On, 1);
    // These are the first and last entries of monitorPots, 0 and 255.
    EXPECT_EQ (live.PotCue1_14, 0);
    EXPECT_EQ (live.PotMon, 255);

    CTumo stored;
    stored.m_Channels[1].Cue = stored.m_Channels[10].Solo = stored.m_Channels[3].Cut = 1;
    stored.SwW_On = stored.Sw2TRMix_On = 1;
    stored.Monitor_iMon_On = 1;
    stored.Ins_Sum_n_Diff_On = 1;
    stored.makeSwitchPacket (reader->m_command);
    reader->queueCommand (protocol::kLongSwitchLength, reader->m_command);
    awaitSwitches (*tumo, *reader, 120);
    // A wait of 0 ms is enough because awaitSwitches has already seen this command. Byte 3 is zero
    // because stored never decoded a block.
    EXPECT_EQ (tumo->waitForCommand (protocol::setSwitches, 0)->report[3], 0) << "a stored object never decoded a block";

    const auto now = tumo->panel();
    for (int c = 0; c < 16; ++c)
    {
        EXPECT_EQ (now.cue[(size_t) c], c == 1) << c;
        EXPECT_EQ (now.solo[(size_t) c], c == 10) << c;
        EXPECT_EQ (now.cut[(size_t) c], c == 3) << c;
    }
    EXPECT_EQ (now.unitSwitches, sim::EmulatedTumo::w | sim::EmulatedTumo::twoTrackMix);
    EXPECT_EQ (now.monitor, sim::EmulatedTumo::iMon | sim::EmulatedTumo::insertSumDiff);

    live.parseHid (reader->latestData().data());
    EXPECT_EQ (live.Monitor_iMon_On, 1);
    EXPECT_EQ (live.m_Channels[10].Solo, 1);

    // A command built from the live object sends the unit's first data byte back.
    const auto logged = tumo->logSize();
    live.makeSwitchPacket (reader->m_command);
    reader->queueCommand (protocol::kLongSwitchLength, reader->m_command);
    const auto echoed = tumo->waitForCommand (protocol::setSwitches, TestWaits::mustHappenMs, -1, logged);
    ASSERT_TRUE (echoed.has_value());
    // live decoded firstDataByte 0x5c from the panel, and its command carries that byte back.
    EXPECT_EQ (echoed->report[3], 0x5c);
}

TEST_F (RoundTrip, UnpoweredTumoFailsThePlausibilityTest)
{
    auto tumo = bus.plug<sim::EmulatedTumo> ("Off", false);
    // The unit is set unpowered before the reader opens it.
    tumo->setFaults ({ .unpowered = true });
    CTumo live;
    // The reader requests commands 15, 3 and 4 but queues no start of streaming.
    auto reader = std::make_unique<ReaderTumoD> (tumo->path(), hid::getDevices());
    reader->requestCommand15();
    reader->requestCommand3();
    reader->requestCommand4();
    reader->startThread();
    // The test waits for exactly one frame and checks the frame that arrived.
    ASSERT_TRUE (waitUntil ([&] { return reader->frameCount() == 1; }));
    EXPECT_FALSE (live.packetSane (reader->latestData().data()));
}
