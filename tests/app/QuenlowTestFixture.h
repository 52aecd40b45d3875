#pragma once

#include "DialogAnswerer.h"
#include "PostedMessages.h"
#include "Quenlow.h"
#include "ScriptedFileChoosers.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include <utility>

/** A GUI test with the framework running, a private settings folder and a
    dialog answerer; the main component is made on demand. */
class QuenlowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings live under the home folder; every test gets its own.
        configHome = juce::File::createTempFile ("home");
        configHome.createDirectory();
        setenv ("HOME", configHome.getFullPathName().toRawUTF8(), 1);
        answerer = std::make_unique<DialogAnswerer>();
    }

    void TearDown() override
    {
        main.reset();
        answerer.reset();
        pumpMessages (20);
        configHome.deleteRecursively();
    }

    /** The main component, its file dialogs answered by fileChoosers. */
    Quenlow& makeMain()
    {
        main = std::make_unique<Quenlow> (&closeFlag);
        auto scripted = std::make_unique<ScriptedFileChoosers>();
        fileChoosers = scripted.get();
        main->m_FileChoosers = std::move (scripted);
        return *main;
    }

    juce::File settingsFile() const
    {
        return configHome.getChildFile (".config/Quenlow/Quenlow.settings");
    }

    /** Handles every message posted so far (a selector hears of its new selection
        through one), then waits until the readers hold no command and the cut/solo
        link is at rest. */
    bool settle()
    {
        return runPostedMessages() && pumpUntil ([this] { return readersSettled() && cutSoloLinkAtRest(); }, TestWaits::mustHappenMs);
    }

    /** Every command the main component's readers were given has gone out or failed. */
    bool readersSettled() const
    {
        for (const auto* reader : { main->m_Reader.get(), main->m_TumoReader.get(), main->m_TumoReaderS.get(),
                                    main->m_FaskReader.get(), main->m_FaskReaderS.get() })
            if (reader != nullptr && reader->commandsSettled() != reader->commandsQueued())
                return false;
        return true;
    }

    /** The cut/solo link has nothing left to hand on: the hold-off after the scan is
        over, no set-switches command of it is on its way, and the Tumo and the Fask of
        each role show the linked state. */
    bool cutSoloLinkAtRest() const
    {
        if (main->isTimerRunning (Quenlow::holdOffTimer))
            return false;
        const std::pair<const PacketReader*, const PacketReader*> roles[] = {
            { main->m_TumoReader.get(), main->m_FaskReader.get() }, { main->m_TumoReaderS.get(), main->m_FaskReaderS.get() } };
        for (size_t role = 0; role < 2; ++role)
        {
            const auto [tumoReader, faskReader] = roles[role];
            if (tumoReader == nullptr || faskReader == nullptr)
                continue;
            const auto* tumo = dynamic_cast<const CTumo*> (unitOf (*tumoReader));
            const auto* fask = dynamic_cast<const CFask*> (unitOf (*faskReader));
            const auto& pair = main->m_CutSoloPairs[role];
            if (tumo == nullptr || fask == nullptr || pair.tumoEcho.command != 0 || pair.faskEcho.command != 0
                || CutSoloLink::tumoValues (*tumo) != pair.linked || CutSoloLink::faskValues (*fask) != pair.linked)
                return false;
        }
        return true;
    }

    /** The live object of the unit a reader reads. */
    const Outboard* unitOf (const PacketReader& reader) const
    {
        for (const auto& entry : main->m_Units)
            if (entry.rackIndex == reader.m_unitIndex)
                return entry.unit.get();
        return nullptr;
    }

    TestDisplay display;
    juce::ScopedJuceInitialiser_GUI juce;
    juce::File configHome;
    bool closeFlag = false;
    std::unique_ptr<DialogAnswerer> answerer;
    std::unique_ptr<Quenlow> main;
    ScriptedFileChoosers* fileChoosers = nullptr;   // owned by main
};
